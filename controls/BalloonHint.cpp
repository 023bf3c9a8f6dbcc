/*
 * Replaces the application's tool tips with balloons by watching every event through an
 * application-wide filter. On each mouse move it finds the control that owns a hint; a new owner
 * cancels any pending or shown balloon and restarts the single-shot pause timer. When that timer
 * fires, the balloon is shown only if the control is still visible and under the pointer. Clicks,
 * keys, the wheel and leaving the control cancel it. control_ is a QPointer, so a control that is
 * destroyed reads as null.
 */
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
    // The walk checks the top-level window's own tool tip and then stops, so a control never takes
    // its hint from a widget outside its window.
    for (; w; w = w->parentWidget()) {
        if (!w->toolTip().isEmpty())
            return w;
        if (w->isWindow())
            break;
    }
    return nullptr;
}

} // namespace

BalloonHint::BalloonHint(QObject *owner)
    : QObject(owner), window_(std::make_unique<BalloonWindow>()), pauseTimer_(std::make_unique<QTimer>())
{
    pauseTimer_->setSingleShot(true);
    pauseTimer_->setInterval(pause_);
    QObject::connect(pauseTimer_.get(), &QTimer::timeout, this, [this] { Guarded([&] { ShowPendingHint(); }); });
    qApp->installEventFilter(this);
}

BalloonHint::~BalloonHint()
{
    if (qApp)
        qApp->removeEventFilter(this);
}

void BalloonHint::SetPause(int ms)
{
    // The comparison comes before clamping, so any negative value is stored as 0 (a pause of 0 is
    // then skipped).
    if (ms == pause_)
        return;
    pause_ = ms < 0 ? 0 : ms;
    pauseTimer_->setInterval(pause_);
}

void BalloonHint::Cancel()
{
    pauseTimer_->stop();
    window_->CancelHint();
}

void BalloonHint::ShowPendingHint()
{
    QWidget *control = control_;
    if (!control || !control->isVisible())
        return;
    const QPoint pos = QCursor::pos();
    // The pause may end after the pointer has left the control without a Leave for it, so the
    // position is checked again here.
    if (!control->rect().contains(control->mapFromGlobal(pos)))
        return;
    window_->ActivateHintAt(control->toolTip(), pos);
}

bool BalloonHint::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::ToolTip:
        // The application's own tool tips are replaced by the balloons.
        return true;
    case QEvent::MouseMove: {
        auto *w = qobject_cast<QWidget *>(watched);
        // Moves over the balloon itself are skipped, so it can never become a hint's owner.
        if (!w || w == window_.get())
            break;
        const QPointF g = static_cast<QMouseEvent *>(event)->globalPosition();
        Guarded([&] {
            // This is called before the owner test, so a move can allow hints again in time for
            // the pause that starts below.
            window_->MouseMoved(g.toPoint());
            QWidget *owner = HintOwner(w);
            if (owner != control_) {
                Cancel();
                control_ = owner;
                if (owner)
                    pauseTimer_->start();
            } else if (owner && !window_->isVisible() && !pauseTimer_->isActive()) {
                // The balloon was cancelled (clicked away or timed out): the
                // next move over the control starts the pause again.
                pauseTimer_->start();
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
        // Leave is compared with control_ only; leaving a child that is not the owner keeps the
        // pending hint.
        if (watched == control_)
            Guarded([&] {
                Cancel();
                control_ = nullptr;
            });
        break;
    default:
        break;
    }
    return false;
}
