#include "platform/FontWarmUp.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QThread>

TFontWarmUp::TFontWarmUp(QStringList families)
{
    worker_.reset(QThread::create([families = std::move(families)] {
        try {
            (void)QFontDatabase::families();
            for (const QString &family : families)
                (void)QFontMetrics(QFont(family)).horizontalAdvance(QStringLiteral("99"));
        } catch (...) {
            // Only a warmer cache is lost: the main thread loads what it needs.
        }
    }));
    worker_->start();
}

TFontWarmUp::~TFontWarmUp()
{
    Wait();
}

void TFontWarmUp::Wait()
{
    if (worker_)
        worker_->wait();
}
