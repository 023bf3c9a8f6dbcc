#pragma once
// The background-picture loader: decodes one JPEG file on a worker thread and
// hands the picture to a handler on the GUI thread.
//
// The worker only decodes; it touches no window object. When it is done
// (with or without a picture) it asks the GUI thread to run the handler and
// waits until that has happened; the handler may read the loader's Image and
// FileName during the call only. Then the loader frees itself and its
// picture: callers never keep a reference to a loader.
//
// Every loader names a receiver, the object the handler works on. If the
// receiver is destroyed before the loader finishes, the handler is never
// called. If the application object goes away first, the loader is simply
// dropped.
#include "images/jpegimage.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <string>

class TImageReaderThread {
public:
    using TCompletion = std::function<void(TImageReaderThread &thread)>;

    // Starts a loader for fileName. Must be called on the GUI thread with an
    // application object in place. With fitWidth and fitHeight above 0 the
    // picture is decoded only as large as needed to cover that area (see
    // TJpegImage::LoadFromFile). onTerminate runs on the GUI thread once the
    // decode has ended, unless receiver has been destroyed by then.
    static void Create(const std::string &fileName, QObject *receiver, TCompletion onTerminate,
                       int fitWidth = 0, int fitHeight = 0);

    // Loaders started and not yet freed, in the whole process.
    static int Running();

    const std::string FileName;
    // The decoded picture; Image.Empty() when the file could not be decoded
    // (Image.Error() says why).
    TJpegImage Image;

    TImageReaderThread(const TImageReaderThread &) = delete;
    TImageReaderThread &operator=(const TImageReaderThread &) = delete;

private:
    TImageReaderThread(const std::string &fileName, QObject *receiver, TCompletion onTerminate,
                       int fitWidth, int fitHeight);
    ~TImageReaderThread();
    // The worker thread's whole life: decode, report, free.
    void Run();
    void Execute();
    // On the GUI thread: calls the handler if the receiver still exists.
    void Complete();

    QPointer<QObject> receiver_;
    TCompletion onTerminate_;
    int fitWidth_;
    int fitHeight_;
    friend class TImageReaderCall;
    friend class TImageReaderRelay;
};
