// The background-picture folder scan on real folder trees.
#include "images/PictureFiles.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <dirent.h>
#include <fcntl.h>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace {

void Touch(const std::string &path)
{
    int fd = ::open(path.c_str(), O_CREAT | O_WRONLY, 0644);
    ASSERT_GE(fd, 0) << path;
    ::close(fd);
}

void MakeDir(const std::string &path)
{
    ASSERT_EQ(::mkdir(path.c_str(), 0755), 0) << path;
}

void Link(const std::string &target, const std::string &path)
{
    ASSERT_EQ(::symlink(target.c_str(), path.c_str()), 0) << path;
}

// Removes a tree whose paths may be longer than the system accepts, by
// working relative to open folders.
void RemoveTreeAt(int parent, const char *name)
{
    int fd = ::openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW);
    if (fd < 0) {
        ::unlinkat(parent, name, 0);
        return;
    }
    if (DIR *d = ::fdopendir(fd)) {
        std::vector<std::string> names;
        while (dirent *e = ::readdir(d))
            if (std::string(e->d_name) != "." && std::string(e->d_name) != "..")
                names.push_back(e->d_name);
        for (const auto &n : names)
            RemoveTreeAt(::dirfd(d), n.c_str());
        ::closedir(d);
    } else {
        ::close(fd);
    }
    ::unlinkat(parent, name, AT_REMOVEDIR);
}

// A chain of folders whose full path grows past PATH_MAX, with a picture
// at the bottom: the deepest folders cannot be opened by path.
void MakeTooDeepTree(const std::string &root, const std::string &top)
{
    int fd = ::open(root.c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(fd, 0);
    const std::string name(200, 'x');
    ASSERT_EQ(::mkdirat(fd, top.c_str(), 0755), 0);
    int cur = ::openat(fd, top.c_str(), O_RDONLY | O_DIRECTORY);
    ::close(fd);
    for (int depth = 0; depth < PATH_MAX / 200 + 2; ++depth) {
        ASSERT_EQ(::mkdirat(cur, name.c_str(), 0755), 0);
        int next = ::openat(cur, name.c_str(), O_RDONLY | O_DIRECTORY);
        ::close(cur);
        cur = next;
        ASSERT_GE(cur, 0);
    }
    int f = ::openat(cur, "hidden.jpg", O_CREAT | O_WRONLY, 0644);
    ::close(f);
    ::close(cur);
}

} // namespace

TEST(BallsJpegScan, PictureNames)
{
    struct Case {
        const char *name;
        bool picture;
    } cases[] = {
        {"beach.jpg", true},  {"BEACH.JPG", true},     {"Beach.jPg", true},   {".jpg", true},
        {"beach.jpeg", false}, {"beach.old.jpg", false}, {"beach", false},    {"beach.jp", false},
        {"beach.jpg.bak", false}, {"beach.", false},   {"", false},           {"a.jpgx", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(TMiscImageLib::IsPictureFileName(c.name), c.picture) << c.name;
}

TEST(BallsJpegScan, TreeWithLinkLoopAndUnreadableFolder)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const std::string root = tmp.path().toStdString() + "/pictures";
    MakeDir(root);
    Touch(root + "/a.jpg");
    Touch(root + "/UPPER.JPG");
    Touch(root + "/mixed.Jpg");
    Touch(root + "/c.jpeg");
    Touch(root + "/a.old.jpg");
    Touch(root + "/noext");
    Touch(root + "/.jpg");
    Link("a.jpg", root + "/linked.jpg");           // a link to a file counts
    Link("nowhere.jpg", root + "/dangling.jpg");   // so does a dangling one: loading it fails later
    MakeDir(root + "/sub");
    Touch(root + "/sub/b.JPG");
    Touch(root + "/sub/c.jpeg");
    Link("..", root + "/sub/loop");                // back to the top: must not be followed
    Link(".", root + "/sub/self.jpg");             // a link to a folder, even with a picture name
    MakeDir(root + "/sub/deeper");
    Touch(root + "/sub/deeper/d.jpg");
    MakeDir(root + "/folder.jpg");                 // a folder is scanned, never listed
    Touch(root + "/folder.jpg/e.jpg");
    MakeTooDeepTree(root, "deep");

    for (const std::string &given : {root, root + "/"}) {
        TJpegScanReport report;
        const auto files = TMiscImageLib::ListJpegFiles(given, &report);
        const std::set<std::string> expected = {
            root + "/a.jpg",   root + "/UPPER.JPG",        root + "/mixed.Jpg",
            root + "/.jpg",    root + "/linked.jpg",       root + "/dangling.jpg",
            root + "/sub/b.JPG", root + "/sub/deeper/d.jpg", root + "/folder.jpg/e.jpg",
        };
        EXPECT_EQ(std::set<std::string>(files.begin(), files.end()), expected) << given;
        EXPECT_EQ(files.size(), expected.size()) << "no file twice";

        // Depth first: everything below sub/ comes as one block.
        std::vector<size_t> inSub;
        for (size_t i = 0; i < files.size(); ++i)
            if (files[i].rfind(root + "/sub/", 0) == 0)
                inSub.push_back(i);
        ASSERT_EQ(inSub.size(), 2u);
        EXPECT_EQ(inSub[1], inSub[0] + 1);

        const std::set<std::string> links(report.LinkedFolders.begin(), report.LinkedFolders.end());
        EXPECT_EQ(links, (std::set<std::string> {root + "/sub/loop", root + "/sub/self.jpg"}));
        ASSERT_EQ(report.UnreadableFolders.size(), 1u);
        EXPECT_EQ(report.UnreadableFolders[0].rfind(root + "/deep/xxxx", 0), 0u);
        EXPECT_GT(report.UnreadableFolders[0].size(), size_t(PATH_MAX));
    }

    int fd = ::open(root.c_str(), O_RDONLY | O_DIRECTORY);
    RemoveTreeAt(fd, "deep");
    ::close(fd);
}

TEST(BallsJpegScan, MissingEmptyAndBlankFolders)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const std::string root = tmp.path().toStdString();
    MakeDir(root + "/empty");
    Touch(root + "/plain.jpg");
    EXPECT_TRUE(TMiscImageLib::ListJpegFiles(root + "/empty").empty());
    EXPECT_TRUE(TMiscImageLib::ListJpegFiles(root + "/does-not-exist").empty());
    // A file given as the folder holds no pictures.
    EXPECT_TRUE(TMiscImageLib::ListJpegFiles(root + "/plain.jpg").empty());
    // No folder chosen yet: nothing, rather than a scan of the whole disk.
    EXPECT_TRUE(TMiscImageLib::ListJpegFiles("").empty());
}
