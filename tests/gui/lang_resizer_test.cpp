// The control resizer and the form localiser on real Qt widgets (offscreen).
#include "controls/ChevronButton.h"
#include "lang/Localiser.h"
#include "core/platform/ProgramFolder.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QWidget>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;

// PrintTo sits in Qt's namespace so that googletest finds it by argument-dependent lookup and a
// failed QString comparison shows the text in quotes rather than a dump of bytes.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

namespace {

// The parent owns the new widget and deletes it with the form, so tests never free what this
// returns. The resizer tests rely on the object names it sets: the pairings below, such as
// lbl_lstType with lstType, are found through them.
template <class W>
W *Make(QWidget *parent, const char *name, int x, int y, int w, int h)
{
    auto *c = new W(parent);
    c->setObjectName(name);
    c->setGeometry(x, y, w, h);
    return c;
}

// A language file in a private program folder, read by the process-wide
// translator for the lifetime of the object.
class LanguageFolder {
public:
    explicit LanguageFolder(const std::string &content)
    {
        // mkdtemp fills in the XXXXXX in place, which is why the template is a writable array
        // rather than a string literal.
        char tmpl[] = "/tmp/lang_resizer_XXXXXX";
        dir_ = mkdtemp(tmpl);
        std::ofstream(fs::path(dir_) / "Lang.ini", std::ios::binary) << content;
        // Dropping the process-wide translator before pointing the program folder here makes its
        // next use read this Lang.ini rather than keep one loaded earlier.
        ReleaseTranslator();
        SetProgramFolderOverride(dir_);
    }
    ~LanguageFolder()
    {
        // The translator is released again so that a later test does not keep one built from this
        // file; only then is the override cleared and the folder deleted.
        ReleaseTranslator();
        SetProgramFolderOverride("");
        fs::remove_all(dir_);
    }

private:
    std::string dir_;
};

// A "Test" language translating each source text to the text given.
std::string LanguageFile(const std::vector<std::pair<std::string, std::string>> &texts)
{
    // count is the number of pairs, and both sections use the same keys from 1, so {{"Go","Los"}}
    // gives "1=Go" under [DEFAULT] and "1=Los" under [Test].
    std::string def = "[DEFAULT]\r\ncount=" + std::to_string(texts.size()) + "\r\n";
    std::string test = "[Test]\r\n";
    int n = 1;
    for (const auto &[from, to] : texts) {
        // Key forms here are plain words, which escaping leaves alone.
        def += std::to_string(n) + "=" + from + "\r\n";
        test += std::to_string(n) + "=" + to + "\r\n";
        ++n;
    }
    // [Config] selects the Test language; like the shipped file, every line ends in CR LF.
    return "[Config]\r\nlanguage=Test\r\n" + def + test;
}

// A text of about the wanted width in the widget's font.
QString TextOfWidth(const QWidget *w, int pixels)
{
    QString s;
    QFontMetrics fm(w->font());
    // Wide "m"s are added first while the text still fits, then narrow "i"s fill the rest, so the
    // result never exceeds the given pixels and ends close to them. It is empty if not even one
    // "i" fits.
    while (fm.horizontalAdvance(s + "m") <= pixels)
        s += "m";
    while (fm.horizontalAdvance(s + "i") <= pixels)
        s += "i";
    return s;
}

} // namespace

TEST(LangResizer, WideningPushesTheNextControlOnTheSameRowOnly)
{
    QWidget form;
    form.resize(400, 200);
    // The label's row runs from y 10 to 26 and the combo's from 8 to 30, so they share a row; the
    // check box at y 60 does not.
    auto *panel = Make<QFrame>(&form, "pnl_main", 0, 0, 400, 200);
    auto *label = Make<QLabel>(panel, "Label1", 8, 10, 60, 16);
    auto *combo = Make<QComboBox>(panel, "lst_dropstyle", 100, 8, 120, 22);
    auto *below = Make<QCheckBox>(panel, "chk_mute", 100, 60, 120, 20);
    TControlResizer r;
    r.FitWidth(label, 112); // the label now ends at 120
    EXPECT_EQ(label->width(), 112);
    // The label's new right edge of 120 plus a 2-pixel gap.
    EXPECT_EQ(combo->x(), 122);
    EXPECT_EQ(below->x(), 100);
    // FitWidth never narrows.
    r.FitWidth(label, 50);
    EXPECT_EQ(label->width(), 112);
}

TEST(LangResizer, LabelAndControlStayLeftAligned)
{
    QWidget form;
    form.resize(400, 200);
    auto *page = Make<QWidget>(&form, "pnl", 0, 0, 400, 200);
    // The label is at x 67 and its control at x 64; both end at the larger x.
    auto *label = Make<QLabel>(page, "lbl_lstType", 67, 10, 50, 16);
    auto *combo = Make<QComboBox>(page, "lstType", 64, 30, 100, 22);
    auto *other = Make<QLabel>(page, "lbl_missing", 10, 100, 30, 16);
    const std::vector<QWidget *> siblings{label, combo, other};
    TControlResizer r;
    TControlBlock b = r.GetBlock(combo, siblings);
    EXPECT_EQ(label->x(), 67);
    EXPECT_EQ(combo->x(), 67);
    EXPECT_EQ(b.Partner, label);
    EXPECT_EQ(b.Left, 67);
    EXPECT_EQ(b.Top, 10);
    // The block spans the control's width plus the 2-pixel gap, and its bottom is the control's 30
    // + 22.
    EXPECT_EQ(b.Right, 67 + 100 + 2);
    EXPECT_EQ(b.Bottom, 52);
    // From the label's side the pairing is the same; a label without its
    // control is a block of its own.
    EXPECT_EQ(r.GetBlock(label, siblings).Partner, combo);
    TControlBlock alone = r.GetBlock(other, siblings);
    EXPECT_EQ(alone.Partner, nullptr);
    // A lone label's block is its own 10 + 30 plus the gap.
    EXPECT_EQ(alone.Right, 42);
}

TEST(LangResizer, PairsMoveTogetherAndDecorationsStay)
{
    QWidget form;
    form.resize(500, 200);
    auto *panel = Make<QFrame>(&form, "pnl", 0, 0, 500, 200);
    auto *first = Make<QCheckBox>(panel, "chk_a", 8, 10, 150, 20);
    auto *label = Make<QLabel>(panel, "lbl_txt_seq_name", 120, 0, 40, 14);
    // The label and edit start at x 120, inside the check box that ends at 8 + 150 = 158, so the
    // pair must move to 158 + 2 = 160.
    auto *edit = Make<QComboBox>(panel, "txt_seq_name", 120, 14, 80, 20);
    // A horizontal line crossing the panel is a decoration; it is neither moved nor treated as
    // overlapping.
    auto *line = Make<QFrame>(panel, "Bevel1", 0, 12, 500, 2);
    line->setFrameShape(QFrame::HLine);
    TControlResizer r;
    r.ArrangeChildren(panel);
    EXPECT_EQ(edit->x(), 160);
    EXPECT_EQ(label->x(), 160);
    EXPECT_EQ(line->x(), 0);
    EXPECT_EQ(first->x(), 8);
}

TEST(LangResizer, ContainersGrowByAlignment)
{
    {
        // A panel aligned to the top: its form widens, and the panel with it.
        QWidget form;
        form.resize(300, 200);
        auto *panel = Make<QFrame>(&form, "Panel1", 0, 0, 300, 100);
        panel->setProperty("align", "top");
        // The label ends at 10 + 320 = 330, beyond the panel's 300.
        auto *wide = Make<QLabel>(panel, "lbl_wide", 10, 10, 320, 16);
        TControlResizer r;
        r.GrowToFit(panel);
        EXPECT_EQ(form.width(), 330);
        EXPECT_EQ(panel->width(), 330);
        EXPECT_EQ(wide->width(), 320);
    }
    {
        // Not aligned: the panel itself grows, then its form.
        QWidget form;
        form.resize(300, 200);
        auto *panel = Make<QFrame>(&form, "pnl", 20, 0, 200, 100);
        Make<QLabel>(panel, "lbl_a", 10, 10, 250, 16);
        TControlResizer r;
        r.GrowToFit(panel);
        EXPECT_EQ(panel->width(), 260);
        // The label ends at 10 + 250 = 260. Widening the label to 300 makes it end at 310, and the
        // form then needs 20 + 310 = 330.
        EXPECT_EQ(form.width(), 300); // 20 + 260 still fits
        r.FitWidth(panel->findChild<QLabel *>("lbl_a"), 300);
        EXPECT_EQ(panel->width(), 310);
        EXPECT_EQ(form.width(), 330);
    }
    {
        // Aligned left: its parent grows by what it grew.
        QWidget form;
        form.resize(300, 200);
        auto *panel = Make<QFrame>(&form, "pnl", 0, 0, 100, 200);
        panel->setProperty("align", "left");
        Make<QLabel>(panel, "lbl_a", 10, 10, 130, 16);
        TControlResizer r;
        r.GrowToFit(panel);
        // The panel grows from 100 to 10 + 130 = 140, and the form grows by the same 40, from 300
        // to 340.
        EXPECT_EQ(panel->width(), 140);
        EXPECT_EQ(form.width(), 340);
    }
    {
        // A group box is a container but is neither arranged nor widened.
        QWidget form;
        form.resize(300, 200);
        auto *group = Make<QGroupBox>(&form, "grp", 0, 0, 100, 100);
        Make<QLabel>(group, "lbl_a", 10, 10, 200, 16);
        TControlResizer r;
        r.GrowToFit(group);
        // The group box keeps 100 even though its label ends at 210.
        EXPECT_EQ(group->width(), 100);
        EXPECT_EQ(r.ArrangeChildren(group), 0);
    }
}

TEST(LangResizer, APageNeedingRoomWidensTheFormOfItsPageControl)
{
    QWidget form;
    form.resize(400, 300);
    auto *tabs = new QTabWidget(&form);
    tabs->setGeometry(0, 0, 400, 300);
    tabs->setProperty("align", "client");
    auto *page = new QWidget;
    tabs->addTab(page, "Options");
    // The tab widget is shown and its events processed before chrome is measured, so the page
    // already has its laid-out width.
    form.show();
    QApplication::processEvents();
    const int chrome = tabs->width() - page->width();
    auto *label = Make<QLabel>(page, "Label1", 10, 10, 100, 16);
    Make<QComboBox>(page, "lst", 112, 8, 250, 22);
    TControlResizer r;
    // The label now ends at 150, which pushes the combo box on its row from 112 to 152.
    r.FitWidth(label, 140);
    // The combo box moved to 152 and ends at 402; the form follows.
    EXPECT_EQ(form.width(), 402 + chrome);
    EXPECT_EQ(tabs->width(), form.width());
    // The events are processed again so the tab widget lays the page out at its new width before
    // the last check.
    QApplication::processEvents();
    EXPECT_EQ(page->width(), tabs->width() - chrome);
}

TEST(LangLocaliser, NoLanguageFileLeavesEverythingAsItWas)
{
    // An empty file has no translations, so the texts, tooltip, tab, title and sizes all stay as
    // they were.
    LanguageFolder folder("");
    QWidget form;
    form.setWindowTitle("Number Lotora");
    form.resize(300, 200);
    auto *check = Make<QCheckBox>(&form, "chk_mute", 10, 10, 40, 20);
    check->setText("Shhhh, keep it quiet!");
    check->setToolTip("turn off sounds");
    auto *tabs = Make<QTabWidget>(&form, "PageControl1", 0, 40, 300, 160);
    tabs->addTab(new QWidget, "Selection");
    TLocaliser localiser(&form);
    EXPECT_EQ(check->width(), 40);
    EXPECT_EQ(check->toolTip(), "turn off sounds");
    EXPECT_EQ(tabs->tabText(0), "Selection");
    EXPECT_EQ(form.windowTitle(), "Number Lotora");
    EXPECT_EQ(form.width(), 300);
}

TEST(LangLocaliser, TranslatesAndWidensCheckBoxesAndButtons)
{
    QWidget probe;
    const QString w100 = TextOfWidth(&probe, 100);
    const QString w50 = TextOfWidth(&probe, 50);
    const QString w40 = TextOfWidth(&probe, 40);
    const int m100 = QFontMetrics(probe.font()).horizontalAdvance(w100);
    const int m50 = QFontMetrics(probe.font()).horizontalAdvance(w50);
    LanguageFolder folder(LanguageFile({{"Narrow", w100.toStdString()},
                                        {"Wide", w100.toStdString()},
                                        {"Go", w50.toStdString()},
                                        {"Stop", w40.toStdString()},
                                        {"tip", "Hinweis"}}));
    QWidget form;
    form.resize(600, 300);
    auto *narrow = Make<QCheckBox>(&form, "chk_a", 10, 10, 90, 20);
    narrow->setText("Narrow");
    narrow->setToolTip("tip");
    auto *wide = Make<QCheckBox>(&form, "chk_b", 10, 40, 300, 20);
    wide->setText("Wide");
    auto *go = Make<QPushButton>(&form, "btn_go", 10, 70, m50 + 7, 25);
    go->setText("Go");
    auto *stop = Make<QPushButton>(&form, "btn_stop", 10, 100, m50 + 7, 25);
    stop->setText("Stop");
    TLocaliser localiser(&form);
    EXPECT_EQ(narrow->text(), w100);
    EXPECT_EQ(narrow->toolTip(), "Hinweis");
    // A check box needs its text width plus at least 22 pixels; the one already 300 wide is left
    // alone.
    EXPECT_GE(narrow->width(), m100 + 22);
    EXPECT_EQ(wide->width(), 300);
    EXPECT_EQ(go->text(), w50);
    // A push button is widened to its text width plus 10. Stop's translation is narrower than
    // Go's, so its width of m50 + 7 stays, because widths never shrink.
    EXPECT_EQ(go->width(), m50 + 10);
    EXPECT_EQ(stop->text(), w40);
    EXPECT_EQ(stop->width(), m50 + 7);
}

TEST(LangLocaliser, LabelsTabsMenusAndChevronButtons)
{
    LanguageFolder folder(LanguageFile({{"Options", "Einstellungen"},
                                        {"File", "Datei"},
                                        {"Open", "Oeffnen"},
                                        {"Quit", "Beenden und auf Wiedersehen sagen"},
                                        {"Gravity", "Schwerkraft der Kugeln"},
                                        {"Title", "Titel"}}));
    QWidget form;
    form.setWindowTitle("Title");
    form.resize(400, 300);
    auto *bar = new QMenuBar(&form);
    QMenu *file = bar->addMenu("File");
    QAction *open = file->addAction("Open");
    // Its item "Open" has a translation, but the menu itself has none.
    QMenu *other = bar->addMenu("Untranslated");
    QAction *hidden = other->addAction("Open");
    auto *tabs = Make<QTabWidget>(&form, "PageControl1", 0, 30, 400, 270);
    auto *page = new QWidget;
    tabs->addTab(page, "Options");
    auto *label = Make<QLabel>(page, "Label1", 8, 10, 40, 16);
    label->setText("Gravity");
    auto *slider = Make<QComboBox>(page, "track_gravity", 60, 8, 100, 22);
    auto *quit = new ChevronButton(&form);
    quit->setObjectName("btn_quit");
    quit->setGeometry(300, 0, 89, 25);
    quit->SetBorderStyle(BsChevron);
    quit->setText("Quit");
    TLocaliser localiser(&form);
    EXPECT_EQ(form.windowTitle(), "Titel");
    EXPECT_EQ(file->title(), "Datei");
    EXPECT_EQ(open->text(), "Oeffnen");
    // An item without translation keeps its sub-items as they are.
    EXPECT_EQ(other->title(), "Untranslated");
    EXPECT_EQ(hidden->text(), "Open");
    EXPECT_EQ(tabs->tabText(0), "Einstellungen");
    EXPECT_EQ(label->text(), "Schwerkraft der Kugeln");
    EXPECT_EQ(label->width(), label->sizeHint().width());
    // The label is resized to its size hint, and the combo box on its row is pushed to at least 2
    // pixels past it.
    EXPECT_GE(slider->x(), label->x() + label->width() + 2);
    EXPECT_EQ(quit->text(), "Beenden und auf Wiedersehen sagen");
    // The chevron button grows from 89 to the width its own NeededWidth asks for the longer
    // caption.
    EXPECT_GE(quit->width(), quit->NeededWidth(quit->text()));
    EXPECT_GT(quit->width(), 89);
}
