// The options dialog's layout: on every page, in the default language and in
// German and French (whose texts are longer), no control is clipped by its
// page, no caption is cut and no two controls overlap; the "&" accelerators of
// the dialog stay unique. With LOTORA_SCREENSHOTS set to a folder, the pages
// are also saved there as PNG pictures.
#include "options/options.h"
#include "tests/gui/lang_layoutcheck.h"

#include "controls/ChevronButton.h"
#include "core/lang/language.h"
#include "core/platform/ProgramFolder.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QPixmap>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <ostream>

#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace langcheck;

struct TLayoutCase {
    const char *Language; // as the language file names it
    const char *Code;     // for the picture names and the test names
    const char *SelectionTab;
    const char *Evens;
};

// Test logs show the case by its name instead of a dump of its bytes.
void PrintTo(const TLayoutCase &c, std::ostream *os) { *os << c.Language; }

class OptionsLayoutTest : public ::testing::TestWithParam<TLayoutCase> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        SetProgramFolderOverride(dir_.path().toStdString() + "/");
        WriteLangFile(dir_.path().toStdString() + "/Lang.ini", GetParam().Language);
        ReleaseTranslator();
    }
    void TearDown() override
    {
        ReleaseTranslator();
        SetProgramFolderOverride("");
    }
    QTemporaryDir dir_;
};

TEST_P(OptionsLayoutTest, NothingIsClippedOrOverlapping)
{
    const TLayoutCase &c = GetParam();
    Tfrm_options d;
    d.show();
    d.FormActivate();
    d.chk_sequences->setChecked(true);
    EXPECT_EQ(d.pages->tabText(0), QString::fromUtf8(c.SelectionTab));
    EXPECT_EQ(d.btn_evens->text().toStdString(), c.Evens);

    // The dialog itself: the page control and the bottom bar.
    CheckContainer(&d, "form");
    // Every tab caption fits in the tab bar.
    const QTabBar *bar = d.pages->tabBar();
    int tabs = 0;
    for (int i = 0; i < bar->count(); ++i)
        tabs += bar->tabRect(i).width();
    EXPECT_LE(tabs, d.pages->width());

    CheckAccelerators(&d, 4);

    const QByteArray shots = qgetenv("LOTORA_SCREENSHOTS");
    for (int i = 0; i < d.pages->count(); ++i) {
        d.pages->setCurrentIndex(i);
        QApplication::processEvents();
        QWidget *page = d.pages->widget(i);
        CheckContainer(page, page->objectName().toStdString());
        if (!shots.isEmpty()) {
            const QString file = QDir(QString::fromLocal8Bit(shots))
                                     .filePath(QStringLiteral("options_%1_%2.png")
                                                   .arg(page->objectName().mid(4), QLatin1String(c.Code)));
            EXPECT_TRUE(d.grab().save(file)) << file.toStdString();
        }
    }
}

// The rows that reach the right edge of their page in the design still do
// when a translation widened the dialog.
TEST_P(OptionsLayoutTest, FullWidthRowsReachThePageEdge)
{
    Tfrm_options d;
    d.show();
    d.FormActivate();
    d.chk_sequences->setChecked(true);
    std::vector<QWidget *> rows = {d.btn_img_folder, d.lst_rules, d.btnDelete};
    // The folder's edit ends just before its button.
    EXPECT_LE(d.btn_img_folder->x() - (d.txt_bg_folder->x() + d.txt_bg_folder->width()), 10);
    for (QCheckBox *bar : {d.chk_sorted, d.chk_random_kick, d.chk_randomness, d.chk_rendered,
                           d.chk_keep_picking, d.chk_mute, d.chk_remove_picked_balls, d.chk_show_numbers,
                           d.chk_backdrop})
        rows.push_back(bar);
    for (QWidget *w : rows) {
        SCOPED_TRACE(w->objectName().toStdString());
        d.pages->setCurrentWidget(w->parentWidget());
        QApplication::processEvents();
        const int margin = w->parentWidget()->width() - (w->x() + w->width());
        EXPECT_GE(margin, 4);
        EXPECT_LE(margin, 16);
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, OptionsLayoutTest,
                         ::testing::Values(TLayoutCase{"DEFAULT", "en", "Selection", "&Evens"},
                                           TLayoutCase{"Deutsch", "de", "Auswahl", "&Gerade"},
                                           TLayoutCase{"Fran\xc3\xa7" "ais", "fr", "S\xc3\xa9lection", "&Pairs"}),
                         [](const auto &info) { return std::string(info.param.Code); });

} // namespace
