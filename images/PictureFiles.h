#pragma once
// Small picture helpers: the background-picture folder scan and the loaders
// the ball pictures use, all on QImage.
#include <QImage>

#include <string>
#include <vector>

// What a folder scan left out, for callers that want to tell the user.
struct TJpegScanReport {
    // Symbolic links to folders: not followed (a link back up the tree
    // would make the scan endless).
    std::vector<std::string> LinkedFolders;
    // Folders that could not be opened or were reached a second time.
    std::vector<std::string> UnreadableFolders;
};

class TMiscImageLib {
public:
    // The full paths of all picture files in folder and, depth first, in all
    // its subfolders, in the order the file system lists them (not sorted).
    // A file is a picture when the text after the first "." of its name is
    // "JPG" in any mix of case: beach.jpg and BEACH.JPG count, beach.jpeg
    // and beach.old.jpg do not. An empty or missing folder gives an empty
    // list; so does an empty folder text (it would otherwise mean the root
    // of the file system).
    static std::vector<std::string> ListJpegFiles(const std::string &folder,
                                                  TJpegScanReport *report = nullptr);
    // The naming rule above, for one file name without its folder.
    static bool IsPictureFileName(const std::string &name);

    // Decodes a JPEG file into a picture of its size (Format_RGB32). With
    // fitWidth and fitHeight above 0 a large picture is decoded at a smaller
    // scale that still covers that area (see TJpegImage). A file that cannot
    // be opened or decoded gives a null picture, and error (when given) says
    // why.
    static QImage LoadJpeg(const std::string &fileName, int fitWidth = 0, int fitHeight = 0,
                           std::string *error = nullptr);
    // A BMP file's picture; when the file cannot be opened, a 50 x 50
    // placeholder instead: a white square outlined in black with a thick red
    // cross. A file that is no BMP gives a null picture, and error says so.
    static QImage LoadBitmapOrPlaceholder(const std::string &fileName, std::string *error = nullptr);
    // The placeholder picture described above.
    static QImage Placeholder();
    // Bits per pixel of the desktop's display.
    static int ScreenColourDepth();
};
