#pragma once
// The colours of the balls of the chosen game, each with a tinted ball
// picture.
//
// The colour table is a sparse list by ball number: an entry starts a colour
// band that runs up to the next entry. Numbers below the first band get the
// "bad" colour. The table is read once at start from "lottColours.ini" beside
// the program; without the file (or without a game named in it) the built-in
// bands by decade are used.
//
// Every colour comes with a picture: the grey ball template tinted so that
// the template's mid-grey (level 150) takes the colour exactly, darker greys
// shade toward black and lighter ones toward white.
#include "platform/Graphics.h"
#include "core/storage/sparselist.h"

#include <QImage>

#include <array>
#include <cstdint>
#include <memory>
#include <string>

class TLotteryBallColourResult : public TObject {
public:
    TColor Colour = clBlack;
    // The tinted picture, as large as the template.
    std::unique_ptr<TBitmap> Bitmap;
};

class TLotteryBallColours {
public:
    // The highest number a band may start at: the highest ball number.
    static constexpr int MaxBandStart = 200;
    static constexpr TColor DefaultBadColour = 0xCF47F5;
    static constexpr const char *FileName = "lottColours.ini";

    // A table tinting greyBall (which must outlive this object). With
    // loadFile the table is read from FileName in the program's folder
    // (LoadColours); otherwise it holds the built-in bands.
    explicit TLotteryBallColours(const TBitmap &greyBall, bool loadFile = true);
    ~TLotteryBallColours();
    TLotteryBallColours(const TLotteryBallColours &) = delete;
    TLotteryBallColours &operator=(const TLotteryBallColours &) = delete;

    // Reads the table from FileName in the program's folder.
    void LoadColours();
    // Reads the table from the colour file at path.
    void LoadColoursFromFile(const std::string &path);
    // The band starting at Number gets Colour (and its tinted picture);
    // an earlier entry there is replaced.
    void AddColour(int Number, TColor Colour);
    // The band holding Number: the entry with the largest number not above
    // it, or the bad colour below the first band or for an empty table.
    TLotteryBallColourResult &GetColour(int Number) const;
    TColor BadColour() const { return BadColourResult->Colour; }
    TLotteryBallColourResult &BadResult() const { return *BadColourResult; }
    void SetBadColour(TColor Colour);
    // The built-in bands: 1 white, 10 light cyan, 20 light red, 30 green,
    // 40 light yellow, 50 magenta; bad colour magenta.
    void SetDefaultColours();

    // A new bitmap: the grey template tinted with Colour.
    std::unique_ptr<TBitmap> Colourise(TColor Colour) const;
    // The 256 tints by grey level used by Colourise: 0 black, 150 the
    // colour, 255 white, linear in between (fixed point, 15 fraction bits).
    static std::array<TColor, 256> ColourisePalette(TColor Colour);
    // The template image tinted with Colour (the work of Colourise).
    static QImage ColouriseImage(const QImage &grey, TColor Colour);

    // Band start -> TLotteryBallColourResult; owns its items.
    TSparseList ColourTable {true};
    std::unique_ptr<TLotteryBallColourResult> BadColourResult;

private:
    std::unique_ptr<TLotteryBallColourResult> MakeResult(TColor Colour) const;
    const TBitmap &grey_;
};
