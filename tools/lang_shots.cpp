// Takes pictures of the translated windows for the documentation: the three
// pages of the options dialog, the main window and the about box, in the
// default language, German and French. Each picture carries the window's
// title above its client area, so the translated title shows too.
//
//   lang_shots <folder>      (run from the build folder, offscreen is fine)
//
// The windows read the shipped "Lang.ini" (and the ball pictures and colours)
// beside the program; each language runs on a copy in a private folder.
#include "app/MainWindow.h"
#include "display/RenderedBalls.h"
#include "help/AboutBox.h"
#include "core/lang/language.h"
#include "options/options.h"
#include "platform/Dialogs.h"
#include "core/platform/ProgramFolder.h"
#include "tools/ShotsKit.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QTabWidget>
#include <QTemporaryDir>

#include <cstdio>
#include <string>

namespace {

// The client area under a title bar holding the window's title; kept to 256
// colours so that the files stay small.
QImage WithTitle(QWidget *w)
{
    const QImage client = w->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const int bar = 22;
    QImage out(client.width(), client.height() + bar, QImage::Format_RGB32);
    out.fill(QColor(0x3A, 0x5F, 0x9E));
    QPainter p(&out);
    QFont f("Liberation Sans");
    f.setPixelSize(13);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRect(8, 0, client.width() - 16, bar), Qt::AlignVCenter | Qt::AlignLeft, w->windowTitle());
    p.drawImage(0, bar, client);
    p.end();
    return out.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither | Qt::AvoidDither);
}

bool Save(QWidget *w, const QString &file)
{
    const bool ok = WithTitle(w).save(file, "PNG", 9);
    std::printf("%s %s\n", ok ? "wrote" : "FAILED", qPrintable(file));
    return ok;
}

// A copy of the shipped language file in folder, set to language.
bool WriteLangFile(const std::string &source, const std::string &folder, const std::string &language)
{
    QFile in(QString::fromStdString(source));
    if (!in.open(QIODevice::ReadOnly))
        return false;
    QByteArray text = in.readAll();
    text.replace("language=DEFAULT", QByteArray("language=") + language.c_str());
    QFile out(QString::fromStdString(folder + "Lang.ini"));
    return out.open(QIODevice::WriteOnly) && out.write(text) == text.size();
}

} // namespace

int main(int argc, char **argv)
{
    ShotsPlatform();
    QApplication app(argc, argv);
    const QString dir = ShotsFolder();
    if (dir.isEmpty())
        return 1;

    const std::string real = ProgramFolder();
    CreateBallGlobals();
    bool ok = true;
    const struct {
        const char *Language, *Code;
    } languages[] = {{"DEFAULT", "en"}, {"Deutsch", "de"}, {"Fran\xc3\xa7" "ais", "fr"}};
    for (const auto &lang : languages) {
        QTemporaryDir tmp;
        const std::string folder = tmp.path().toStdString() + "/";
        for (const char *name : {"lottColours.ini", "gray.jpg", "flash.bmp", "black.bmp"})
            QFile::copy(QString::fromStdString(real + name), QString::fromStdString(folder + name));
        if (!WriteLangFile(real + "Lang.ini", folder, lang.Language)) {
            std::fprintf(stderr, "cannot copy %sLang.ini\n", real.c_str());
            return 1;
        }
        SetProgramFolderOverride(folder);
        ReleaseTranslator();
        {
            // The windows as the program makes them; no pick is logged here.
            Tfrm_lotora main;
            Tfrm_options options(&main);
            TAboutBox about(&main);
            main.SetWindows(&options, &about, nullptr);
            main.show();
            main.FormActivate();
            QApplication::processEvents();
            ok &= Save(&main, dir + QStringLiteral("/main_window_%1.png").arg(lang.Code));

            about.show();
            QApplication::processEvents();
            ok &= Save(&about, dir + QStringLiteral("/about_box_%1.png").arg(lang.Code));
            about.close();

            options.show();
            options.FormActivate();
            options.chk_sequences->setChecked(true);
            for (int i = 0; i < options.pages->count(); ++i) {
                options.pages->setCurrentIndex(i);
                QApplication::processEvents();
                const QString page = options.pages->widget(i)->objectName().mid(4);
                ok &= Save(&options, dir + QStringLiteral("/options_%1_%2.png").arg(page, lang.Code));
            }
            options.hide();
        }
        ReleaseTranslator();
        SetProgramFolderOverride("");
    }
    FreeBallGlobals();
    return ok ? 0 : 1;
}
