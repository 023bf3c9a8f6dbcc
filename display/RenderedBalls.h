#pragma once
// Ball images, ready to draw.
//
// Every view that shows balls owns a TRenderedBalls: a cache of one image per
// ball number at the view's ball size, either a flat coloured disc ("plain")
// or the tinted ball picture scaled down and cut to a disc ("rendered"). The
// images are premultiplied ARGB, transparent outside the disc, so drawing a
// ball is one QPainter::drawImage.
//
// The images are made when they are first needed (drawn, chosen or looked
// at), not at every size and style a view passes through while it is set
// up: a view that is sized several times before it shows a ball builds them
// once, and one that shows no ball yet builds none.
//
// Besides the numbered images there are three special ones: the flash image
// (kind 0, drawn as a ball leaves the machine), the black image (kind 7, a
// marked number) and the image for numbers below the first colour band.
//
// The source pictures are process-wide: the grey template "gray.jpg", the
// colour table "lottColours.ini" with its tinted pictures, and "flash.bmp"
// and "black.bmp", all beside the program. They are made by
// CreateBallGlobals at program start (or on first use) and freed by
// FreeBallGlobals.
#include "display/BallColours.h"
#include "core/platform/Types.h"
#include "core/storage/sparselist.h"

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QRect>

#include <string>

class QPainter;

// The rim of a ball whose colour is near white (see IsNearWhite).
inline const QColor NearWhiteRim {0x80, 0x80, 0x80};
// True for colours too light to show on white without a rim (the low
// numbers' white balls).
bool IsNearWhite(const QColor &Colour);

// One image in a TRenderedBallsDetails.
class TBallImage : public TObject {
public:
    QImage Image;
};

// Ball images by number (owned), plus the three special images.
class TRenderedBallsDetails : public TSparseList {
public:
    TRenderedBallsDetails() : TSparseList(true) {}
    // The image at Number, or null.
    const QImage *Image(int Number) const;
    // The image at Number, created (null) if missing.
    QImage &ImageAt(int Number);

    QImage BadImage;
    QImage FlashImage;
    QImage BlackImage;
};

class TRenderedBalls {
public:
    // Images are never made larger than this many pixels across, whatever
    // size a view asks for.
    static constexpr int MaxBallSize = 512;

    TRenderedBalls();
    ~TRenderedBalls();
    TRenderedBalls(const TRenderedBalls &) = delete;
    TRenderedBalls &operator=(const TRenderedBalls &) = delete;

    bool SizeSet() const { return sizeSet_; }
    int BallSize() const { return ballSize_; }
    bool Rendered() const { return rendered_; }
    // Plain discs (false) or tinted pictures (true); the images are made
    // again (when next needed) on a change.
    void SetRendered(bool Value);
    // The images are made again at Size pixels (when next needed) unless that
    // is the size already set.
    void SetBallSize(int Size);

    // Draws the image chosen by Kind and Number with its top-left corner at
    // TopLeft (not stretched): kind 0 the flash image, kind 7 the black
    // image, any other kind the image of Number: the bad image below the
    // first band, the last band's image at and above it, else the image of
    // the nearest number at or below Number that has one. Draws nothing
    // before the first SetBallSize.
    void DrawBall(int Number, QPainter &Painter, int Kind, QPoint TopLeft) const;
    // DrawBall with the kind of the number's colour group.
    void DrawBallFor(int Number, QPainter &Painter, QPoint TopLeft) const;
    // The image DrawBall would draw, or null.
    const QImage *ChooseImage(int Number, int Kind) const;

    // Remakes every image at the current size and style, now.
    void RebuildImages();

    const TRenderedBallsDetails &Images() const;
    // The square an image covers, at (0, 0).
    QRect BallRect() const;

private:
    // Make the numbers' images, and all of them, if a size or style change
    // left them to be made. The numbers' images are made first: the special
    // ones are needed only for kinds 0 and 7 and numbers below the first
    // band, which no view shows before a pick.
    void EnsureNumberImages() const;
    void EnsureImages() const;
    void BuildNumberImages();
    void BuildSpecialImages();
    bool IsSpecial(int Number, int Kind) const;
    QImage BallImage(const QImage &Source, const QColor &Colour) const;

    bool sizeSet_ = false;
    int ballSize_ = 0;
    bool rendered_ = false;
    // The images do not match the size and style yet (see EnsureImages).
    bool numbersStale_ = false;
    bool specialsStale_ = false;
    TRenderedBallsDetails images_;
    QRect ballRect_;
};

// The process-wide source pictures (created on first use).
const QImage &GreyBall();
TLotteryBallColours &BallColours();
TRenderedBallsDetails &BallSourceImages();
// Creates the grey template and the colour table from the files in the
// program's folder, replacing any made before; the flash, black and bad
// sources are made again at their first use after it. Called at program
// start; tests call it again after changing the program folder.
void CreateBallGlobals();
// Frees them (at program end).
void FreeBallGlobals();

// Side the grey template is kept at most (a larger "gray.jpg" is scaled
// down when loaded).
constexpr int MaxGreyBallSize = 256;
// Loads the grey ball template from path, or, when that file is missing or
// holds no readable picture, draws the built-in one.
QImage LoadGreyBall(const std::string &path);
