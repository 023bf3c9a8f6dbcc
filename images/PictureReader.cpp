#include "images/PictureReader.h"

#include "platform/Guard.h"

#include <QCoreApplication>
#include <QEvent>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

// The GUI-thread end of every loader: one object, a child of the application
// object, to which finished loaders post their completion. Posting goes
// through a mutex-guarded pointer, so a worker never posts to a relay that is
// being destroyed; a relay that goes away with calls still queued drops them,
// and dropping a call releases its waiting worker.
class TImageReaderRelay : public QObject {
public:
    TImageReaderRelay() : QObject(QCoreApplication::instance()) {}
    ~TImageReaderRelay() override;
    bool event(QEvent *e) override;
};

namespace {

// Process-wide loader bookkeeping. Allocated once and never freed: a worker
// still decoding while the program ends must find it intact.
struct TShared {
    std::mutex lock;
    TImageReaderRelay *relay = nullptr;
    std::atomic<int> running {0};
};

TShared &Shared()
{
    static TShared *shared = new TShared;
    return *shared;
}

const QEvent::Type CompletionEventType = static_cast<QEvent::Type>(QEvent::registerEventType());

} // namespace

// A loader's wish to have its handler run on the GUI thread. The worker
// waits until the call has run or has been dropped: either way the event is
// destroyed, and its destructor wakes the worker.
class TImageReaderCall : public QEvent {
public:
    struct TWait {
        std::mutex lock;
        std::condition_variable done;
        bool finished = false;
    };

    TImageReaderCall(TImageReaderThread *loader, std::shared_ptr<TWait> wait)
        : QEvent(CompletionEventType), Loader(loader), Wait(std::move(wait))
    {
    }
    ~TImageReaderCall() override
    {
        std::lock_guard<std::mutex> g(Wait->lock);
        Wait->finished = true;
        Wait->done.notify_all();
    }

    TImageReaderThread *Loader;
    std::shared_ptr<TWait> Wait;
};

TImageReaderRelay::~TImageReaderRelay()
{
    std::lock_guard<std::mutex> g(Shared().lock);
    if (Shared().relay == this)
        Shared().relay = nullptr;
    // QObject's destructor then drops the calls still queued for us.
}

bool TImageReaderRelay::event(QEvent *e)
{
    if (e->type() != CompletionEventType)
        return QObject::event(e);
    static_cast<TImageReaderCall *>(e)->Loader->Complete();
    return true;
}

TImageReaderThread::TImageReaderThread(const std::string &fileName, QObject *receiver,
                                       TCompletion onTerminate, int fitWidth, int fitHeight)
    : FileName(fileName), receiver_(receiver), onTerminate_(std::move(onTerminate)),
      fitWidth_(fitWidth), fitHeight_(fitHeight)
{
    Shared().running.fetch_add(1);
}

TImageReaderThread::~TImageReaderThread()
{
    Shared().running.fetch_sub(1);
}

int TImageReaderThread::Running()
{
    return Shared().running.load();
}

void TImageReaderThread::Create(const std::string &fileName, QObject *receiver,
                                TCompletion onTerminate, int fitWidth, int fitHeight)
{
    {
        std::lock_guard<std::mutex> g(Shared().lock);
        if (!Shared().relay && QCoreApplication::instance())
            Shared().relay = new TImageReaderRelay;
    }
    auto *loader =
        new TImageReaderThread(fileName, receiver, std::move(onTerminate), fitWidth, fitHeight);
    try {
        std::thread([loader] { loader->Run(); }).detach();
    } catch (...) {
        delete loader;
        throw;
    }
}

void TImageReaderThread::Execute()
{
    Image.LoadFromFile(FileName, fitWidth_, fitHeight_);
}

void TImageReaderThread::Run()
{
    try {
        Execute();
    } catch (...) {
        // A failed decode (out of memory included) leaves Image empty; the
        // handler still runs and finds no picture.
        Image.Clear();
    }

    std::shared_ptr<TImageReaderCall::TWait> wait;
    try {
        wait = std::make_shared<TImageReaderCall::TWait>();
        std::lock_guard<std::mutex> g(Shared().lock);
        if (Shared().relay)
            QCoreApplication::postEvent(Shared().relay, new TImageReaderCall(this, wait));
        else
            wait.reset();
    } catch (...) {
        wait.reset();
    }
    if (wait) {
        std::unique_lock<std::mutex> g(wait->lock);
        wait->done.wait(g, [&] { return wait->finished; });
    }
    delete this;
}

void TImageReaderThread::Complete()
{
    TCompletion handler = std::move(onTerminate_);
    onTerminate_ = nullptr;
    if (!receiver_ || !handler)
        return;
    // The handler runs inside Qt's event dispatch: an error it raises is
    // shown as every handler's error is, and goes no further.
    Guarded([&] { handler(*this); });
}
