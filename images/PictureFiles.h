#pragma once
// Small picture helpers: the background-picture folder scan and the loaders
// the ball pictures use.
#include <memory>
#include <string>
#include <vector>

class TBitmap;
class TJpegImage;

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

    // Decodes a JPEG file into a new bitmap of the picture's size. Raises
    // EFOpenError when the file cannot be opened and EInvalidGraphic (with
    // the decoder's message) when it holds no picture that can be decoded.
    // With fitWidth and fitHeight above 0 a large picture is decoded at a
    // smaller scale that still covers that area (see TJpegImage).
    static std::unique_ptr<TBitmap> LoadJpegAsBitmap(const std::string &fileName,
                                                     int fitWidth = 0, int fitHeight = 0);
    // A new bitmap of the picture's size holding the decoded picture (an
    // empty bitmap for an empty picture).
    static std::unique_ptr<TBitmap> JpegToBitmap(const TJpegImage &jpeg);
    // A new bitmap loaded from a BMP file; when the file cannot be opened,
    // a 50 x 50 placeholder instead: a white square outlined in black with a
    // thick red cross. Other loading errors (a file that is no BMP) are
    // raised as EInvalidGraphic.
    static std::unique_ptr<TBitmap> LoadBitmapOrPlaceholder(const std::string &fileName);
    // The placeholder picture described above.
    static std::unique_ptr<TBitmap> PlaceholderBitmap();
    // A new bitmap of the same size with the source drawn onto it at (0, 0).
    static std::unique_ptr<TBitmap> CopyBitmap(const TBitmap &bitmap);
    // Bits per pixel of the desktop's display.
    static int ScreenColourDepth();
};
