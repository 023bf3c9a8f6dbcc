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
// A UTF-8 byte-order mark at the start of the file is skipped.
// After a malformed line the object answers from what was read before it,
// never reads the file again and never writes it back, unless a copy of the
// damaged file was kept first (KeepDamagedCopy). A line quoted in a message
// is cut to 200 characters followed by "...".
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
// Temporary files of earlier saves that were killed before their rename
// (named <file>.tmp<pid>-<n>, of a process that no longer runs) are removed
// by the next save of the file.
//
// Save failures. The core has no windows, so a failed save is reported
// through a process-wide handler that the application installs
// (SetSaveFailureHandler): it is called with SaveFailureText for the cause
// (read only, disk full, missing folder, input/output error, damaged file; the path in "#" marks, ready
// for Translate), UpdateFile returns false and Modified stays set.
// Without a handler, UpdateFile raises EIniSaveError with that text.
// A failure is reported once per object: the destructor calls UpdateFile
// only if no failure was reported before, and must not throw: an error
// raised there (no handler installed, or a handler that throws) is written
// to stderr. Callers that need to see a failure call UpdateFile themselves
// before releasing the object.
#include "core/storage/inisection.h"
#include "core/storage/textconv.h"

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

// A malformed line, or a key or value the file cannot hold. Line is the
// number (from 1) of the malformed line in the file, 0 for a refused write.
class EBadIniData : public std::runtime_error {
public:
    explicit EBadIniData(const std::string &message, int line = 0) : std::runtime_error(message), Line(line) {}
    int Line;
};

// What made a save fail.
// Damaged: the file has a malformed line and was never copied aside, so a
// save would drop every line after it; DamagedNotCopied: a copy was tried
// and could not be made.
enum class TIniSaveFailure { None, ReadOnly, Full, NoFolder, IoError, Damaged, DamagedNotCopied };

class EIniSaveError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// "<path>.damaged-<yyyymmdd>" (today, local time): the name a damaged file
// is kept under beside itself, before "-2", "-3"... are added.
std::string DamagedCopyBaseName(const std::string &path);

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

    // The text of a save failure for the file at path: the source text of
    // the message, with the path as its variable part in "#" marks.
    static std::string SaveFailureText(TIniSaveFailure cause, const std::string &path);

    // The file could not be read to its end (a malformed line): the message,
    // with the line cut to a readable length, and the line's number; "" and
    // 0 when the file was read whole (reads the file first if needed).
    std::string LoadError();
    int LoadErrorLine();
    // Keeps a byte-for-byte copy of the file (a damaged one, or one holding a
    // value that is not understood) beside it, named
    // <file>.damaged-<yyyymmdd> (with "-2", "-3"... when a copy of other
    // content already has that name; an existing copy of the same content is
    // used again). Afterwards the object may write the file again, holding
    // what it could read. Returns the copy's path, "" when the file is not
    // there or no copy could be made (a file with a malformed line is then
    // never replaced).
    std::string KeepDamagedCopy();
    // The number of the line that gives key its value in section, 0 when
    // not found (reads the file again; for messages about a bad value).
    int LineOf(std::string_view section, std::string_view key) const;

    // The file as it is now, loaded, for reading only: a write to it raises
    // std::logic_error and it is never saved. The object is kept (one file
    // at a time) and handed out again while the file's bytes stay exactly
    // the same, so a file read several times in a row (the settings at
    // start-up) is parsed once; any change to the file, even one that keeps
    // its size and time, gives a fresh object. A damaged file answers as a
    // new object would.
    static std::shared_ptr<Tinifile> Snapshot(const std::string &fileName);
    // How many times a file's text has been parsed in this process (for the
    // tests and the benchmarks).
    static long ParseCount();

    // Forgets every change since the last save: nothing is written for them.
    void Discard() { modified_ = false; }

    const std::string &FileName() const { return fileName_; }
    bool Loaded() const { return loaded_; }
    bool Modified() const { return modified_; }
    bool Loading() const { return loading_; }

    // Installs the process-wide save failure handler; an empty function
    // restores the default (UpdateFile raises EIniSaveError).
    static void SetSaveFailureHandler(SaveFailureHandler handler);

private:
    static std::string PathFor(const std::string &fileName);
    void EnsureLoaded();
    // Loads from what reading the file gave: absent, unreadable or text.
    void LoadFrom(bool exists, bool unreadable, const std::string &text);
    void ParseText(const std::string &text);
    TIniFileSection *SectionForWrite(std::string_view name);
    void StoreValue(TIniFileSection *section, std::string_view key, std::string_view value);
    TIniSaveFailure WriteWholeFile();
    void RemoveStaleTemporaries(const std::string &target) const;

    std::string fileName_;
    bool loaded_ = false;
    bool modified_ = false;
    bool loading_ = false;
    bool parsing_ = false;
    // The file existed but could not be read: saving must not replace it.
    bool unreadable_ = false;
    // A failed save was reported: the destructor does not try again.
    bool saveFailureReported_ = false;
    bool damagedCopyTried_ = false;
    // A shared read-only snapshot.
    bool snapshot_ = false;
    std::string loadError_;
    int loadErrorLine_ = 0;
};
