#include "display/RenderedBalls.h"

#include "display/ballgroups.h"
#include "display/ballpictures.h"
#include "images/PictureFiles.h"
#include "core/platform/ProgramFolder.h"

#include <QCoreApplication>

#include <algorithm>
#include <unordered_map>

// ---------------------------------------------------------------------------
// TRenderedBallsDetails

TBitmap *TRenderedBallsDetails::Image(int Number) const
{
    TObject *item = Get(Number);
    return item ? &static_cast<TBallImage *>(item)->Bitmap : nullptr;
}

TBitmap &TRenderedBallsDetails::ImageAt(int Number)
{
    if (TBitmap *b = Image(Number))
        return *b;
    auto item = std::make_unique<TBallImage>();
    Put(Number, item.get());
    return item.release()->Bitmap;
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

TRect TRenderedBalls::BallRect() const
{
    EnsureNumberImages();
    return ballRect_;
}

namespace {

// Sizes bmp to a side x side square filled with MaskColour, drawn keyed by
// the given transparent colour. Returns its canvas, brush solid and no pen,
// or null for an empty square.
TCanvas *StartMaskedSquare(TBitmap &bmp, int side, TColor transparent)
{
    bmp.SetSize(side, side);
    bmp.SetTransparentColor(transparent);
    bmp.SetTransparent(true);
    if (side <= 0)
        return nullptr;
    TCanvas &c = bmp.Canvas();
    c.CopyMode = cmSrcCopy;
    c.Pen.Style = psClear;
    c.Brush.Style = bsSolid;
    c.Brush.Color = MaskColour;
    c.FillRect(TRect(0, 0, side, side));
    return &c;
}

} // namespace

bool IsNearWhite(TColor Colour)
{
    const int rgb = ColorToRGB(Colour);
    const int r = rgb & 0xFF, g = (rgb >> 8) & 0xFF, b = (rgb >> 16) & 0xFF;
    return 299 * r + 587 * g + 114 * b >= 245 * 1000;
}

void TRenderedBalls::BuildOverlay()
{
    // White disc on the mask colour, white drawn transparently: drawing the
    // overlay paints only the corners.
    if (TCanvas *c = StartMaskedSquare(overlay_, ballRect_.Right, clWhite)) {
        c->Brush.Color = clWhite;
        c->Ellipse(ballRect_);
    }
}

void TRenderedBalls::BuildBallImage(TBitmap &Target, const TBitmap &Source, TColor Colour)
{
    TCanvas *c = StartMaskedSquare(Target, ballRect_.Right, MaskColour);
    if (!c)
        return;
    if (rendered_) {
        if (!Source.Empty())
            c->StretchDraw(ballRect_, Source);
        c->Draw(0, 0, overlay_);
        if (IsNearWhite(Colour)) {
            // The highlight of a white ball reaches its edge: a rim keeps
            // the edge visible on white.
            c->Pen.Style = psSolid;
            c->Pen.Width = 1;
            c->Pen.Color = NearWhiteRim;
            c->Brush.Style = bsClear;
            c->Ellipse(ballRect_);
            c->Pen.Style = psClear;
            c->Brush.Style = bsSolid;
        }
    } else {
        c->Brush.Color = Colour;
        // A near-white disc gets a grey rim, or it would vanish on the
        // white tickets; every other colour stands out without one.
        if (IsNearWhite(Colour)) {
            c->Pen.Style = psSolid;
            c->Pen.Width = 1;
            c->Pen.Color = NearWhiteRim;
        }
        c->Ellipse(ballRect_);
        c->Pen.Style = psClear;
    }
}

void TRenderedBalls::RebuildImages()
{
    BuildNumberImages();
    BuildSpecialImages();
}

void TRenderedBalls::BuildNumberImages()
{
    numbersStale_ = false;
    // The special images are drawn with the overlay made here.
    specialsStale_ = true;
    // A size from a damaged settings file must not make huge images.
    const int s = std::clamp(ballSize_, 0, MaxBallSize);
    ballRect_ = TRect(0, 0, s, s);
    BuildOverlay();

    // Numbers of one band share their source and colour: build the band's
    // image once and copy it to the band's other numbers.
    const TLotteryBallColours &colours = BallColours();
    const TLotteryBallColourResult *bandResult = nullptr;
    const TBitmap *bandImage = nullptr;
    std::vector<std::pair<const TBitmap *, const TBitmap *>> sameAs; // a copy and its band's image
    for (int n = colours.ColourTable.FirstIndex(); n <= colours.ColourTable.LastIndex(); ++n) {
        const TLotteryBallColourResult &r = colours.GetColour(n);
        TBitmap &image = images_.ImageAt(n);
        if (&r == bandResult && bandImage) {
            image.Assign(*bandImage);
            sameAs.emplace_back(&image, bandImage);
        } else {
            BuildBallImage(image, *r.Bitmap, r.Colour);
            bandResult = &r;
            bandImage = &image;
        }
    }
    BuildNumberSprites(sameAs);
}

void TRenderedBalls::BuildSpecialImages()
{
    specialsStale_ = false;
    const TRenderedBallsDetails &sources = BallSourceImages();
    auto build = [this](std::unique_ptr<TBitmap> &target, const TBitmap &source, TColor colour) {
        if (!target)
            target = std::make_unique<TBitmap>();
        BuildBallImage(*target, source, colour);
    };
    build(images_.FlashImage, *sources.FlashImage, clRed);
    build(images_.BlackImage, *sources.BlackImage, clBlack);
    build(images_.BadImage, *sources.BadImage, BallColours().BadColour());
    specialSprites_.clear();
    const auto spriteOf = [this](const TBitmap &image) {
        specialSprites_.push_back(std::make_unique<TKeyedSprite>(image));
        return specialSprites_.back().get();
    };
    flashSprite_ = spriteOf(*images_.FlashImage);
    blackSprite_ = spriteOf(*images_.BlackImage);
    badSprite_ = spriteOf(*images_.BadImage);
}

void TRenderedBalls::BuildNumberSprites(const std::vector<std::pair<const TBitmap *, const TBitmap *>> &SameAs)
{
    sprites_.clear();
    numberSprites_.clear();
    std::unordered_map<const TBitmap *, const TKeyedSprite *> made;
    const auto spriteOf = [&](const TBitmap *image) -> const TKeyedSprite * {
        if (!image)
            return nullptr;
        if (auto it = made.find(image); it != made.end())
            return it->second;
        sprites_.push_back(std::make_unique<TKeyedSprite>(*image));
        return made[image] = sprites_.back().get();
    };
    // A band's copies draw its first image's sprite.
    for (const auto &[copy, original] : SameAs)
        made[copy] = spriteOf(original);
    for (int n = images_.FirstIndex(); n <= images_.LastIndex(); ++n)
        numberSprites_.push_back(spriteOf(ChooseImage(n, 1)));
}

// The special images (flash, black, below the first band) are needed for
// kinds 0 and 7 and numbers below the first band only.
bool TRenderedBalls::IsSpecial(int Number, int Kind) const
{
    return Kind == 0 || Kind == 7 || Number < images_.FirstIndex();
}

const TKeyedSprite *TRenderedBalls::ChooseSprite(int Number, int Kind) const
{
    EnsureNumberImages();
    if (IsSpecial(Number, Kind))
        EnsureImages();
    // As ChooseImage chooses.
    if (Kind == 0)
        return flashSprite_;
    if (Kind == 7)
        return blackSprite_;
    if (Number < images_.FirstIndex())
        return badSprite_;
    if (numberSprites_.empty())
        return nullptr;
    const std::size_t i = std::size_t(Number - images_.FirstIndex());
    return numberSprites_[std::min(i, numberSprites_.size() - 1)];
}

const TBitmap *TRenderedBalls::ChooseImage(int Number, int Kind) const
{
    EnsureNumberImages();
    if (IsSpecial(Number, Kind))
        EnsureImages();
    if (Kind == 0)
        return images_.FlashImage.get();
    if (Kind == 7)
        return images_.BlackImage.get();
    if (Number < images_.FirstIndex())
        return images_.BadImage.get();
    if (Number >= images_.LastIndex())
        return images_.Image(images_.LastIndex());
    for (int n = Number; n >= images_.FirstIndex(); --n)
        if (const TBitmap *b = images_.Image(n))
            return b;
    return nullptr;
}

void TRenderedBalls::DrawBall(int Number, TCanvas &Canvas, int Kind, const TRect &Rect) const
{
    if (const TKeyedSprite *sprite = ChooseSprite(Number, Kind))
        Canvas.Draw(Rect.Left, Rect.Top, *sprite);
}

void TRenderedBalls::DrawBallFor(int Number, TCanvas &Canvas, const TRect &Rect) const
{
    DrawBall(Number, Canvas, BallColourIndex(Number), Rect);
}

// ---------------------------------------------------------------------------
// Process-wide source pictures

namespace {

std::unique_ptr<TBitmap> GGreyBall;
std::unique_ptr<TLotteryBallColours> GBallColours;
std::unique_ptr<TRenderedBallsDetails> GBallSourceImages;
bool GPostRoutineSet = false;

// Source pictures are only ever drawn scaled down to a ball: a huge file is
// scaled down once when loaded instead of at every rebuild.
void FitWithin(TBitmap &bmp, int side)
{
    if (bmp.Width() <= side && bmp.Height() <= side)
        return;
    bmp.SetImage(bmp.Image().scaled(std::min(bmp.Width(), side), std::min(bmp.Height(), side),
                                    Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

// The flash and black pictures: a missing file gives the placeholder, and so
// does a file that holds no readable picture (the program must start anyway).
std::unique_ptr<TBitmap> LoadSourcePicture(const std::string &path)
{
    std::unique_ptr<TBitmap> bmp;
    try {
        bmp = TMiscImageLib::LoadBitmapOrPlaceholder(path);
    } catch (...) {
        bmp = TMiscImageLib::PlaceholderBitmap();
    }
    if (bmp->Empty())
        bmp = TMiscImageLib::PlaceholderBitmap();
    FitWithin(*bmp, MaxGreyBallSize);
    return bmp;
}

} // namespace

std::unique_ptr<TBitmap> LoadGreyBall(const std::string &path)
{
    std::unique_ptr<TBitmap> bmp;
    try {
        bmp = TMiscImageLib::LoadJpegAsBitmap(path, MaxGreyBallSize, MaxGreyBallSize);
    } catch (...) {
        bmp.reset();
    }
    if (!bmp || bmp->Empty()) {
        bmp = std::make_unique<TBitmap>();
        bmp->SetImage(TBallPictures::GreySphere());
    }
    FitWithin(*bmp, MaxGreyBallSize);
    return bmp;
}

void CreateBallGlobals()
{
    FreeBallGlobals();
    GGreyBall = LoadGreyBall(DataFolder() + "gray.jpg");
    GBallColours = std::make_unique<TLotteryBallColours>(*GGreyBall);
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
    GGreyBall.reset();
}

TBitmap &GreyBall()
{
    if (!GGreyBall)
        CreateBallGlobals();
    return *GGreyBall;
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
        sources->BadImage = TMiscImageLib::CopyBitmap(*colours.BadResult().Bitmap);
        GBallSourceImages = std::move(sources);
    }
    return *GBallSourceImages;
}
