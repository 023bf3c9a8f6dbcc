#pragma once
// The tools that run the real windows do so on copies of the shipped data
// files in a private folder, so nothing they save touches the build folder's
// settings.
#include "core/platform/ProgramFolder.h"
#include "display/RenderedBalls.h"

#include <QFile>
#include <QTemporaryDir>

#include <string>

// Copies the data files the windows read into tmp and makes it the
// program's folder; returns the folder (ending in "/").
// SetProgramFolderOverride("") ends it.
inline std::string CopyToPrivateProgramFolder(const QTemporaryDir &tmp)
{
    const std::string real = ProgramFolder();
    const std::string folder = tmp.path().toStdString() + "/";
    for (const char *name : {"Lang.ini", "lottColours.ini", "gray.jpg", "flash.bmp", "black.bmp"})
        QFile::copy(QString::fromStdString(real + name), QString::fromStdString(folder + name));
    SetProgramFolderOverride(folder);
    return folder;
}

// The same, and the ball pictures created.
inline std::string UsePrivateProgramFolder(const QTemporaryDir &tmp)
{
    const std::string folder = CopyToPrivateProgramFolder(tmp);
    CreateBallGlobals();
    return folder;
}
