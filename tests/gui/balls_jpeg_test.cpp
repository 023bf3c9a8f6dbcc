// JPEG decoding and the background-picture loader, on real files.
#include "images/PictureReader.h"
#include "images/jpegimage.h"
#include "platform/Guard.h"
#include "tests/gui/balls_jpegwrite.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/stat.h>
#include <memory>

using namespace balls_test;

namespace {

std::string TempPath(const QTemporaryDir &dir, const char *name)
{
    return (dir.path() + "/" + name).toStdString();
}

// Left half one colour, right half another.
std::vector<int> Halves(int x, int w, std::vector<int> left, std::vector<int> right)
{
    // With w = 64, columns 0 to 31 are left, so the samples at x = 8 and x = 56 fall clearly in
    // each half.
    return x < w / 2 ? left : right;
}

// Channels are compared with a tolerance because JPEG coding shifts colours slightly.
void ExpectNear(QRgb got, int r, int g, int b, int tolerance, const std::string &what)
{
    EXPECT_NEAR(qRed(got), r, tolerance) << what;
    EXPECT_NEAR(qGreen(got), g, tolerance) << what;
    EXPECT_NEAR(qBlue(got), b, tolerance) << what;
}

// Runs the event loop until done() holds or ms passes. The final done() is rechecked, so a finish
// during the last pass still counts.
template <class Pred> bool WaitFor(Pred done, int ms = 10000)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

// The offset of the first baseline or progressive frame header in a JPEG.
size_t FrameHeader(const std::vector<unsigned char> &d)
{
    // The search starts at 2 to skip the FF D8 start marker. i + 9 < size keeps bytes up to offset
    // + 8 in range, which are the size fields patched later. C0 is baseline and C2 progressive. 0
    // means none was found, since no real header can start there.
    for (size_t i = 2; i + 9 < d.size(); ++i)
        if (d[i] == 0xFF && (d[i + 1] == 0xC0 || d[i + 1] == 0xC2))
            return i;
    return 0;
}

} // namespace

TEST(BallsJpeg, ColourSpacesComeOutAsRgb)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const int w = 64, h = 32;
    struct Case {
        const char *name;
        // The colour space the samples are written in; `stored` is the space the file keeps them
        // in, so RGB stored as YCbCr or as RGB and CMYK stored as YCCK are all covered.
        J_COLOR_SPACE in;
        int comps;
        J_COLOR_SPACE stored;
        std::vector<int> left, right;   // samples written
        int lr, lg, lb, rr, rg, rb;     // RGB expected back
    } cases[] = {
        {"rgb", JCS_RGB, 3, JCS_YCbCr, {255, 0, 0}, {0, 0, 255}, 255, 0, 0, 0, 0, 255},
        {"rgb stored as rgb", JCS_RGB, 3, JCS_RGB, {0, 255, 0}, {255, 255, 0}, 0, 255, 0, 255, 255, 0},
        {"grey", JCS_GRAYSCALE, 1, JCS_GRAYSCALE, {150}, {30}, 150, 150, 150, 30, 30, 30},
        // Adobe CMYK is stored inverted: 255 is no ink.
        {"cmyk", JCS_CMYK, 4, JCS_CMYK, {255, 0, 0, 255}, {0, 0, 255, 255}, 255, 0, 0, 0, 0, 255},
        {"cmyk with black ink", JCS_CMYK, 4, JCS_CMYK, {255, 255, 255, 127}, {255, 255, 255, 0}, 127, 127, 127, 0, 0, 0},
        {"ycck", JCS_CMYK, 4, JCS_YCCK, {255, 0, 0, 255}, {0, 0, 255, 255}, 255, 0, 0, 0, 0, 255},
    };
    for (const Case &c : cases) {
        const std::string path = TempPath(dir, c.name) + ".jpg";
        ASSERT_TRUE(WriteJpeg(path, w, h, c.in, c.comps, c.stored,
                              [&](int x, int) { return Halves(x, w, c.left, c.right); }));
        TJpegImage img;
        ASSERT_TRUE(img.LoadFromFile(path)) << c.name << ": " << img.Error();
        EXPECT_TRUE(img.Error().empty()) << c.name;
        ASSERT_EQ(img.Width(), w) << c.name;
        ASSERT_EQ(img.Height(), h) << c.name;
        // Every input, from one to four components, must come back as RGB32.
        EXPECT_EQ(img.Picture().format(), QImage::Format_RGB32) << c.name;
        ExpectNear(img.Picture().pixel(8, 16), c.lr, c.lg, c.lb, 10, std::string(c.name) + " left");
        ExpectNear(img.Picture().pixel(56, 16), c.rr, c.rg, c.rb, 10, std::string(c.name) + " right");
        // Alpha stays 255, so the picture is fully opaque whatever the source.
        EXPECT_EQ(qAlpha(img.Picture().pixel(56, 16)), 255) << c.name;
    }
}

TEST(BallsJpeg, DamagedFilesGiveNoPicture)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string good = TempPath(dir, "good.jpg");
    ASSERT_TRUE(WriteRgbJpeg(good, 200, 150, [](int x, int y) {
        return std::vector<int> {x & 255, y & 255, (x * y) & 255};
    }));
    const auto bytes = ReadAll(good);
    ASSERT_GT(bytes.size(), 1000u);

    // The random bytes begin with the start marker, so the decoder gets past its first check and
    // must fail later. srand(7) keeps the bytes the same on every run.
    std::vector<unsigned char> garbage = {0xFF, 0xD8};
    std::srand(7);
    for (int i = 0; i < 4000; ++i)
        garbage.push_back(static_cast<unsigned char>(std::rand()));
    std::vector<unsigned char> badHuffman = bytes;
    // Scramble the middle of the entropy-coded data.
    for (size_t i = bytes.size() / 2; i < bytes.size() / 2 + 64; ++i)
        badHuffman[i] = static_cast<unsigned char>(0xA5 ^ i);
    const std::string text = "This is not a picture at all.\n";

    struct Case {
        const char *name;
        std::vector<unsigned char> data;
    } cases[] = {
        {"empty", {}},
        {"text", std::vector<unsigned char>(text.begin(), text.end())},
        {"header only", std::vector<unsigned char>(bytes.begin(), bytes.begin() + 100)},
        {"truncated half", std::vector<unsigned char>(bytes.begin(), bytes.begin() + bytes.size() / 2)},
        {"garbage after start marker", garbage},
        {"scrambled data", badHuffman},
    };
    for (const Case &c : cases) {
        const std::string path = TempPath(dir, c.name);
        WriteAll(path, c.data);
        TJpegImage fromFile;
        // OpenFailed stays false: these files opened but their contents were refused, unlike the
        // missing file checked later.
        EXPECT_FALSE(fromFile.LoadFromFile(path, 281, 281)) << c.name;
        EXPECT_TRUE(fromFile.Empty()) << c.name;
        EXPECT_FALSE(fromFile.Error().empty()) << c.name;
        EXPECT_FALSE(fromFile.OpenFailed()) << c.name;
        TJpegImage fromMemory;
        // Loading from memory must refuse the same data the file path refuses.
        EXPECT_FALSE(fromMemory.LoadFromMemory(c.data.data(), c.data.size())) << c.name;
        EXPECT_TRUE(fromMemory.Empty()) << c.name;
    }

    // A file that lacks only its end marker decodes with one warning from
    // libjpeg: it is shown, every pixel as in the whole file. One cut inside
    // its last rows of picture data is still refused (above: "truncated half").
    const std::vector<unsigned char> noEnd(bytes.begin(), bytes.end() - 2);
    // The last two bytes are the FF D9 end marker, so dropping two removes exactly that marker and
    // nothing else.
    ASSERT_EQ(bytes[bytes.size() - 2], 0xFF);
    ASSERT_EQ(bytes[bytes.size() - 1], 0xD9);
    const std::string noEndPath = TempPath(dir, "no end marker");
    WriteAll(noEndPath, noEnd);
    TJpegImage whole, fromFile, fromMemory, cutShort;
    ASSERT_TRUE(whole.LoadFromFile(good));
    EXPECT_TRUE(fromFile.LoadFromFile(noEndPath)) << fromFile.Error();
    EXPECT_TRUE(fromMemory.LoadFromMemory(noEnd.data(), noEnd.size())) << fromMemory.Error();
    EXPECT_EQ(fromFile.Picture(), whole.Picture());
    EXPECT_EQ(fromMemory.Picture(), whole.Picture());
    // The libjpeg warning does not surface as an error.
    EXPECT_TRUE(fromFile.Error().empty());
    // Cutting 40 bytes reaches into the picture data, so this load must fail.
    EXPECT_FALSE(cutShort.LoadFromMemory(bytes.data(), bytes.size() - 40));

    TJpegImage missing;
    EXPECT_FALSE(missing.LoadFromFile(TempPath(dir, "no such file.jpg")));
    EXPECT_NE(missing.Error().find("unable to open"), std::string::npos);
    EXPECT_TRUE(missing.OpenFailed());

    // A folder or a named pipe with a picture's name is refused at once
    // (the pipe has no writer: reading it would wait for ever).
    const std::string pipe = TempPath(dir, "pipe.jpg");
    // The FIFO has no writer, so opening it for reading could block; the loader must refuse it
    // instead.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
    ASSERT_TRUE(QDir().mkdir(QString::fromStdString(TempPath(dir, "folder.jpg"))));
    for (const std::string &special : {pipe, TempPath(dir, "folder.jpg")}) {
        TJpegImage img;
        EXPECT_FALSE(img.LoadFromFile(special)) << special;
        EXPECT_NE(img.Error().find("unable to open"), std::string::npos) << special;
        EXPECT_TRUE(img.OpenFailed());
    }

    // A failed load after a good one leaves no stale picture behind.
    TJpegImage reused;
    ASSERT_TRUE(reused.LoadFromFile(good));
    // "text" here names a path that was never written, so this load fails after a good one.
    EXPECT_FALSE(reused.LoadFromFile(TempPath(dir, "text")));
    EXPECT_TRUE(reused.Empty());
    EXPECT_EQ(reused.Width(), 0);
}

TEST(BallsJpeg, HugeHeaderIsRefusedWithoutDecoding)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string small = TempPath(dir, "small.jpg");
    ASSERT_TRUE(WriteRgbJpeg(small, 16, 16, [](int, int) { return std::vector<int> {9, 9, 9}; }));
    auto bytes = ReadAll(small);
    const size_t sof = FrameHeader(bytes);
    ASSERT_GT(sof, 0u);
    struct Case {
        int w, h, fit;
        bool tooLarge;   // refused for its size (else it fails on the missing data)
    } cases[] = {
        {65500, 65500, 281, true},   // 1/8 is still 8188 x 8188
        {65500, 65500, 0, true},
        {20000, 20000, 0, true},
        {12000, 12000, 281, false},  // 1/8 is 1500 x 1500: allowed, but the data ends early
    };
    for (const Case &c : cases) {
        auto patched = bytes;
        // In a JPEG frame header, height is at offsets 5 and 6 and width at 7 and 8, both
        // big-endian, after the marker, length and precision bytes.
        patched[sof + 5] = static_cast<unsigned char>(c.h >> 8);
        patched[sof + 6] = static_cast<unsigned char>(c.h & 255);
        patched[sof + 7] = static_cast<unsigned char>(c.w >> 8);
        patched[sof + 8] = static_cast<unsigned char>(c.w & 255);
        TJpegImage img;
        EXPECT_FALSE(img.LoadFromMemory(patched.data(), patched.size(), c.fit, c.fit)) << c.w;
        EXPECT_TRUE(img.Empty());
        // The header's size is reported even on refusal, so the size is read before any decoding.
        EXPECT_EQ(img.SourceWidth(), c.w);
        EXPECT_EQ(img.SourceHeight(), c.h);
        EXPECT_EQ(img.Error().find("too large") != std::string::npos, c.tooLarge) << img.Error();
    }
}

TEST(BallsJpeg, ScaledDecodingCoversTheArea)
{
    struct ScaleCase {
        int w, h, fw, fh, denom;
    } scales[] = {
        {800, 600, 0, 0, 1},     {800, 600, 281, 0, 1},   {800, 600, 281, 281, 2},
        {800, 600, 100, 75, 8},  {800, 600, 100, 76, 4},  {800, 600, 100, 100, 4},
        {800, 600, 1000, 10, 1}, {4000, 3000, 281, 281, 8}, {801, 601, 101, 76, 8},
    };
    // ChooseScale returns the largest of 1, 2, 4 or 8 whose scaled size still covers the fit box.
    // A fit of 0 in either direction gives 1. 800x600 fit to 100x75 gives 8; fit to 100x76 gives
    // 4, since 600 / 8 = 75 falls short. Scaled sizes round up, so 801x601 / 8 = 101x76 covers
    // 101x76.
    for (const ScaleCase &c : scales)
        EXPECT_EQ(TJpegImage::ChooseScale(c.w, c.h, c.fw, c.fh), c.denom)
            << c.w << "x" << c.h << " for " << c.fw << "x" << c.fh;

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Four coloured quarters survive any scale.
    auto quarters = [](int x, int y) {
        if (y < 300)
            return x < 400 ? std::vector<int> {255, 0, 0} : std::vector<int> {0, 255, 0};
        return x < 400 ? std::vector<int> {0, 0, 255} : std::vector<int> {255, 255, 255};
    };
    // Baseline and progressive files both go through the scaled decode.
    for (bool progressive : {false, true}) {
        const std::string path = TempPath(dir, progressive ? "p.jpg" : "b.jpg");
        ASSERT_TRUE(WriteRgbJpeg(path, 800, 600, quarters, progressive));
        struct Case {
            int fit, denom, w, h;
        } cases[] = {{0, 1, 800, 600}, {281, 2, 400, 300}, {150, 4, 200, 150}, {60, 8, 100, 75}};
        for (const Case &c : cases) {
            TJpegImage img;
            ASSERT_TRUE(img.LoadFromFile(path, c.fit, c.fit)) << img.Error();
            EXPECT_EQ(img.ScaleDenominator(), c.denom);
            EXPECT_EQ(img.Width(), c.w);
            EXPECT_EQ(img.Height(), c.h);
            EXPECT_EQ(img.SourceWidth(), 800);
            const QImage &p = img.Picture();
            // Samples sit in the middle of each quarter, away from the colour edges that blocks
            // blur.
            ExpectNear(p.pixel(c.w / 4, c.h / 4), 255, 0, 0, 12, "top left");
            ExpectNear(p.pixel(3 * c.w / 4, c.h / 4), 0, 255, 0, 12, "top right");
            ExpectNear(p.pixel(c.w / 4, 3 * c.h / 4), 0, 0, 255, 12, "bottom left");
            ExpectNear(p.pixel(3 * c.w / 4, 3 * c.h / 4), 255, 255, 255, 12, "bottom right");
        }
    }
}

TEST(BallsImageReader, HandlerRunsOnTheGuiThreadWithOrWithoutPicture)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string good = TempPath(dir, "good.jpg");
    ASSERT_TRUE(WriteRgbJpeg(good, 640, 480, [](int, int) { return std::vector<int> {0, 128, 255}; }));
    const std::string text = TempPath(dir, "notes.jpg");
    // A five-byte text file with a picture's name, so it opens but does not decode.
    WriteAll(text, {'h', 'e', 'l', 'l', 'o'});

    struct Result {
        int calls = 0;
        bool onGuiThread = false;
        bool empty = true;
        int w = 0, h = 0;
        std::string file;
    };
    struct Case {
        std::string file;
        int fit;
        bool picture;
        int w, h;
    } cases[] = {
        {good, 0, true, 640, 480},
        {good, 200, true, 320, 240},
        {text, 0, false, 0, 0},
        {TempPath(dir, "missing.jpg"), 0, false, 0, 0},
    };
    QObject receiver;
    std::vector<Result> results(std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        // The results vector is sized before any loader starts and is never resized, so these
        // pointers stay valid.
        Result *r = &results[i];
        TImageReaderThread::Create(cases[i].file, &receiver, [r](TImageReaderThread &t) {
            ++r->calls;
            // The handler compares its own thread with the application's main thread.
            r->onGuiThread = QThread::currentThread() == QCoreApplication::instance()->thread();
            r->empty = t.Image.Empty();
            r->w = t.Image.Width();
            r->h = t.Image.Height();
            r->file = t.FileName;
        }, cases[i].fit, cases[i].fit);
    }
    // Running() counts loaders still alive; waiting for zero lets every handler run first.
    ASSERT_TRUE(WaitFor([&] { return TImageReaderThread::Running() == 0; }));
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Result &r = results[i];
        // Each case is called exactly once, including the failed loads, which arrive with an empty
        // image.
        EXPECT_EQ(r.calls, 1) << cases[i].file;
        EXPECT_TRUE(r.onGuiThread);
        EXPECT_EQ(r.empty, !cases[i].picture) << cases[i].file;
        EXPECT_EQ(r.w, cases[i].w);
        EXPECT_EQ(r.h, cases[i].h);
        EXPECT_EQ(r.file, cases[i].file);
    }
}

TEST(BallsImageReader, DestroyedReceiverIsNeverCalled)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string good = TempPath(dir, "good.jpg");
    ASSERT_TRUE(WriteRgbJpeg(good, 320, 240, [](int, int) { return std::vector<int> {1, 2, 3}; }));

    int goneCalls = 0, keptCalls = 0;
    auto kept = std::make_unique<QObject>();
    for (int i = 0; i < 4; ++i) {
        // `gone` is destroyed at the end of each pass, before the event loop runs any handler.
        auto gone = std::make_unique<QObject>();
        TImageReaderThread::Create(good, gone.get(), [&](TImageReaderThread &) { ++goneCalls; });
        TImageReaderThread::Create(good, kept.get(), [&](TImageReaderThread &) { ++keptCalls; });
        // Handlers only ever run from the GUI thread's event loop, which has
        // not run yet: the receiver is surely gone before its loader reports.
    }
    ASSERT_TRUE(WaitFor([&] { return TImageReaderThread::Running() == 0; }));
    EXPECT_EQ(goneCalls, 0);
    // Each of the four loaders aimed at the surviving receiver still reports.
    EXPECT_EQ(keptCalls, 4);
}

TEST(BallsImageReader, HandlerErrorIsReportedAndTheLoaderStillEnds)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string good = TempPath(dir, "good.jpg");
    ASSERT_TRUE(WriteRgbJpeg(good, 64, 64, [](int, int) { return std::vector<int> {1, 2, 3}; }));
    TErrorReportCapture capture;
    QObject receiver;
    // The handler throws, so the message must be reported and the loader must still end.
    TImageReaderThread::Create(good, &receiver, [](TImageReaderThread &) {
        throw std::runtime_error("drum not ready");
    });
    // The loader count still reaches zero after the throw, so a failed handler does not keep a
    // loader running.
    ASSERT_TRUE(WaitFor([&] { return TImageReaderThread::Running() == 0; }));
    ASSERT_EQ(capture.Messages.size(), 1u);
    // Exactly one message is expected, and it holds the thrown text.
    EXPECT_NE(capture.Messages[0].find("drum not ready"), std::string::npos);
}
