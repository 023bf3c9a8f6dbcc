#pragma once
// A private program folder for the window tests: the data files the windows
// read (language, colours, ball pictures) are copied from the real program
// folder into dir, which becomes the program folder. Returns its path with
// a trailing "/"; the caller sets the override back to "" when done.
#include "tools/private_folder.h"

#include <QTemporaryDir>

#include <string>

inline std::string UseProgramFolderCopy(const QTemporaryDir &dir) { return CopyToPrivateProgramFolder(dir); }
