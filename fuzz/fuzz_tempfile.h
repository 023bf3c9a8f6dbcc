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

inline std::string WriteFuzzFile(const std::string &name, const std::uint8_t *data, size_t size)
{
    const std::string path = FuzzFolder() + name;
    FILE *f = std::fopen(path.c_str(), "wb");
    if (f == nullptr)
        std::abort();
    if (size > 0 && std::fwrite(data, 1, size, f) != size)
        std::abort();
    std::fclose(f);
    return path;
}
