/*
 * Wraps Qt's event loop: both pump helpers do nothing without an application object, and a
 * file-level flag, set by Terminate and reset by ClearTerminating, joins Qt's own shutdown state.
 */
#include "platform/Application.h"

#include <QCoreApplication>

namespace {
bool g_terminating = false;
}

void ProcessMessages()
{
    if (QCoreApplication::instance())
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void ProcessPostedMessages()
{
    if (QCoreApplication::instance())
        QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
}

bool Terminating()
{
    return g_terminating || QCoreApplication::closingDown() || !QCoreApplication::instance();
}

void Terminate()
{
    g_terminating = true;
    QCoreApplication::quit();
}

void ClearTerminating() { g_terminating = false; }
