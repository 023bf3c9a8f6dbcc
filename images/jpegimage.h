#pragma once
// A JPEG picture decoded with libjpeg into a QImage.
//
// Decoding never ends the process and never throws: a missing, truncated,
// corrupt or non-JPEG file leaves the object empty ("no picture") with a
// message in Error(). Greyscale, RGB, YCbCr, CMYK and YCCK files all come out
// as RGB. Large pictures can be decoded at 1/2, 1/4 or 1/8 of their size when
// the caller only needs a smaller picture, and a picture that would still be
// larger than MaxPixels after that is refused instead of filling the memory.
#include <QImage>

#include <cstddef>
#include <string>

class TJpegImage {
public:
    // Pictures whose decoded size exceeds this many pixels are refused.
    static constexpr long long MaxPixels = 40LL * 1000 * 1000;
    // libjpeg's own working memory (coefficient buffers of progressive files)
    // is limited to this many bytes; beyond it the decode fails.
    static constexpr long MaxDecoderMemory = 256L * 1024 * 1024;
    // Progressive files with more scans than this are refused (a crafted file
    // can hold thousands of tiny scans, each one a pass over the picture).
    static constexpr int MaxScans = 500;

    // Decodes the file. With fitWidth and fitHeight above 0 the picture is
    // decoded at the smallest of 1/8, 1/4, 1/2 and full size that is still at
    // least fitWidth wide and fitHeight high (or at full size when even that
    // is smaller), so it can be stretched over such an area without loss.
    // Returns true when a picture was decoded; otherwise the object is empty.
    bool LoadFromFile(const std::string &fileName, int fitWidth = 0, int fitHeight = 0);
    // The same for a JPEG held in memory.
    bool LoadFromMemory(const unsigned char *data, std::size_t size, int fitWidth = 0,
                        int fitHeight = 0);

    // Forgets the picture and the error.
    void Clear();

    bool Empty() const { return picture_.isNull(); }
    // Size of the decoded picture (0 when empty).
    int Width() const { return picture_.width(); }
    int Height() const { return picture_.height(); }
    // Size the file's header gives (0 when the header could not be read).
    int SourceWidth() const { return sourceWidth_; }
    int SourceHeight() const { return sourceHeight_; }
    // The denominator of the scale used: 1, 2, 4 or 8.
    int ScaleDenominator() const { return scale_; }
    // The decoded picture, Format_RGB32; null when empty.
    const QImage &Picture() const { return picture_; }
    // Why the last load gave no picture; empty after a successful load.
    const std::string &Error() const { return error_; }
    // The last load failed because the file could not be opened (missing,
    // unreadable, or not a regular file).
    bool OpenFailed() const { return openFailed_; }

    // The scale denominator (1, 2, 4 or 8) chosen for a picture of the given
    // size to cover fitWidth x fitHeight; 1 when either fit value is 0 or less.
    static int ChooseScale(int width, int height, int fitWidth, int fitHeight);

private:
    struct Source;
    bool Decode(const Source &src, int fitWidth, int fitHeight);

    QImage picture_;
    std::string error_;
    int sourceWidth_ = 0;
    int sourceHeight_ = 0;
    int scale_ = 1;
    bool openFailed_ = false;
};
