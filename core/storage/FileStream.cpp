/*
 * Writes text to a POSIX file descriptor through an in-memory buffer that is handed to the system
 * once it reaches FlushAt bytes, or on Flush, Sync or Close. The writer owns its descriptor,
 * whether it opened the path itself or was given one, and the destructor closes it. Failed writes
 * and closes become exceptions that carry errno.
 */
#include "core/storage/FileStream.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {
// 1 << 16 is 65536 bytes, so many small WriteLine calls share one write call.
constexpr size_t FlushAt = 1 << 16;
}

TTextFileWriter::TTextFileWriter(const std::string &path) : path_(path)
{
    // An existing file is emptied; the 0666 mode is reduced by the process umask.
    fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd_ < 0)
        throw EFileCreateError("cannot create file \"" + path + "\": " + std::strerror(errno));
}

// From here on the writer owns fd: the destructor or Close closes it.
TTextFileWriter::TTextFileWriter(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}

TTextFileWriter::~TTextFileWriter()
{
    if (fd_ >= 0)
        ::close(fd_);
}

void TTextFileWriter::WriteText(std::string_view text)
{
    if (fd_ < 0)
        throw EFileWriteError("write to closed file \"" + path_ + "\"");
    buffer_.append(text);
    if (buffer_.size() >= FlushAt)
        Flush();
}

void TTextFileWriter::WriteLine(std::string_view text)
{
    WriteText(text);
    WriteText("\r\n");
}

void TTextFileWriter::Flush()
{
    size_t done = 0;
    // write may take fewer bytes than asked, so the loop goes on until the whole buffer is out; a
    // call interrupted by a signal (EINTR) is simply retried.
    while (done < buffer_.size()) {
        const ssize_t n = ::write(fd_, buffer_.data() + done, buffer_.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            const int err = errno;
            // The bytes already written are dropped from the buffer, so a later Flush sends only
            // the rest and never repeats them.
            buffer_.erase(0, done);
            throw EFileWriteError("cannot write file \"" + path_ + "\": " + std::strerror(err), err);
        }
        done += size_t(n);
    }
    buffer_.clear();
}

void TTextFileWriter::Sync()
{
    Flush();
    if (::fsync(fd_) != 0) {
        const int err = errno;
        throw EFileWriteError("cannot write file \"" + path_ + "\": " + std::strerror(err), err);
    }
}

void TTextFileWriter::Close()
{
    if (fd_ < 0)
        return;
    Flush();
    // fd_ is cleared before close, so a failing close is reported once and the destructor does not
    // close the descriptor a second time.
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) {
        const int err = errno;
        throw EFileWriteError("cannot write file \"" + path_ + "\": " + std::strerror(err), err);
    }
}
