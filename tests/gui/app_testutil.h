#pragma once
// A private program folder for the window tests: the data files the windows
// read (language, colours, ball pictures) are copied from the real program
// folder into dir, which becomes the program folder. Returns its path with
// a trailing "/"; the caller sets the override back to "" when done.
#include "tools/private_folder.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <string>

inline std::string UseProgramFolderCopy(const QTemporaryDir &dir) { return CopyToPrivateProgramFolder(dir); }

// Lets the timers run until done() or the time is up; false when it was up.
inline bool RunUntil(const std::function<bool()> &done, int ms = 60000)
{
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > ms)
            return false;
        QTest::qWait(2);
    }
    return true;
}
