#pragma once
// TTextFileWriter: a file written as text. Created on a path in create mode
// (an existing file is truncated) or on a file descriptor already open for
// writing. Output is buffered; Flush, Sync and Close report failures as
// EFileWriteError, and the constructor reports a file that cannot be created
// as EFileCreateError. The destructor closes without reporting.
#include <stdexcept>
#include <string>
#include <string_view>

class EFileCreateError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Error: the system's error number (errno) of the failing call, 0 if none.
class EFileWriteError : public std::runtime_error {
public:
    explicit EFileWriteError(const std::string &message, int error = 0) : std::runtime_error(message), Error(error) {}
    int Error;
};

class TTextFileWriter {
public:
    explicit TTextFileWriter(const std::string &path);
    TTextFileWriter(int fd, std::string path);
    ~TTextFileWriter();
    TTextFileWriter(const TTextFileWriter &) = delete;
    TTextFileWriter &operator=(const TTextFileWriter &) = delete;

    // The bytes of text, no terminator.
    void WriteText(std::string_view text);
    // text followed by CR LF.
    void WriteLine(std::string_view text);
    // Hands the buffered bytes to the system.
    void Flush();
    // Flush, then makes the system put the bytes on the disk.
    void Sync();
    // Flush and close; the stream takes no more writes.
    void Close();

private:
    int fd_ = -1;
    std::string path_;
    std::string buffer_;
};
