#include "display/RenderedBalls.h"

#include "display/ballgroups.h"
#include "display/ballpictures.h"
#include "images/PictureFiles.h"
#include "platform/Graphics.h"
#include "core/platform/ProgramFolder.h"

#include <QCoreApplication>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <memory>

// ---------------------------------------------------------------------------
// TRenderedBallsDetails

const QImage *TRenderedBallsDetails::Image(int Number) const
{
    TObject *item = Get(Number);
    return item ? &static_cast<TBallImage *>(item)->Image : nullptr;
}

QImage &TRenderedBallsDetails::ImageAt(int Number)
{
    if (TObject *item = Get(Number))
        return static_cast<TBallImage *>(item)->Image;
    auto item = std::make_unique<TBallImage>();
    Put(Number, item.get());
    return item.release()->Image;
}

// ---------------------------------------------------------------------------
// TRenderedBalls

TRenderedBalls::TRenderedBalls() = default;
TRenderedBalls::~TRenderedBalls() = default;

void TRenderedBalls::SetRendered(bool Value)
{
    if (Value == rendered_)
        return;
    rendered_ = Value;
    numbersStale_ = specialsStale_ = true;
}

void TRenderedBalls::SetBallSize(int Size)
{
    if (sizeSet_ && Size == ballSize_)
        return;
    ballSize_ = Size;
    sizeSet_ = true;
    numbersStale_ = specialsStale_ = true;
}

// Building the images changes no state a caller sees other than the images
// themselves, which are what the caller asks for.
void TRenderedBalls::EnsureNumberImages() const
{
    if (numbersStale_)
        const_cast<TRenderedBalls *>(this)->BuildNumberImages();
}

void TRenderedBalls::EnsureImages() const
{
    EnsureNumberImages();
    if (specialsStale_)
        const_cast<TRenderedBalls *>(this)->BuildSpecialImages();
}

const TRenderedBallsDetails &TRenderedBalls::Images() const
{
    EnsureImages();
    return images_;
}

QRect TRenderedBalls::BallRect() const
{
    EnsureNumberImages();
    return ballRect_;
}

bool IsNearWhite(const QColor &Colour)
{
    return 299 * Colour.red() + 587 * Colour.green() + 114 * Colour.blue() >= 245 * 1000;
}

QImage TRenderedBalls::BallImage(const QImage &Source, const QColor &Colour) const
{
    const int s = ballRect_.width();
    if (s <= 0)
        return QImage();
    QImage image(s, s, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF disc(ballRect_);
    // A near-white ball gets a grey rim, or it would vanish on the white
    // tickets (the highlight of a rendered white ball reaches its edge);
    // every other colour stands out without one. The rim is drawn a pixel
    // and a half wide, inside the disc's edge, so that where it crosses the
    // pixels aslant it still darkens one of them clearly.
    const bool rim = IsNearWhite(Colour);
    constexpr qreal RimWidth = 1.5;
    const QRectF rimPath = disc.adjusted(RimWidth / 2, RimWidth / 2, -RimWidth / 2, -RimWidth / 2);
    if (rendered_) {
        QPainterPath clip;
        clip.addEllipse(disc);
        p.setClipPath(clip);
        if (!Source.isNull())
            p.drawImage(disc, Source);
        p.setClipping(false);
        if (rim) {
            p.setPen(QPen(NearWhiteRim, RimWidth));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(rimPath);
        }
    } else if (rim) {
        p.setPen(QPen(NearWhiteRim, RimWidth));
        p.setBrush(Colour);
        p.drawEllipse(rimPath);
    } else {
        p.setPen(Qt::NoPen);
        p.setBrush(Colour);
        p.drawEllipse(disc);
    }
    return image;
}

void TRenderedBalls::RebuildImages()
{
    BuildNumberImages();
    BuildSpecialImages();
}

void TRenderedBalls::BuildNumberImages()
{
    numbersStale_ = false;
    specialsStale_ = true;
    // A size from a damaged settings file must not make huge images.
    const int s = std::clamp(ballSize_, 0, MaxBallSize);
    ballRect_ = QRect(0, 0, s, s);

    // Numbers of one band share their source and colour: build the band's
    // image once and share it with the band's other numbers.
    const TLotteryBallColours &colours = BallColours();
    const TLotteryBallColourResult *bandResult = nullptr;
    QImage bandImage;
    for (int n = colours.ColourTable.FirstIndex(); n <= colours.ColourTable.LastIndex(); ++n) {
        const TLotteryBallColourResult &r = colours.GetColour(n);
        if (&r != bandResult) {
            bandImage = BallImage(r.Picture, r.Colour);
            bandResult = &r;
        }
        images_.ImageAt(n) = bandImage;
    }
}

void TRenderedBalls::BuildSpecialImages()
{
    specialsStale_ = false;
    const TRenderedBallsDetails &sources = BallSourceImages();
    images_.FlashImage = BallImage(sources.FlashImage, Qt::red);
    images_.BlackImage = BallImage(sources.BlackImage, Qt::black);
    images_.BadImage = BallImage(sources.BadImage, BallColours().BadColour());
}

// The special images (flash, black, below the first band) are needed for
// kinds 0 and 7 and numbers below the first band only.
bool TRenderedBalls::IsSpecial(int Number, int Kind) const
{
    return Kind == 0 || Kind == 7 || Number < images_.FirstIndex();
}

const QImage *TRenderedBalls::ChooseImage(int Number, int Kind) const
{
    EnsureNumberImages();
    if (IsSpecial(Number, Kind))
        EnsureImages();
    if (Kind == 0)
        return &images_.FlashImage;
    if (Kind == 7)
        return &images_.BlackImage;
    if (Number < images_.FirstIndex())
        return &images_.BadImage;
    if (Number >= images_.LastIndex())
        return images_.Image(images_.LastIndex());
    for (int n = Number; n >= images_.FirstIndex(); --n)
        if (const QImage *image = images_.Image(n))
            return image;
    return nullptr;
}

void TRenderedBalls::DrawBall(int Number, QPainter &Painter, int Kind, QPoint TopLeft) const
{
    if (const QImage *image = ChooseImage(Number, Kind); image && !image->isNull())
        Painter.drawImage(TopLeft, *image);
}

void TRenderedBalls::DrawBallFor(int Number, QPainter &Painter, QPoint TopLeft) const
{
    DrawBall(Number, Painter, BallColourIndex(Number), TopLeft);
}

// ---------------------------------------------------------------------------
// Process-wide source pictures

namespace {

QImage GGreyBall;
std::unique_ptr<TLotteryBallColours> GBallColours;
std::unique_ptr<TRenderedBallsDetails> GBallSourceImages;
bool GPostRoutineSet = false;

// Source pictures are only ever drawn scaled down to a ball: a huge file is
// scaled down once when loaded instead of at every rebuild.
QImage FitWithin(const QImage &image, int side)
{
    if (image.width() <= side && image.height() <= side)
        return image;
    return image.scaled(std::min(image.width(), side), std::min(image.height(), side),
                        Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// The flash and black pictures: a missing file gives the placeholder, and so
// does a file that holds no readable picture (the program must start anyway).
QImage LoadSourcePicture(const std::string &path)
{
    QImage image;
    try {
        image = TMiscImageLib::LoadBitmapOrPlaceholder(path);
    } catch (...) {
        image = QImage();
    }
    if (image.isNull() || image.width() == 0 || image.height() == 0)
        image = TMiscImageLib::Placeholder();
    return FitWithin(image, MaxGreyBallSize);
}

} // namespace

QImage LoadGreyBall(const std::string &path)
{
    QImage image;
    try {
        image = TMiscImageLib::LoadJpeg(path, MaxGreyBallSize, MaxGreyBallSize);
    } catch (...) {
        image = QImage();
    }
    if (image.isNull() || image.width() == 0 || image.height() == 0)
        image = TBallPictures::GreySphere();
    return FitWithin(image, MaxGreyBallSize);
}

void CreateBallGlobals()
{
    FreeBallGlobals();
    GGreyBall = LoadGreyBall(DataFolder() + "gray.jpg");
    GBallColours = std::make_unique<TLotteryBallColours>(GGreyBall);
    if (!GPostRoutineSet && QCoreApplication::instance()) {
        // Freed with the application object, before Qt's own teardown.
        qAddPostRoutine(FreeBallGlobals);
        GPostRoutineSet = true;
    }
}

void FreeBallGlobals()
{
    GBallSourceImages.reset();
    GBallColours.reset();
    GGreyBall = QImage();
}

const QImage &GreyBall()
{
    if (!GBallColours)
        CreateBallGlobals();
    return GGreyBall;
}

TLotteryBallColours &BallColours()
{
    if (!GBallColours)
        CreateBallGlobals();
    return *GBallColours;
}

TRenderedBallsDetails &BallSourceImages()
{
    if (!GBallSourceImages) {
        // Made at first use: no ball shows them before a pick.
        const TLotteryBallColours &colours = BallColours();
        const std::string folder = DataFolder();
        auto sources = std::make_unique<TRenderedBallsDetails>();
        sources->FlashImage = LoadSourcePicture(folder + "flash.bmp");
        sources->BlackImage = LoadSourcePicture(folder + "black.bmp");
        sources->BadImage = colours.BadResult().Picture;
        GBallSourceImages = std::move(sources);
    }
    return *GBallSourceImages;
}
