#pragma once
// THelpIndex: the help index "help.ini" (window-free). It names the page for
// a help context number:
//
//   [info]
//   location=<folder ending in "/", optional>   the pages and the real index
//   contents=<page>                             default "index.htm"
//   [<help section>]
//   <context number>=<page>
//   [info <language>] and [<help section> <language>]
//   the same for the pages in a language; used when the page is there
//
// The file is read on the first request; when it names a location, the index
// in that folder is read instead and kept for later requests. A damaged index
// answers from the lines before its first bad one.
#include <memory>
#include <string>

class Tinifile;

class THelpIndex {
public:
    // A bare name is looked for in the data folder.
    explicit THelpIndex(std::string fileName = "help.ini");
    ~THelpIndex();
    THelpIndex(const THelpIndex &) = delete;
    THelpIndex &operator=(const THelpIndex &) = delete;

    // The page to open, location included: the page of the context in the
    // section when context is true and the index has one, else the contents
    // page; in each case the page in language first, when the index names
    // one and it exists.
    std::string Target(const std::string &section, bool context, int data,
                       const std::string &language = "");
    // The folder of the pages ("" until the first request, or none given).
    const std::string &Location() const { return location_; }

private:
    std::string Read(const std::string &section, const std::string &key, const std::string &def);
    // The page the index gives for key in section when that page exists;
    // "" otherwise.
    std::string LocalPage(const std::string &section, const std::string &key);

    std::string fileName_;
    std::string location_;
    std::unique_ptr<Tinifile> index_;
};
