#pragma once
// The fuzz targets hand their input to the storage classes as a real file:
// one private folder per process, one file name per target.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

// Made on first use, removed when the process ends.
struct FuzzFolderHolder {
    FuzzFolderHolder()
    {
        const char *tmp = std::getenv("TMPDIR");
        std::string tmpl = std::string(tmp && *tmp ? tmp : "/tmp") + "/lotora-fuzz-XXXXXX";
        if (::mkdtemp(tmpl.data()) == nullptr)
            std::abort();
        Path = tmpl + "/";
    }
    ~FuzzFolderHolder()
    {
        std::error_code ec;
        std::filesystem::remove_all(Path, ec);
    }
    std::string Path;
};

inline const std::string &FuzzFolder()
{
    static const FuzzFolderHolder folder;
    return folder.Path;
}

// Every input starts in an empty folder: what an earlier input left there (a
// kept copy of a damaged file, a copy, a temporary) must not change how this
// one is handled.
inline std::string WriteFuzzFile(const std::string &name, const std::uint8_t *data, size_t size)
{
    std::error_code ec;
    for (const auto &entry : std::filesystem::directory_iterator(FuzzFolder(), ec))
        std::filesystem::remove_all(entry.path(), ec);
    const std::string path = FuzzFolder() + name;
    FILE *f = std::fopen(path.c_str(), "wb");
    if (f == nullptr)
        std::abort();
    if (size > 0 && std::fwrite(data, 1, size, f) != size)
        std::abort();
    std::fclose(f);
    return path;
}
