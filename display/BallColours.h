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
#include "core/storage/sparselist.h"

#include <QColor>
#include <QImage>

#include <array>
#include <cstdint>
#include <memory>
#include <string>

class TLotteryBallColourResult : public TObject {
public:
    QColor Colour = Qt::black;
    // The tinted picture, as large as the template.
    QImage Picture;
};

class TLotteryBallColours {
public:
    // The highest number a band may start at: the highest ball number.
    static constexpr int MaxBandStart = 200;
    // Magenta (00BBGGRR 0xCF47F5 in the colour file).
    static constexpr QRgb DefaultBadColour = 0xF547CF;
    static constexpr const char *FileName = "lottColours.ini";

    // A table tinting greyBall (a shared copy is kept). With loadFile the
    // table is read from FileName in the program's folder (LoadColours);
    // otherwise it holds the built-in bands.
    explicit TLotteryBallColours(const QImage &greyBall, bool loadFile = true);
    ~TLotteryBallColours();
    TLotteryBallColours(const TLotteryBallColours &) = delete;
    TLotteryBallColours &operator=(const TLotteryBallColours &) = delete;

    // Reads the table from FileName in the program's folder.
    void LoadColours();
    // Reads the table from the colour file at path.
    void LoadColoursFromFile(const std::string &path);
    // The band starting at Number gets Colour (and its tinted picture);
    // an earlier entry there is replaced.
    void AddColour(int Number, const QColor &Colour);
    // The band holding Number: the entry with the largest number not above
    // it, or the bad colour below the first band or for an empty table.
    TLotteryBallColourResult &GetColour(int Number) const;
    QColor BadColour() const { return BadColourResult->Colour; }
    TLotteryBallColourResult &BadResult() const { return *BadColourResult; }
    void SetBadColour(const QColor &Colour);
    // The built-in bands: 1 white, 10 light cyan, 20 light red, 30 green,
    // 40 light yellow, 50 magenta; bad colour magenta.
    void SetDefaultColours();

    // The grey template tinted with Colour (null without a template).
    QImage Colourise(const QColor &Colour) const;
    // The 256 tints by grey level used by Colourise: 0 black, 150 the
    // colour, 255 white, linear in between (fixed point, 15 fraction bits).
    static std::array<QRgb, 256> ColourisePalette(const QColor &Colour);
    // The template image tinted with Colour (the work of Colourise).
    static QImage ColouriseImage(const QImage &grey, const QColor &Colour);

    // A colour as the colour file writes it: 00BBGGRR (the top byte, which
    // would name a system colour, is ignored).
    static QColor FromFileColour(std::uint32_t bgr);

    // Band start -> TLotteryBallColourResult; owns its items.
    TSparseList ColourTable {true};
    std::unique_ptr<TLotteryBallColourResult> BadColourResult;

private:
    std::unique_ptr<TLotteryBallColourResult> MakeResult(const QColor &Colour) const;
    QImage grey_;
};
