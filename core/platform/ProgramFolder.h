#pragma once
// Where the running program lives, where its read-only data lies and where
// the files it writes go.
//
// Two layouts:
//   beside the program  a build folder or a portable copy: the data files lie
//                       in the program's folder. The files the program writes
//                       (settings, history, its language file) go there too
//                       when the folder is writable, else to the user's
//                       configuration folder.
//   installed           the program in <prefix>/bin and its data in
//                       <prefix>/share/lotora: the files it writes always go
//                       to the user's configuration folder (even root must
//                       not fill /usr/bin with settings).
// The user's configuration folder is $XDG_CONFIG_HOME/lotora/ (an absolute
// $XDG_CONFIG_HOME only), else $HOME/.config/lotora/.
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
// The language file the program reads and writes. Beside the program it is
// the shipped file itself; otherwise the user's copy in the configuration
// folder, made from the shipped file when there is none yet.
std::string UserLanguageFilePath(const std::string &name = "Lang.ini");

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
