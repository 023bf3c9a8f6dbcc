#include "core/storage/FileStream.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {
constexpr size_t FlushAt = 1 << 16;
}

TFilestream2::TFilestream2(const std::string &path) : FPath(path)
{
    FFd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (FFd < 0)
        throw EFileCreateError("cannot create file \"" + path + "\": " + std::strerror(errno));
}

TFilestream2::TFilestream2(int fd, std::string path) : FFd(fd), FPath(std::move(path)) {}

TFilestream2::~TFilestream2()
{
    if (FFd >= 0)
        ::close(FFd);
}

void TFilestream2::WriteText(std::string_view text)
{
    if (FFd < 0)
        throw EFileWriteError("write to closed file \"" + FPath + "\"");
    FBuffer.append(text);
    if (FBuffer.size() >= FlushAt)
        Flush();
}

void TFilestream2::WriteLine(std::string_view text)
{
    WriteText(text);
    WriteText("\r\n");
}

void TFilestream2::Flush()
{
    size_t done = 0;
    while (done < FBuffer.size()) {
        const ssize_t n = ::write(FFd, FBuffer.data() + done, FBuffer.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            const int err = errno;
            FBuffer.erase(0, done);
            throw EFileWriteError("cannot write file \"" + FPath + "\": " + std::strerror(err), err);
        }
        done += size_t(n);
    }
    FBuffer.clear();
}

void TFilestream2::Sync()
{
    Flush();
    if (::fsync(FFd) != 0) {
        const int err = errno;
        throw EFileWriteError("cannot write file \"" + FPath + "\": " + std::strerror(err), err);
    }
}

void TFilestream2::Close()
{
    if (FFd < 0)
        return;
    Flush();
    const int fd = FFd;
    FFd = -1;
    if (::close(fd) != 0) {
        const int err = errno;
        throw EFileWriteError("cannot write file \"" + FPath + "\": " + std::strerror(err), err);
    }
}
