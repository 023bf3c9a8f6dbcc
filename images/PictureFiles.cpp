/*
 * Collects JPEG file names from a folder tree and loads pictures for display. A recursive scan
 * walks folders with the POSIX directory calls and remembers each folder by device and inode, so
 * none is read twice. Folders it cannot read, and links to folders, which it does not follow, go
 * to an optional report. The loaders return a picture, a null image with an error text, or a drawn
 * placeholder.
 */
#include "images/PictureFiles.h"

#include "images/jpegimage.h"

#include <QFile>
#include <QGuiApplication>
#include <QImageReader>
#include <QPainter>
#include <QScreen>

#include <dirent.h>
#include <sys/stat.h>

#include <memory>
#include <set>
#include <utility>

bool TMiscImageLib::IsPictureFileName(const std::string &name)
{
    // Only the text after the first dot is checked, and it must be exactly three letters: "a.JpG"
    // passes, "a.jpeg" fails, and "a.b.jpg" fails because "b.jpg" is five characters.
    const auto dot = name.find('.');
    if (dot == std::string::npos || name.size() - dot - 1 != 3)
        return false;
    auto up = [](char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; };
    return up(name[dot + 1]) == 'J' && up(name[dot + 2]) == 'P' && up(name[dot + 3]) == 'G';
}

namespace {

struct TScan {
    std::vector<std::string> files;
    TJpegScanReport *report;
    // Folders already scanned, by device and inode: a bind mount of a parent
    // folder would otherwise lead round in a circle just like a link.
    std::set<std::pair<dev_t, ino_t>> seen;

    void Unreadable(const std::string &folder)
    {
        if (report)
            report->UnreadableFolders.push_back(folder);
    }

    // dir ends in "/".
    void Folder(const std::string &dir)
    {
        struct stat st {};
        // stat follows links, so a start folder given as a link is read; a path that is not a
        // folder is reported as unreadable.
        if (::stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
            Unreadable(dir);
            return;
        }
        // A folder seen before is reported as unreadable and skipped, which ends any cycle.
        if (!seen.insert({st.st_dev, st.st_ino}).second) {
            Unreadable(dir);
            return;
        }
        std::unique_ptr<DIR, int (*)(DIR *)> d(::opendir(dir.c_str()), ::closedir);
        if (!d) {
            Unreadable(dir);
            return;
        }
        while (dirent *e = ::readdir(d.get())) {
            const std::string name = e->d_name;
            if (name == "." || name == "..")
                continue;
            unsigned char type = e->d_type;
            // Some file systems give no entry type; lstat rather than stat keeps a link
            // recognisable as a link.
            if (type == DT_UNKNOWN) {
                struct stat ls {};
                if (::lstat((dir + name).c_str(), &ls) != 0)
                    continue;
                type = S_ISDIR(ls.st_mode) ? DT_DIR : S_ISLNK(ls.st_mode) ? DT_LNK : DT_REG;
            }
            if (type == DT_DIR) {
                Folder(dir + name + "/");
            } else if (type == DT_LNK) {
                struct stat ts {};
                // Links to folders are reported but never entered; any other link, one whose
                // target cannot be reached included, is taken when its name looks like a JPEG.
                if (::stat((dir + name).c_str(), &ts) == 0 && S_ISDIR(ts.st_mode)) {
                    if (report)
                        report->LinkedFolders.push_back(dir + name);
                } else if (TMiscImageLib::IsPictureFileName(name)) {
                    files.push_back(dir + name);
                }
            } else if (TMiscImageLib::IsPictureFileName(name)) {
                files.push_back(dir + name);
            }
        }
    }
};

} // namespace

std::vector<std::string> TMiscImageLib::ListJpegFiles(const std::string &folder,
                                                      TJpegScanReport *report)
{
    TScan scan {{}, report, {}};
    // An empty folder name gives no files and leaves the report untouched.
    if (folder.empty())
        return {};
    std::string dir = folder;
    if (dir.back() != '/')
        dir += '/';
    scan.Folder(dir);
    // Files come in directory reading order, not sorted.
    return std::move(scan.files);
}

QImage TMiscImageLib::LoadJpeg(const std::string &fileName, int fitWidth, int fitHeight, std::string *error)
{
    TJpegImage jpeg;
    if (jpeg.LoadFromFile(fileName, fitWidth, fitHeight))
        return jpeg.Picture();
    if (error)
        *error = jpeg.OpenFailed() ? "Cannot open file \"" + fileName + "\"" : "JPEG error: " + jpeg.Error();
    return QImage();
}

QImage TMiscImageLib::Placeholder()
{
    QImage image(50, 50, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    // The outline covers columns and rows 1 to 49, the white inside.
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::white);
    p.drawRect(1, 1, 48, 48);
    p.setPen(QPen(Qt::red, 4));
    p.drawLine(1, 1, 50, 50);
    p.drawLine(1, 50, 50, 1);
    return image;
}

QImage TMiscImageLib::LoadBitmapOrPlaceholder(const std::string &fileName, std::string *error)
{
    const QString name = QString::fromStdString(fileName);
    QFile file(name);
    // A file that cannot be opened gives the placeholder with no error text, while one that opens
    // but is not a readable bitmap gives a null image and, when asked, an error.
    if (!file.open(QIODevice::ReadOnly))
        return Placeholder();
    QImageReader reader(&file, "BMP");
    QImage image = reader.read();
    if (image.isNull() && error)
        *error = "Bitmap image is not valid: " + fileName;
    return image.isNull() ? QImage() : image.convertToFormat(QImage::Format_RGB32);
}

int TMiscImageLib::ScreenColourDepth()
{
    if (QGuiApplication::instance())
        if (const QScreen *screen = QGuiApplication::primaryScreen())
            return screen->depth();
    // 24 bits is assumed when there is no application or no primary screen.
    return 24;
}
