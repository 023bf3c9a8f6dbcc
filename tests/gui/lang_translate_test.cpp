#include "lang/Localiser.h"
#include "core/lang/language.h"
#include "core/platform/ProgramFolder.h"
#include "platform/Dialogs.h"

#include <QString>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

TEST(LangTranslateQt, QtTextsPassThroughTheTranslator)
{
    // Without a language file texts come back less their marks and blanks.
    QString q = Translate(QString(" Picked ball number #%1# ").arg(17));
    EXPECT_EQ(q, "Picked ball number 17");
    EXPECT_EQ(Translate("Gr\u00fc\u00dfe #x#"), QString::fromUtf8("Gr\u00fc\u00dfe x"));
    std::string s = Translate(std::string("Sequence #3# initiated"));
    EXPECT_EQ(s, "Sequence 3 initiated");
    EXPECT_EQ(Translate(QString("   ")), QString("   "));
}

// A damaged language file is reported by the first window, naming the file
// and the line, and the file is left as it was.
TEST(LangTranslateQt, DamagedLanguageFileIsReportedWithItsFileAndLine)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string folder = dir.path().toStdString() + "/";
    const std::string damaged = "[Config]\r\ncollect=1\r\nno equals here\r\n[DEFAULT]\r\n";
    std::ofstream(folder + "Lang.ini", std::ios::binary) << damaged;
    SetProgramFolderOverride(folder);
    ReleaseTranslator();
    std::vector<TDialogRequest> requests;
    {
        TDialogCapture boxes(false);
        QWidget window;
        TLocaliser first(&window);
        TLocaliser second(&window);
        requests = boxes.Requests;
        EXPECT_EQ(Translate(std::string("Go")), "Go");
    }
    ReleaseTranslator(); // writes back what it would
    SetProgramFolderOverride("");
    ASSERT_EQ(requests.size(), 1u);
    const std::string &text = requests[0].Text;
    EXPECT_NE(text.find("The language file " + folder + "Lang.ini is damaged at line 3: "), std::string::npos)
        << text;
    EXPECT_NE(text.find("no equals here"), std::string::npos) << text;
    std::ifstream in(folder + "Lang.ini", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), damaged);
}
