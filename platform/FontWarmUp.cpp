#include "platform/FontWarmUp.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>

#include <system_error>

TFontWarmUp::TFontWarmUp(QStringList families)
{
    try {
        worker_ = std::thread([families = std::move(families)] {
            try {
                (void)QFontDatabase::families();
                for (const QString &family : families)
                    (void)QFontMetrics(QFont(family)).horizontalAdvance(QStringLiteral("99"));
            } catch (...) {
                // Only a warmer cache is lost: the main thread loads what it needs.
            }
        });
    } catch (const std::system_error &) {
        // No thread to be had: the main thread loads the fonts itself.
    }
}

TFontWarmUp::~TFontWarmUp()
{
    Wait();
}

void TFontWarmUp::Wait()
{
    if (worker_.joinable())
        worker_.join();
}
