#pragma once
// What the screenshot tools share: waiting on the event loop, and a private
// program folder holding copies of the shipped data files, so the program
// runs on a settings file of its own and no box ever waits for an answer.
#include "core/platform/ProgramFolder.h"
#include "tools/ShotsKit.h"
#include "tools/private_folder.h"
#include "display/RenderedBalls.h"
#include "platform/Dialogs.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>
#include <memory>
#include <string>

// The private program folder, for the lifetime of the object.
class TShotFolder {
public:
    TShotFolder()
    {
        SetDialogHook([](const TDialogRequest &) { return false; });
        Path = UsePrivateProgramFolder(Tmp);
    }
    ~TShotFolder() { SetProgramFolderOverride(""); }
    TShotFolder(const TShotFolder &) = delete;
    TShotFolder &operator=(const TShotFolder &) = delete;

    QTemporaryDir Tmp;
    std::string Path; // with a trailing "/"
};

// One run of a screenshot tool: the application (offscreen unless a platform
// was chosen), the output folder from the first argument ("." without; Made
// is false when it cannot be made), the private program folder and the ball
// pictures.
class TShotRun {
public:
    TShotRun(int &argc, char **argv)
    {
        if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        App = std::make_unique<QApplication>(argc, argv);
        Dir = Arg(1, QStringLiteral("."));
        Made = QDir().mkpath(Dir);
        if (!Made)
            return;
        Folder = std::make_unique<TShotFolder>(); // makes the ball pictures too
    }
    ~TShotRun()
    {
        if (Folder)
            FreeBallGlobals();
    }
    TShotRun(const TShotRun &) = delete;
    TShotRun &operator=(const TShotRun &) = delete;

    // Argument i (from 1), or def when it is not given.
    QString Arg(int i, const QString &def) const
    {
        const QStringList args = QApplication::arguments();
        return args.size() > i ? args.at(i) : def;
    }

    std::unique_ptr<QApplication> App;
    std::unique_ptr<TShotFolder> Folder;
    QString Dir;
    bool Made = false;
};
