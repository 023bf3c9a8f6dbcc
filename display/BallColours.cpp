/*
 * Keeps one colour per band of ball numbers, each stored with a copy of the grey ball template
 * tinted in that colour. The constructor sets the bad colour first, then fills the table from the
 * colour file or from the built-in bands. GetColour searches down from a number to the nearest
 * band start. Tinting maps each pixel's grey level through a 256-entry palette built for the
 * colour.
 */
#include "display/BallColours.h"

#include "core/text/TextEscape.h"
#include "core/platform/ProgramFolder.h"
#include "core/storage/Inifile.h"

// SetBadColour runs before anything else, so BadColourResult already exists when a load falls back
// to the defaults or GetColour misses.
TLotteryBallColours::TLotteryBallColours(const QImage &greyBall, bool loadFile) : grey_(greyBall)
{
    SetBadColour(QColor(DefaultBadColour));
    if (loadFile)
        LoadColours();
    else
        SetDefaultColours();
}

TLotteryBallColours::~TLotteryBallColours() = default;

std::array<QRgb, 256> TLotteryBallColours::ColourisePalette(const QColor &Colour)
{
    std::array<int, 3> channel = {Colour.red(), Colour.green(), Colour.blue()};
    std::array<std::array<int, 256>, 3> level {};
    for (int k = 0; k < 3; ++k) {
        const std::int32_t c = channel[k];
        auto &e = level[k];
        e[0] = 0;
        e[150] = c;
        e[255] = 255;
        // Darker greys: from the colour down toward black.
        std::int32_t step = (c * 32768) / 150;
        std::int32_t v = c * 32768;
        for (int j = 1; j <= 149; ++j) {
            v -= step;
            e[150 - j] = v >> 15;
        }
        // Lighter greys: from white down toward the colour (step <= 0).
        step = ((c - 255) * 32768) / 105;
        v = 255 * 32768;
        for (int j = 1; j <= 104; ++j) {
            v += step;
            e[255 - j] = v >> 15;
        }
    }
    std::array<QRgb, 256> palette {};
    for (int g = 0; g < 256; ++g)
        palette[g] = qRgb(level[0][g], level[1][g], level[2][g]);
    return palette;
}

QImage TLotteryBallColours::ColouriseImage(const QImage &grey, const QColor &Colour)
{
    const std::array<QRgb, 256> rgb = ColourisePalette(Colour);
    // The scanlines below are read as QRgb, and that only holds for the RGB32 format.
    const QImage src =
        grey.format() == QImage::Format_RGB32 ? grey : grey.convertToFormat(QImage::Format_RGB32);
    QImage out(src.width(), src.height(), QImage::Format_RGB32);
    for (int y = 0; y < src.height(); ++y) {
        const auto *in = reinterpret_cast<const QRgb *>(src.constScanLine(y));
        auto *o = reinterpret_cast<QRgb *>(out.scanLine(y));
        // The palette index is the mean of the three channels, which always lies between 0 and
        // 255.
        for (int x = 0; x < src.width(); ++x)
            o[x] = rgb[(qRed(in[x]) + qGreen(in[x]) + qBlue(in[x])) / 3];
    }
    return out;
}

QImage TLotteryBallColours::Colourise(const QColor &Colour) const
{
    return grey_.isNull() ? QImage() : ColouriseImage(grey_, Colour);
}

QColor TLotteryBallColours::FromFileColour(std::uint32_t bgr)
{
    // The file's 0xCF47F5 gives red 0xF5, green 0x47 and blue 0xCF, which is DefaultBadColour.
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

std::unique_ptr<TLotteryBallColourResult> TLotteryBallColours::MakeResult(const QColor &Colour) const
{
    auto r = std::make_unique<TLotteryBallColourResult>();
    r->Colour = Colour;
    r->Picture = Colourise(Colour);
    return r;
}

void TLotteryBallColours::AddColour(int Number, const QColor &Colour)
{
    auto r = MakeResult(Colour);
    // The table owns its items, so the pointer is released only after Put has stored it.
    ColourTable.Put(Number, r.get());
    r.release();
}

TLotteryBallColourResult &TLotteryBallColours::GetColour(int Number) const
{
    if (!ColourTable.HasItems() || Number < ColourTable.FirstIndex())
        return *BadColourResult;
    // Start at the last entry when Number lies beyond it, then step down past empty positions.
    // With the built-in bands, 27 finds 20 (light red) and 0 gets the bad colour.
    for (int n = std::min(Number, ColourTable.LastIndex()); n >= ColourTable.FirstIndex(); --n)
        if (TObject *item = ColourTable.Get(n))
            return *static_cast<TLotteryBallColourResult *>(item);
    return *BadColourResult;
}

void TLotteryBallColours::SetBadColour(const QColor &Colour)
{
    // The same colour again keeps the tinted picture it already has.
    if (BadColourResult && BadColourResult->Colour == Colour)
        return;
    BadColourResult = MakeResult(Colour);
}

void TLotteryBallColours::SetDefaultColours()
{
    AddColour(1, QColor(0xFFFFFF));
    AddColour(10, QColor(0x80FFFF));
    AddColour(20, QColor(0xFF8080));
    AddColour(30, QColor(0x00FF80));
    AddColour(40, QColor(0xFFFF80));
    AddColour(50, QColor(DefaultBadColour));
    SetBadColour(QColor(DefaultBadColour));
}

void TLotteryBallColours::LoadColours()
{
    LoadColoursFromFile(DataFilePath(FileName));
}

namespace {

// A band start as written in the file: decimal digits only, within the ball
// numbers. Anything else is no band start (-1).
int BandStart(const std::string &key)
{
    // Three digits at most, so "007" reads as 7, while "" and "1000" are no band starts.
    if (key.empty() || key.size() > 3)
        return -1;
    int n = 0;
    for (char c : key) {
        if (c < '0' || c > '9')
            return -1;
        n = n * 10 + (c - '0');
    }
    return n <= TLotteryBallColours::MaxBandStart ? n : -1;
}

// DefaultBadColour as the colour file writes it.
constexpr int DefaultBadFileColour = 0xCF47F5;

QColor FileColour(const std::string &text)
{
    return TLotteryBallColours::FromFileColour(std::uint32_t(TextEscape.HexToInt(text)));
}

} // namespace

void TLotteryBallColours::LoadColoursFromFile(const std::string &path)
{
    // A reload replaces the table: bands from an earlier read must not remain.
    ColourTable.Clear();
    try {
        Tinifile ini(path);
        // The bad colour is read even when no game is named; a missing key gives the default
        // magenta.
        SetBadColour(FileColour(ini.ReadString("bad", "colours", TextEscape.IntToHex(DefaultBadFileColour))));
        const std::string game = ini.ReadString("games", "game", "");
        if (game.empty()) {
            SetDefaultColours();
            return;
        }
        // A game whose section is missing, or whose keys are no band starts
        // (not whole numbers from 0 to 200), gives no bands: the built-in
        // ones are used then.
        if (TIniFileSection *section = ini.GetSection(game))
            for (const std::string &key : section->Keys())
                if (const int n = BandStart(key); n >= 0)
                    AddColour(n, FileColour(section->ReadValue(key)));
    } catch (const std::exception &) {
        // A damaged file (a malformed line) counts as no file.
        ColourTable.Clear();
    }
    // A file that yields no band, or could not be read, leaves the built-in bands.
    if (!ColourTable.HasItems())
        SetDefaultColours();
}
