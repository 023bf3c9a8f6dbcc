#pragma once
// Layout checks for the translated windows: a copy of the shipped language
// file set to one language, and checks that no control of a container lies
// outside it, cuts its caption or overlaps another, and that the "&"
// accelerators of a window are unique.
#include "controls/ChevronButton.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFontMetrics>
#include <QLabel>
#include <QTabWidget>
#include <QWidget>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace langcheck {

// The shipped language file, set to the given language.
inline void WriteLangFile(const std::string &path, const std::string &language)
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
inline int NeededWidth(QWidget *w)
{
    if (auto *b = qobject_cast<ChevronButton *>(w)) {
        const QString caption = b->text().remove(QLatin1Char('&'));
        // The chevron's pointed ends take half the button's height each side.
        return QFontMetrics(b->font()).horizontalAdvance(caption) + b->height();
    }
    if (auto *l = qobject_cast<QLabel *>(w); l && l->wordWrap())
        return 0; // wraps within its width; its height is checked instead
    if (qobject_cast<QCheckBox *>(w) || qobject_cast<QLabel *>(w))
        return w->sizeHint().width();
    return 0;
}

inline void CheckContainer(QWidget *container, const std::string &where)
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
        if (auto *l = qobject_cast<QLabel *>(a); l && l->wordWrap()) {
            EXPECT_LE(l->heightForWidth(l->width()), l->height()) << name << " cuts its last lines";
        }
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

// The accelerator letters of the captions, lower case; a caption without
// one adds nothing.
inline void CollectAccelerators(QWidget *w, std::vector<std::pair<QChar, std::string>> &keys)
{
    QString caption;
    if (auto *a = qobject_cast<QAbstractButton *>(w))
        caption = a->text();
    else if (auto *l = qobject_cast<QLabel *>(w))
        caption = l->text();
    const int at = caption.indexOf(QLatin1Char('&'));
    if (at >= 0 && at + 1 < caption.size() && caption[at + 1] != QLatin1Char('&'))
        keys.emplace_back(caption[at + 1].toLower(), w->objectName().toStdString());
    for (QObject *o : w->children())
        if (auto *child = qobject_cast<QWidget *>(o); child && !child->isWindow())
            CollectAccelerators(child, keys);
}

// Checks that no two captions of the window share their accelerator.
inline void CheckAccelerators(QWidget *window, size_t atLeast)
{
    std::vector<std::pair<QChar, std::string>> keys;
    CollectAccelerators(window, keys);
    EXPECT_GE(keys.size(), atLeast);
    for (size_t i = 0; i < keys.size(); ++i)
        for (size_t j = i + 1; j < keys.size(); ++j)
            EXPECT_NE(keys[i].first, keys[j].first)
                << keys[i].second << " and " << keys[j].second << " share their accelerator";
}

} // namespace langcheck
