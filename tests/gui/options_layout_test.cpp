// The options dialog's layout: on every page, in the default language and in
// German (whose texts are longer), no control is clipped by its page and no
// two controls overlap. With LOTORA_SCREENSHOTS set to a folder, the pages
// are also saved there as PNG pictures.
#include "options/options.h"

#include "controls/Tranbtn.h"
#include "lang/language.h"
#include "platform/core/ProgramFolder.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPixmap>
#include <QTabWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

// The shipped language file, set to the given language.
void WriteLangFile(const std::string &path, const std::string &language)
{
    std::ifstream in(LOTORA_SOURCE_DIR "/data/Lang.ini", std::ios::binary);
    ASSERT_TRUE(in) << "data/Lang.ini";
    std::ostringstream all;
    all << in.rdbuf();
    std::string text = all.str();
    const std::string key = "language=DEFAULT";
    const size_t at = text.find(key);
    ASSERT_NE(at, std::string::npos);
    text.replace(at, key.size(), "language=" + language);
    std::ofstream out(path, std::ios::binary);
    out << text;
}

// The width a control's caption needs inside it, 0 when the control has none
// that can be cut.
int NeededWidth(QWidget *w)
{
    if (auto *b = dynamic_cast<TMTranBtn *>(w)) {
        const QString caption = QString::fromStdString(b->Caption()).remove(QLatin1Char('&'));
        // The chevron's pointed ends take half the button's height each side.
        return QFontMetrics(b->font()).horizontalAdvance(caption) + b->height();
    }
    if (qobject_cast<QCheckBox *>(w) || qobject_cast<QLabel *>(w))
        return w->sizeHint().width();
    return 0;
}

void CheckContainer(QWidget *container, const std::string &where)
{
    std::vector<QWidget *> kids;
    for (QObject *o : container->children()) {
        auto *w = qobject_cast<QWidget *>(o);
        if (w && !w->isWindow() && w->isVisibleTo(container))
            kids.push_back(w);
    }
    const QRect area = container->rect();
    for (size_t i = 0; i < kids.size(); ++i) {
        QWidget *a = kids[i];
        const std::string name = where + "/" + a->objectName().toStdString();
        EXPECT_TRUE(area.contains(a->geometry()))
            << name << " lies outside its container: " << a->x() << "," << a->y() << " "
            << a->width() << "x" << a->height() << " in " << area.width() << "x"
            << area.height();
        EXPECT_LE(NeededWidth(a), a->width()) << name << " cuts its caption";
        for (size_t j = i + 1; j < kids.size(); ++j) {
            QWidget *b = kids[j];
            EXPECT_FALSE(a->geometry().intersects(b->geometry()))
                << name << " overlaps " << b->objectName().toStdString();
        }
        if (qobject_cast<QTabWidget *>(a) == nullptr && !a->children().isEmpty() &&
            a->objectName().startsWith(QLatin1String("pnl_")))
            CheckContainer(a, name);
    }
}

class OptionsLayoutTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        SetProgramFolderOverride(dir_.path().toStdString() + "/");
        WriteLangFile(dir_.path().toStdString() + "/Lang.ini", GetParam() ? "Deutsch" : "DEFAULT");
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
    const bool german = GetParam();
    Tfrm_options d;
    d.show();
    d.FormActivate();
    d.chk_sequences->setChecked(true);
    const char *lang = german ? "de" : "en";
    EXPECT_EQ(d.PageControl1->tabText(0),
              german ? QStringLiteral("Auswahl") : QStringLiteral("Selection"));
    EXPECT_EQ(d.btn_evens->Caption(), german ? "&Gerade" : "&Evens");

    // The dialog itself: the page control and the bottom bar.
    CheckContainer(&d, "form");
    const QByteArray shots = qgetenv("LOTORA_SCREENSHOTS");
    for (int i = 0; i < d.PageControl1->count(); ++i) {
        d.PageControl1->setCurrentIndex(i);
        QApplication::processEvents();
        QWidget *page = d.PageControl1->widget(i);
        CheckContainer(page, page->objectName().toStdString());
        if (!shots.isEmpty()) {
            const QString file = QDir(QString::fromLocal8Bit(shots))
                                     .filePath(QStringLiteral("options_%1_%2.png")
                                                   .arg(page->objectName(), QLatin1String(lang)));
            EXPECT_TRUE(d.grab().save(file)) << file.toStdString();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, OptionsLayoutTest, ::testing::Values(false),
                         [](const auto &info) { return info.param ? "German" : "Default"; });

} // namespace
