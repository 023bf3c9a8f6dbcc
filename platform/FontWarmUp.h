#pragma once
// Loads the font database on a worker thread while the program starts.
//
// The first text a process measures makes fontconfig read its configuration
// and caches and Qt fill its font database: about ten milliseconds that the
// main window's constructor would otherwise spend before the window can be
// mapped. Started right after the application object, the worker does that
// while the main thread reads the language catalogue and the ball pictures
// and builds the machine; the first text measured on the main thread then
// finds the database filled, or waits on Qt's font database lock for the
// rest of it.
//
// Qt documents every QFontDatabase function as thread-safe and QFont and
// QFontMetrics as reentrant; the worker uses only QFont objects of its own
// and hands nothing back. What it leaves warmer is shared by every thread:
// fontconfig's configuration, Qt's list of families and, for each family
// given, its list of fallback families. The fonts it opens stay in its own
// thread's font cache and go with it when it ends. Wait() joins it; the
// destructor does too, so the worker never outlives the application object.
// It is a plain std::thread (Qt adopts it at its first Qt call) so that the
// join is one a thread checker sees.
#include <QStringList>

#include <thread>

class TFontWarmUp
{
public:
    // Starts the worker; the application object must exist. It fills the
    // font database and measures a short text in each of families.
    explicit TFontWarmUp(QStringList families);
    ~TFontWarmUp();
    TFontWarmUp(const TFontWarmUp &) = delete;
    TFontWarmUp &operator=(const TFontWarmUp &) = delete;

    // Waits until the worker has ended. Safe to call more than once.
    void Wait();

private:
    std::thread worker_;
};
