#pragma once
// Where the running program lives, where its read-only data lies and where
// the files it writes go.
//
// Two layouts:
//   beside the program  a build folder or a portable copy: the data files lie
//                       in the program's folder. The files the program writes
//                       (settings, history, its language file) go there too
//                       when the folder is writable, else to the user's
//                       folders.
//   installed           the program in <prefix>/bin and its data in
//                       <prefix>/share/lotora: the files it writes always go
//                       to the user's folders (even root must not fill
//                       /usr/bin with settings).
// The user's folders, as the XDG base directories name them (an absolute
// value only; a relative one is ignored):
//   configuration  $XDG_CONFIG_HOME/lotora/, else $HOME/.config/lotora/:
//                  the settings and the user's own language texts;
//   data           $XDG_DATA_HOME/lotora/, else $HOME/.local/share/lotora/:
//                  the history of picks. It is data, not configuration: a
//                  record the user reads, exports and would take to a new
//                  computer, so not $XDG_STATE_HOME, which is for what may
//                  be lost (logs, window places). Earlier versions kept it
//                  in the configuration folder; it is moved over once.
#include <string>

// The folder of the running executable with a trailing "/", or "" when it
// cannot be determined.
std::string ProgramFolder();
// Tests point the program folder elsewhere; "" restores the real one.
void SetProgramFolderOverride(const std::string &folder);

// The folder of the read-only data files (sounds, pictures, colours, help
// pages, the shipped language file), with a trailing "/".
std::string DataFolder();
// The folder the program writes its files to, with a trailing "/". It is
// created (with its parents) on first use by WritableFilePath.
std::string ConfigFolder();
// A data file by its bare name.
std::string DataFilePath(const std::string &name);
// A file the program writes, by its bare name; makes the configuration
// folder when it does not exist yet.
std::string WritableFilePath(const std::string &name);
// The folder of the user's data files (the history), with a trailing "/";
// not made here.
std::string UserDataFolder();
// A user's data file by its bare name, in UserDataFolder (made on first use).
// A file of that name that an earlier version kept in the configuration
// folder is moved over first (with the damaged copies set aside beside it);
// when that move fails, the file is used where it is.
std::string UserDataFilePath(const std::string &name);

// The language files. Beside a writable program the shipped file is the
// one the program reads and writes (Shipped is then ""). Otherwise User is
// the user's file in the configuration folder, which holds only what the
// user changed or collected, and Shipped the file that came with the
// program, read for everything else.
struct TLanguageFiles {
    std::string User;
    std::string Shipped;
};
TLanguageFiles LanguageFiles(const std::string &name = "Lang.ini");

// A copy of the program in a folder it cannot write to, with a file of the
// given name beside it (its own settings, say): while the user's
// configuration folder has no such file, the one beside the program is
// copied there, so that it is read and every change goes to the user's
// copy. True when it was copied.
bool TakeOverFileBesideProgram(const std::string &name);
// The same for a given layout: copies programFolder + name to configFolder
// + name when the program is not installed, its folder is not writable and
// the user has no file of that name yet.
bool TakeOverFileFor(const std::string &programFolder, bool installed, bool writable,
                     const std::string &configFolder, const std::string &name);

// The decisions themselves, free of the file system, for tests.
// The data folder of a program folder: "<prefix>/share/lotora/" when the
// program folder is "<prefix>/bin/" and that folder exists, else the program
// folder.
std::string DataFolderFor(const std::string &programFolder, bool shareFolderExists);
// The installed layout's share folder for a program folder ("" when the
// program folder is not a "bin" folder).
std::string ShareFolderFor(const std::string &programFolder);
// The configuration folder: the program folder when the data lie beside it
// and it is writable, else the user's one from the environment values
// (null: unset); "" when neither variable gives one.
std::string ConfigFolderFor(const std::string &programFolder, bool installed, bool writable,
                            const char *xdgConfigHome, const char *home);
// The user's data folder, in the same way from $XDG_DATA_HOME and
// $HOME/.local/share.
std::string UserDataFolderFor(const std::string &programFolder, bool installed, bool writable,
                              const char *xdgDataHome, const char *home);
// Moves a file an earlier version kept at oldPath to newPath, once: nothing
// happens when there is no file at oldPath or there is already one at
// newPath (the old one is then left where it is, never written over). The
// folder of newPath is made. A move across file systems copies and then
// removes the old file. Returns the path to use: newPath, or oldPath when
// the file is still only there because the move failed.
std::string MoveEarlierFile(const std::string &oldPath, const std::string &newPath);
