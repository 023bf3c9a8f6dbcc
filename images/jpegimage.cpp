#include "images/jpegimage.h"

#include <QtEndian>

#include <string>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <memory>

#include <jpeglib.h>
#include <jerror.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Everything one decode touches lives in this block on the heap. libjpeg
// reports fatal errors by calling error_exit, which must not return; ours
// longjmps back to Decode. Nothing with a destructor is created between the
// setjmp and a possible longjmp in Decode's own frame, and the only local
// Decode uses after the jump is the pointer to this block, which never
// changes, so the jump is safe. The block's destructor releases libjpeg's
// memory and closes the file.
struct DecodeState {
    jpeg_decompress_struct cinfo {};
    jpeg_error_mgr err {};
    jpeg_progress_mgr progress {};
    std::jmp_buf jump;
    std::string message;
    bool created = false;
    std::FILE *file = nullptr;

    ~DecodeState()
    {
        if (created)
            jpeg_destroy_decompress(&cinfo);
        if (file)
            std::fclose(file);
    }
};

DecodeState *StateOf(j_common_ptr cinfo)
{
    return static_cast<DecodeState *>(cinfo->client_data);
}

// Ends the decode: back to the setjmp in Decode. The message must already be
// in the state block; nothing with a destructor may be alive in the frames
// the jump leaves, so callers set the message in a statement of its own.
[[noreturn]] void Fail(j_common_ptr cinfo)
{
    std::longjmp(StateOf(cinfo)->jump, 1);
}

[[noreturn]] void FailWithLibraryMessage(j_common_ptr cinfo)
{
    char buffer[JMSG_LENGTH_MAX] = {};
    (*cinfo->err->format_message)(cinfo, buffer);
    StateOf(cinfo)->message = buffer;
    Fail(cinfo);
}

// A fatal error: give up on this picture, never on the process.
void OnErrorExit(j_common_ptr cinfo)
{
    FailWithLibraryMessage(cinfo);
}

// Warnings (level -1) mean damaged data: a bad Huffman code, data where a
// marker should be, a file cut short inside its picture data. libjpeg would
// carry on and paint the missing part grey; the picture is refused instead.
// One warning is harmless: the file ends where libjpeg looks for the next
// marker (a missing end marker, or a progressive file cut between two of its
// scans). libjpeg then supplies the end marker itself; every pixel it shows
// was decoded from the file, so the picture is shown, as other viewers do.
// A file cut inside its picture data raises a second warning (the data ran
// out in the middle of a block), which refuses it. Trace messages (level 0
// and above) are ignored.
void OnEmitMessage(j_common_ptr cinfo, int level)
{
    if (level < 0 && cinfo->err->msg_code != JWRN_JPEG_EOF)
        FailWithLibraryMessage(cinfo);
}

// libjpeg's default prints to stderr; nothing is printed here.
void OnOutputMessage(j_common_ptr) {}

void OnProgress(j_common_ptr cinfo)
{
    if (cinfo->is_decompressor) {
        auto *d = reinterpret_cast<j_decompress_ptr>(cinfo);
        if (d->input_scan_number > TJpegImage::MaxScans) {
            StateOf(cinfo)->message = "too many scans in a progressive JPEG file";
            Fail(cinfo);
        }
    }
}

inline QRgb CmykToRgb(int c, int m, int y, int k, bool inverted)
{
    // Adobe writes CMYK (and YCCK, which libjpeg turns into CMYK) inverted:
    // 255 means no ink. Others write 0 for no ink.
    if (!inverted) {
        c = 255 - c;
        m = 255 - m;
        y = 255 - y;
        k = 255 - k;
    }
    return qRgb(c * k / 255, m * k / 255, y * k / 255);
}

} // namespace

struct TJpegImage::Source {
    const std::string *fileName = nullptr;
    const unsigned char *data = nullptr;
    std::size_t size = 0;
};

int TJpegImage::ChooseScale(int width, int height, int fitWidth, int fitHeight)
{
    if (fitWidth <= 0 || fitHeight <= 0)
        return 1;
    for (int denom : {8, 4, 2}) {
        // libjpeg rounds a scaled size up.
        long long w = (static_cast<long long>(width) + denom - 1) / denom;
        long long h = (static_cast<long long>(height) + denom - 1) / denom;
        if (w >= fitWidth && h >= fitHeight)
            return denom;
    }
    return 1;
}

void TJpegImage::Clear()
{
    picture_ = QImage();
    error_.clear();
    sourceWidth_ = 0;
    sourceHeight_ = 0;
    scale_ = 1;
    openFailed_ = false;
}

bool TJpegImage::LoadFromFile(const std::string &fileName, int fitWidth, int fitHeight)
{
    Source src;
    src.fileName = &fileName;
    return Decode(src, fitWidth, fitHeight);
}

bool TJpegImage::LoadFromMemory(const unsigned char *data, std::size_t size, int fitWidth,
                                int fitHeight)
{
    Source src;
    src.data = data;
    src.size = size;
    return Decode(src, fitWidth, fitHeight);
}

bool TJpegImage::Decode(const Source &src, int fitWidth, int fitHeight)
{
    Clear();
    auto state = std::make_unique<DecodeState>();
    DecodeState *const st = state.get();

    if (src.fileName) {
        // Only regular files: opening a named pipe that happens to carry a
        // picture's name would wait for a writer for ever.
        const int fd = ::open(src.fileName->c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        struct stat info {};
        if (fd < 0 || ::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
            if (fd >= 0)
                ::close(fd);
            openFailed_ = true;
            error_ = "unable to open " + *src.fileName;
            return false;
        }
        st->file = ::fdopen(fd, "rb");
        if (!st->file) {
            ::close(fd);
            openFailed_ = true;
            error_ = "unable to open " + *src.fileName;
            return false;
        }
    } else if (src.size > 0xFFFFFFFFul) {
        error_ = "JPEG data too large";
        return false;
    }

    st->cinfo.err = jpeg_std_error(&st->err);
    st->err.error_exit = OnErrorExit;
    st->err.emit_message = OnEmitMessage;
    st->err.output_message = OnOutputMessage;
    st->cinfo.client_data = st;

    if (setjmp(st->jump)) {
        // Back here from a libjpeg error: the state block cleans up.
        error_ = st->message.empty() ? std::string("JPEG decoding failed") : st->message;
        picture_ = QImage();
        return false;
    }

    jpeg_create_decompress(&st->cinfo);
    st->created = true;
    st->cinfo.mem->max_memory_to_use = MaxDecoderMemory;
    st->progress.progress_monitor = OnProgress;
    st->cinfo.progress = &st->progress;

    if (st->file)
        jpeg_stdio_src(&st->cinfo, st->file);
    else
        jpeg_mem_src(&st->cinfo, src.data, static_cast<unsigned long>(src.size));

    jpeg_read_header(&st->cinfo, TRUE);
    sourceWidth_ = static_cast<int>(st->cinfo.image_width);
    sourceHeight_ = static_cast<int>(st->cinfo.image_height);

    j_common_ptr common = reinterpret_cast<j_common_ptr>(&st->cinfo);
    const J_COLOR_SPACE in = st->cinfo.jpeg_color_space;
    const bool cmyk = (in == JCS_CMYK || in == JCS_YCCK);
    if (cmyk) {
        st->cinfo.out_color_space = JCS_CMYK;
    } else if (in == JCS_GRAYSCALE || in == JCS_RGB || in == JCS_YCbCr) {
        // Straight into QImage's RGB32 layout (0xAARRGGBB in native order).
        st->cinfo.out_color_space =
            (Q_BYTE_ORDER == Q_LITTLE_ENDIAN) ? JCS_EXT_BGRA : JCS_EXT_ARGB;
    } else {
        st->message = "unsupported JPEG colour space";
        Fail(common);
    }

    scale_ = ChooseScale(sourceWidth_, sourceHeight_, fitWidth, fitHeight);
    st->cinfo.scale_num = 1;
    st->cinfo.scale_denom = static_cast<unsigned>(scale_);
    if (scale_ > 1) {
        // A reduced picture is for stretching over an area: the faster
        // inverse DCT and plain chroma upsampling lose nothing visible.
        st->cinfo.dct_method = JDCT_IFAST;
        st->cinfo.do_fancy_upsampling = FALSE;
    }
    jpeg_calc_output_dimensions(&st->cinfo);

    const long long outW = st->cinfo.output_width;
    const long long outH = st->cinfo.output_height;
    if (outW <= 0 || outH <= 0) {
        st->message = "JPEG picture has no pixels";
        Fail(common);
    }
    if (outW * outH > MaxPixels || outW > 65535 || outH > 65535) {
        st->message = "JPEG picture too large: " + std::to_string(sourceWidth_) + " x " +
                      std::to_string(sourceHeight_) + " pixels";
        Fail(common);
    }

    jpeg_start_decompress(&st->cinfo);

    // Made straight in the member (no local with a destructor that a failure
    // further down would jump over); the member is cleared on failure.
    picture_ = QImage(static_cast<int>(outW), static_cast<int>(outH), QImage::Format_RGB32);
    if (picture_.isNull()) {
        st->message = "out of memory for the JPEG picture";
        Fail(common);
    }

    const bool inverted = cmyk && st->cinfo.saw_Adobe_marker;
    while (st->cinfo.output_scanline < st->cinfo.output_height) {
        // CMYK rows are 4 bytes per pixel as well: decode into the row's own
        // memory and convert in place.
        auto *line = reinterpret_cast<JSAMPLE *>(
            picture_.scanLine(static_cast<int>(st->cinfo.output_scanline)));
        JSAMPROW rows[1] = {line};
        jpeg_read_scanlines(&st->cinfo, rows, 1);
        if (cmyk) {
            auto *out = reinterpret_cast<QRgb *>(line);
            for (long long x = 0; x < outW; ++x) {
                const JSAMPLE *p = line + x * 4;
                out[x] = CmykToRgb(p[0], p[1], p[2], p[3], inverted);
            }
        }
    }

    jpeg_finish_decompress(&st->cinfo);
    return true;
}
