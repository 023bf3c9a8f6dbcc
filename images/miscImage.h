#pragma once
// Small picture helpers: the background-picture folder scan and the loaders
// the ball pictures use.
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
};
