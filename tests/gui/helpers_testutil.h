#pragma once
// Test helpers shared by the window tests of the help area: a stand-in web
// browser on PATH that records how it was started.
#include "desktop/Desktop.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QTest>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// Puts an executable "xdg-open" first on PATH for its lifetime. Each start
// appends one record to a log: the argument count on a line, then each
// argument followed by a NUL byte.
class TStandInBrowser {
public:
    explicit TStandInBrowser(const std::string &binDir) : bin_(binDir)
    {
        std::filesystem::create_directories(bin_);
        program_ = bin_ + "/xdg-open";
        log_ = bin_ + "/starts.log";
        std::ofstream(program_) << "#!/bin/sh\n"
                                   "{ echo \"$#\"; for a in \"$@\"; do printf '%s\\0' \"$a\"; done; } >> '"
                                << log_ << "'\n";
        std::filesystem::permissions(program_, std::filesystem::perms::owner_all);
        oldPath_ = qgetenv("PATH");
        qputenv("PATH", QByteArray::fromStdString(bin_) + ":" + oldPath_);
        TMisclib::ResetBrowserCommand();
    }
    ~TStandInBrowser()
    {
        qputenv("PATH", oldPath_);
        TMisclib::ResetBrowserCommand();
    }
    const std::string &Program() const { return program_; }
    void Clear()
    {
        std::filesystem::remove(log_);
    }
    // Number of starts recorded so far.
    int Starts() const { return int(Records().size()); }
    // Waits (up to 10 s, so a failure cannot hang the run) for the first
    // start and returns its arguments; empty when there was none.
    std::vector<std::string> WaitForArgs() const
    {
        QElapsedTimer t;
        t.start();
        while (Records().empty() && t.elapsed() < 10000)
            QTest::qWait(20);
        auto r = Records();
        return r.empty() ? std::vector<std::string>() : r.front();
    }

private:
    std::vector<std::vector<std::string>> Records() const
    {
        std::vector<std::vector<std::string>> records;
        QFile f(QString::fromStdString(log_));
        if (!f.open(QIODevice::ReadOnly))
            return records;
        const QByteArray all = f.readAll();
        qsizetype at = 0;
        while (at < all.size()) {
            qsizetype nl = all.indexOf('\n', at);
            if (nl < 0)
                break;
            int count = all.mid(at, nl - at).toInt();
            at = nl + 1;
            std::vector<std::string> args;
            for (int i = 0; i < count; ++i) {
                qsizetype z = all.indexOf('\0', at);
                if (z < 0)
                    return records;
                args.push_back(all.mid(at, z - at).toStdString());
                at = z + 1;
            }
            records.push_back(args);
        }
        return records;
    }
    std::string bin_, program_, log_;
    QByteArray oldPath_;
};
