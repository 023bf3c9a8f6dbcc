#pragma once
// A private program folder for the window tests: the data files the windows
// read (language, colours, ball pictures) are copied from the real program
// folder into dir, which becomes the program folder. Returns its path with
// a trailing "/"; the caller sets the override back to "" when done.
#include "core/platform/ProgramFolder.h"

#include <QFile>
#include <QTemporaryDir>

#include <string>

inline std::string UseProgramFolderCopy(const QTemporaryDir &dir)
{
    const std::string real = ProgramFolder();
    const std::string folder = dir.path().toStdString() + "/";
    for (const char *name : {"Lang.ini", "lottColours.ini", "gray.jpg", "flash.bmp", "black.bmp"})
        QFile::copy(QString::fromStdString(real + name), QString::fromStdString(folder + name));
    SetProgramFolderOverride(folder);
    return folder;
}
