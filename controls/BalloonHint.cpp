#include "controls/BalloonHint.h"

#include "controls/BalloonWindow.h"
#include "platform/Guard.h"

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>

namespace {

// The control that owns the hint for a widget: the widget itself or the
// nearest parent with a tool tip.
QWidget *HintOwner(QWidget *w)
{
    for (; w; w = w->parentWidget()) {
        if (!w->toolTip().isEmpty())
            return w;
        if (w->isWindow())
            break;
    }
    return nullptr;
}

} // namespace

TBubbleHint::TBubbleHint(QObject *owner)
    : QObject(owner), FWindow(std::make_unique<TBubbleHintWindow>()), FPauseTimer(std::make_unique<QTimer>())
{
    FPauseTimer->setSingleShot(true);
    FPauseTimer->setInterval(FPause);
    QObject::connect(FPauseTimer.get(), &QTimer::timeout, this, [this] { Guarded([&] { ShowPendingHint(); }); });
    qApp->installEventFilter(this);
}

TBubbleHint::~TBubbleHint()
{
    if (qApp)
        qApp->removeEventFilter(this);
}

void TBubbleHint::SetPause(int ms)
{
    if (ms == FPause)
        return;
    FPause = ms < 0 ? 0 : ms;
    FPauseTimer->setInterval(FPause);
}

void TBubbleHint::Cancel()
{
    FPauseTimer->stop();
    FWindow->CancelHint();
}

void TBubbleHint::ShowPendingHint()
{
    QWidget *control = FControl;
    if (!control || !control->isVisible())
        return;
    const QPoint pos = QCursor::pos();
    if (!control->rect().contains(control->mapFromGlobal(pos)))
        return;
    FWindow->ActivateHintAt(control->toolTip().toStdString(), TPoint(pos.x(), pos.y()));
}

bool TBubbleHint::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::ToolTip:
        // The application's own tool tips are replaced by the balloons.
        return true;
    case QEvent::MouseMove: {
        auto *w = qobject_cast<QWidget *>(watched);
        if (!w || w == FWindow.get())
            break;
        const QPointF g = static_cast<QMouseEvent *>(event)->globalPosition();
        Guarded([&] {
            FWindow->MouseMoved(TPoint(int(g.x()), int(g.y())));
            QWidget *owner = HintOwner(w);
            if (owner != FControl) {
                Cancel();
                FControl = owner;
                if (owner)
                    FPauseTimer->start();
            } else if (owner && !FWindow->isVisible() && !FPauseTimer->isActive()) {
                // The balloon was cancelled (clicked away or timed out): the
                // next move over the control starts the pause again.
                FPauseTimer->start();
            }
        });
        break;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::Wheel:
        Guarded([&] { Cancel(); });
        break;
    case QEvent::Leave:
        if (watched == FControl)
            Guarded([&] {
                Cancel();
                FControl = nullptr;
            });
        break;
    default:
        break;
    }
    return false;
}
