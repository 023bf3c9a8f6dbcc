#pragma once
// What the screenshot tools share: the start (offscreen unless a platform was
// chosen, the output folder from the first argument, no message box that
// waits) and waiting on the running timers.
#include "platform/Dialogs.h"
#include "core/platform/ProgramFolder.h"
#include "tools/private_folder.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <functional>
#include <string>

// Call before the QApplication is made.
inline void ShotsPlatform()
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

// The output folder (the first argument, else "."), made if missing; empty
// when it cannot be made. Message boxes answer at once from here on.
inline QString ShotsFolder()
{
    const QStringList args = QApplication::arguments();
    const QString dir = args.size() > 1 ? args.at(1) : QStringLiteral(".");
    if (!QDir().mkpath(dir)) {
        std::fprintf(stderr, "cannot make %s\n", qPrintable(dir));
        return {};
    }
    SetDialogHook([](const TDialogRequest &) { return false; });
    return dir;
}

// Copies the shipped data files into tmp and makes it the program's folder,
// so the settings beside the program are neither read nor changed; returns
// the folder with its final "/".
inline std::string ShotsProgramFolder(const QTemporaryDir &tmp) { return CopyToPrivateProgramFolder(tmp); }

// Lets the timers run for ms milliseconds.
inline void Wait(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Lets the timers run until done() or the time is up; false when it was up.
inline bool RunUntil(const std::function<bool()> &done, int ms = 60000)
{
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > ms)
            return false;
        Wait(2);
    }
    return true;
}
