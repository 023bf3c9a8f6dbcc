#include "display/BallColours.h"

#include "core/text/miscEncode.h"
#include "core/platform/ProgramFolder.h"
#include "core/storage/Inifile.h"

TLotteryBallColours::TLotteryBallColours(const TBitmap &greyBall, bool loadFile) : grey_(greyBall)
{
    SetBadColour(DefaultBadColour);
    if (loadFile)
        LoadColours();
    else
        SetDefaultColours();
}

TLotteryBallColours::~TLotteryBallColours() = default;

std::array<TColor, 256> TLotteryBallColours::ColourisePalette(TColor Colour)
{
    const TColor c24 = ColorToRGB(Colour) & 0xFFFFFF;
    std::array<int, 3> channel = {GetRValue(c24), GetGValue(c24), GetBValue(c24)};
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
    std::array<TColor, 256> palette {};
    for (int g = 0; g < 256; ++g)
        palette[g] = RGBColor(level[0][g], level[1][g], level[2][g]);
    return palette;
}

QImage TLotteryBallColours::ColouriseImage(const QImage &grey, TColor Colour)
{
    const std::array<TColor, 256> palette = ColourisePalette(Colour);
    std::array<QRgb, 256> rgb {};
    for (int g = 0; g < 256; ++g)
        rgb[g] = qRgb(GetRValue(palette[g]), GetGValue(palette[g]), GetBValue(palette[g]));
    const QImage src =
        grey.format() == QImage::Format_RGB32 ? grey : grey.convertToFormat(QImage::Format_RGB32);
    QImage out(src.width(), src.height(), QImage::Format_RGB32);
    for (int y = 0; y < src.height(); ++y) {
        const auto *in = reinterpret_cast<const QRgb *>(src.constScanLine(y));
        auto *o = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < src.width(); ++x)
            o[x] = rgb[(qRed(in[x]) + qGreen(in[x]) + qBlue(in[x])) / 3];
    }
    return out;
}

std::unique_ptr<TBitmap> TLotteryBallColours::Colourise(TColor Colour) const
{
    auto bmp = std::make_unique<TBitmap>();
    if (!grey_.Empty())
        bmp->SetImage(ColouriseImage(grey_.Image(), Colour));
    return bmp;
}

std::unique_ptr<TLotteryBallColourResult> TLotteryBallColours::MakeResult(TColor Colour) const
{
    auto r = std::make_unique<TLotteryBallColourResult>();
    r->Colour = Colour;
    r->Bitmap = Colourise(Colour);
    return r;
}

void TLotteryBallColours::AddColour(int Number, TColor Colour)
{
    auto r = MakeResult(Colour);
    ColourTable.Put(Number, r.get());
    r.release();
}

TLotteryBallColourResult &TLotteryBallColours::GetColour(int Number) const
{
    if (!ColourTable.HasItems() || Number < ColourTable.FirstIndex())
        return *BadColourResult;
    for (int n = std::min(Number, ColourTable.LastIndex()); n >= ColourTable.FirstIndex(); --n)
        if (TObject *item = ColourTable.Get(n))
            return *static_cast<TLotteryBallColourResult *>(item);
    return *BadColourResult;
}

void TLotteryBallColours::SetBadColour(TColor Colour)
{
    if (BadColourResult && BadColourResult->Colour == Colour)
        return;
    BadColourResult = MakeResult(Colour);
}

void TLotteryBallColours::SetDefaultColours()
{
    AddColour(1, 0xFFFFFF);
    AddColour(10, 0xFFFF80);
    AddColour(20, 0x8080FF);
    AddColour(30, 0x80FF00);
    AddColour(40, 0x80FFFF);
    AddColour(50, 0xCF47F5);
    SetBadColour(DefaultBadColour);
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

// Colours in the file are plain 00BBGGRR values; the top byte (which would
// name a system colour) is ignored.
TColor FileColour(const std::string &text)
{
    return MiscEncode.HexToInt(text) & 0xFFFFFF;
}

} // namespace

void TLotteryBallColours::LoadColoursFromFile(const std::string &path)
{
    ColourTable.Clear();
    try {
        Tinifile ini(path);
        SetBadColour(FileColour(ini.ReadString("bad", "colours", MiscEncode.IntToHex(DefaultBadColour))));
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
    if (!ColourTable.HasItems())
        SetDefaultColours();
}
