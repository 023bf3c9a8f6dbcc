/*
 * Gives each test a private temporary folder that deletes itself, plus whole-file byte reads and
 * writes and a way to capture the text of a thrown exception. StorageTempDir creates the folder
 * when constructed and removes it with all its contents when destroyed.
 */
#pragma once
// Test helpers: a private temporary folder and whole-file reads and writes
// (the storage tests, and the window tests that compare settings files).
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

class StorageTempDir {
public:
    StorageTempDir()
    {
        std::string tmpl = (std::filesystem::temp_directory_path() / "lotora-storage-XXXXXX").string();
        if (::mkdtemp(tmpl.data()) == nullptr)
            throw std::runtime_error("mkdtemp failed");
        Path = tmpl + "/";
    }
    ~StorageTempDir()
    {
        std::error_code ec;
        // Owner permissions come back first so that remove_all can still delete a folder a test
        // made read-only; the error code is ignored, so cleanup never throws from the destructor.
        std::filesystem::permissions(Path, std::filesystem::perms::owner_all, ec);
        std::filesystem::remove_all(Path, ec);
    }
    std::string File(const std::string &name) const { return Path + name; }
    std::string Path;
};

inline std::string ReadFileBytes(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void WriteFileBytes(const std::string &path, const std::string &bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Returns the what() text of a std::exception that f throws, or "(nothing raised)" if f returns
// normally; exceptions of other types pass through.
inline std::string ErrorText(const std::function<void()> &f)
{
    try {
        f();
    } catch (const std::exception &e) {
        return e.what();
    }
    return "(nothing raised)";
}
