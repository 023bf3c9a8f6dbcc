// The font database loaded on a worker at start-up (TFontWarmUp) must change
// nothing the main thread measures or draws. Qt fills its font database once
// per process, so each case runs in a fresh child copy of this test program
// (told its role through LOTORA_FONT_ROLE): without a worker, with one that
// the main thread measures alongside and then waits for (twice), and with one
// dropped at once, its destructor joining it in the middle of its work.
#include "platform/FontWarmUp.h"
#include "tests/gui/child_process.h"

#include <QCryptographicHash>
#include <QFont>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

namespace {

const QStringList kFamilies{"Arial", "MS Sans Serif", "No Such Family Lotora"};

// What the main thread gets from each family at a few sizes: the font Qt
// chose, its metrics, and a hash of some numbers drawn in it.
QString MeasureOnMainThread()
{
    QString out;
    for (const QString &family : kFamilies) {
        for (const int px : {8, 11, 13, 30}) {
            QFont f(family);
            f.setPixelSize(px);
            const QFontMetrics m(f);
            QImage picture(120, 40, QImage::Format_RGB32);
            picture.fill(Qt::white);
            {
                QPainter p(&picture);
                p.setFont(f);
                p.drawText(2, 30, "1 23 49");
            }
            const QByteArray hash = QCryptographicHash::hash(
                QByteArray(reinterpret_cast<const char *>(picture.constBits()), int(picture.sizeInBytes())),
                QCryptographicHash::Md5);
            out += QString("%1/%2:%3,%4,%5,%6,%7;")
                       .arg(family)
                       .arg(px)
                       .arg(QFontInfo(f).family())
                       .arg(m.height())
                       .arg(m.horizontalAdvance("99"))
                       .arg(m.ascent())
                       .arg(QString::fromLatin1(hash.toHex()));
        }
    }
    return out;
}

} // namespace

TEST(PlatformFontWarmUp, ChangesNothingMeasuredOrDrawn)
{
    if (const QString role = qEnvironmentVariable("LOTORA_FONT_ROLE"); !role.isEmpty()) {
        std::unique_ptr<TFontWarmUp> warm;
        if (role != "cold")
            warm = std::make_unique<TFontWarmUp>(kFamilies);
        if (role == "dropped")
            warm.reset();
        const QString measured = MeasureOnMainThread();
        if (warm) {
            warm->Wait();
            warm->Wait();
        }
        std::printf("MEASURED %s\n", qPrintable(measured));
        return;
    }
    QString results[3];
    const char *roles[3] = {"cold", "warm", "dropped"};
    for (int i = 0; i < 3; ++i) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("LOTORA_FONT_ROLE", roles[i]);
        QString out;
        ASSERT_TRUE(RunTestChild("PlatformFontWarmUp.ChangesNothingMeasuredOrDrawn", env, &out))
            << roles[i] << ": " << qPrintable(out);
        const qsizetype at = out.indexOf("MEASURED ");
        ASSERT_GE(at, 0) << roles[i] << ": " << qPrintable(out);
        results[i] = out.mid(at, out.indexOf('\n', at) - at);
    }
    // Every family and size was measured, the unknown family through a fallback.
    EXPECT_EQ(results[0].count(';'), 12) << qPrintable(results[0]);
    EXPECT_EQ(results[1], results[0]);
    EXPECT_EQ(results[2], results[0]);
}
