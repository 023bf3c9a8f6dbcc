#pragma once
// The one guard at every entry point from Qt.
//
// An exception must never reach Qt. Every place where Qt calls into our code
// (timer ticks, mouse and paint events, dialog slots, button clicks) runs its
// work through Guarded(): an exception that escapes is caught there, the rest
// of that handler is abandoned, and the error is reported like the classic
// default error report: a message box with the exception's text.
//
//     connect(button, &QPushButton::clicked, this, [this] { Guarded([&] { GoClicked(); }); });
//
// TTimer and the control bases (platform/Controls.h) already guard their own
// event dispatch, so code hooked onto them (OnTimer, Paint, MouseDown, ...)
// needs no guard of its own.
//
// Tests capture reports instead of getting a modal box: SetErrorReportHook.
#include <exception>
#include <functional>
#include <string>
#include <vector>

// Shows the default error report for a message (or hands it to the hook).
// Never throws.
void ReportError(const std::string &message) noexcept;
// The text reported for the exception currently being handled.
std::string CurrentExceptionText() noexcept;

// Runs f; an exception escaping it is reported and swallowed. Returns true
// when f ran to its end.
template <class F>
bool Guarded(F &&f) noexcept
{
    try {
        f();
        return true;
    } catch (...) {
        ReportError(CurrentExceptionText());
    }
    return false;
}

// Replaces the default report (a message box) by a function, e.g. one that
// records the texts in a test. An empty function restores the message box.
// Returns the previous hook.
using TErrorReportHook = std::function<void(const std::string &message)>;
TErrorReportHook SetErrorReportHook(TErrorReportHook hook);

// Installs an error report hook for the lifetime of the object and restores
// the previous one afterwards; collects every reported text.
class TErrorReportCapture {
public:
    TErrorReportCapture();
    ~TErrorReportCapture();
    TErrorReportCapture(const TErrorReportCapture &) = delete;
    TErrorReportCapture &operator=(const TErrorReportCapture &) = delete;
    std::vector<std::string> Messages;

private:
    TErrorReportHook previous_;
};
