#pragma once
// Runs this test program again, in a child process, for one test: for what a
// process does only once (Qt's first connection to a server, its first font
// database load), each case gets a fresh process.
#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

// Runs test in program (this test program, or a copy of it) with env, in
// workDir when one is given; true when the child passed. Its merged output
// goes to *output. The child is killed after 30 s so a hang cannot stall the
// run.
inline bool RunTestChild(const char *test, const QProcessEnvironment &env, QString *output,
                         const QString &program = QCoreApplication::applicationFilePath(),
                         const QString &workDir = {})
{
    QProcess child;
    if (!workDir.isEmpty())
        child.setWorkingDirectory(workDir);
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(program, {QString("--gtest_filter=") + test, "--gtest_brief=1"});
    if (!child.waitForFinished(30000)) {
        child.kill();
        child.waitForFinished();
        *output = "child hung: " + QString::fromLocal8Bit(child.readAll());
        return false;
    }
    *output = QString::fromLocal8Bit(child.readAll());
    return child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0;
}
