#pragma once
// Tinifile: the program's INI file. The whole file is held in memory as a
// two-level text hash (sections, then keys). The file is read on the first
// read or write, and written back, sorted, when the object is released (or
// earlier by UpdateFile) if anything was changed.
//
// Names: a file name containing "/" is used as the path unchanged; any other
// name is placed in the folder the program writes to (WritableFilePath: the
// program's folder, or the user's configuration folder).
//
// Reading: lines end at LF; every CR is dropped. Each line is trimmed of
// leading and trailing blanks and control characters, then
//   ""                      ignored
//   ";..." "/..." "!..."    comment, ignored (and lost on the next write)
//   "[name]"                section header; the name is everything between
//                           the brackets, unchanged. A header whose last
//                           character is not "]" raises EBadIniData
//                           "bad section identifier: <line>".
//   "key=value"             key line: key before the first "=", value after
//                           it, neither trimmed again. A line without "="
//                           raises EBadIniData "bad key value: <line>".
// Key lines before any header belong to the section with the empty name.
// After a malformed line the object answers from what was read before it,
// never reads the file again and never writes it back.
// Section names and keys are case-sensitive.
//
// Values: everything is text; an empty value reads as absent. Integers are
// decimal, Booleans "1"/"0" (anything else reads as the default), reals the
// shortest text of up to 15 digits with "." (read with "." or ","; a text
// that is not a number raises EConvertError from ReadFloat).
//
// Writing: sections in case-insensitive order of their names, each as
// "[name]", its "key=value" lines in case-insensitive key order and an empty
// line; every line ends in CR LF. Names equal but for case are both written,
// in byte order. Nothing is escaped: a key that begins with ";", "/", "!" or
// "[" or contains "=", or a line break in a section name, key or value,
// would not read back and could make the file unreadable, so WriteString
// refuses it with EBadIniData "bad key value: <key>=<value>" and stores
// nothing.
//
// Saving is safe against crashes and full disks: the whole text goes to a
// temporary file in the same folder, which is flushed to disk and then
// renamed over the old file; on any failure the old file stays as it was.
// A file that exists but has no write permission, or that could not be read
// when it was loaded, is never replaced.
//
// Save failures. The core has no windows, so a failed save is reported
// through a process-wide handler that the application installs
// (SetSaveFailureHandler): it is called with the message
// "fatal error: read only ini file " + path (the application shows it and
// asks to terminate), UpdateFile returns false and Modified stays set.
// Without a handler, UpdateFile raises EIniSaveError with that message.
// The destructor calls UpdateFile but must not throw: an error raised there
// (no handler installed, or a handler that throws) is written to stderr.
// Callers that need to see a failure call UpdateFile themselves before
// releasing the object.
#include "storage/inisection.h"
#include "storage/textconv.h"

#include <functional>
#include <stdexcept>
#include <string>

class EBadIniData : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class EIniSaveError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Tinifile : public TStringHash {
public:
    using SaveFailureHandler = std::function<void(const std::string &message)>;

    explicit Tinifile(const std::string &fileName);
    ~Tinifile() override;
    Tinifile(const Tinifile &) = delete;
    Tinifile &operator=(const Tinifile &) = delete;

    std::string ReadString(std::string_view section, std::string_view key, const std::string &def);
    int ReadInteger(std::string_view section, std::string_view key, int def);
    bool ReadBool(std::string_view section, std::string_view key, bool def);
    double ReadFloat(std::string_view section, std::string_view key, double def);

    void WriteString(std::string_view section, std::string_view key, std::string_view value);
    void WriteInteger(std::string_view section, std::string_view key, int value);
    void WriteBool(std::string_view section, std::string_view key, bool value);
    void WriteFloat(std::string_view section, std::string_view key, double value);

    // The section names, sorted (reads the file first if needed).
    std::vector<std::string> Keys();
    // The section, or null when the file has none of that name.
    TIniFileSection *GetSection(std::string_view name);
    // The key of the section whose value is exactly value, or "".
    std::string FindKeyByValue(std::string_view section, std::string_view value);

    // Writes the file now if anything changed since the last save. True when
    // nothing needed writing or the file was written; false when a save
    // failed and the handler was told (see above).
    bool UpdateFile();

    const std::string &FileName() const { return FFileName; }
    bool Loaded() const { return FLoaded; }
    bool Modified() const { return FModified; }
    bool Loading() const { return FLoading; }

    // Installs the process-wide save failure handler; an empty function
    // restores the default (UpdateFile raises EIniSaveError).
    static void SetSaveFailureHandler(SaveFailureHandler handler);

private:
    void EnsureLoaded();
    void ParseText(const std::string &text);
    TIniFileSection *SectionForWrite(std::string_view name);
    void StoreValue(TIniFileSection *section, std::string_view key, std::string_view value);
    bool WriteWholeFile();

    std::string FFileName;
    bool FLoaded = false;
    bool FModified = false;
    bool FLoading = false;
    // The file existed but could not be read: saving must not replace it.
    bool FUnreadable = false;
};
