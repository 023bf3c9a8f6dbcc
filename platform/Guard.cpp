/*
 * Sends error reports either to a replaceable hook, kept in a function-local static, or to a
 * message box. CurrentExceptionText must be called inside a catch handler, because it rethrows the
 * current exception to read its text.
 */
#include "platform/Guard.h"

#include "platform/Dialogs.h"

#include <cstdio>

namespace {
TErrorReportHook &Hook()
{
    static TErrorReportHook hook;
    return hook;
}
} // namespace

std::string CurrentExceptionText() noexcept
{
    try {
        // With no exception being handled, this rethrow calls std::terminate.
        throw;
    } catch (const std::exception &e) {
        // Building the string from what() can throw, for example bad_alloc, which this inner try
        // catches.
        try {
            return e.what();
        } catch (...) {
        }
    } catch (...) {
    }
    return "Unknown error";
}

void ReportError(const std::string &message) noexcept
{
    try {
        if (Hook()) {
            // The hook is called through a copy, so a hook that calls SetErrorReportHook does not
            // destroy the function while it runs.
            auto hook = Hook();
            hook(message);
            return;
        }
        ShowErrorBox(message);
    } catch (...) {
        // The report itself failed: the message still must not reach Qt.
        std::fprintf(stderr, "error: %s\n", message.c_str());
    }
}

TErrorReportHook SetErrorReportHook(TErrorReportHook hook)
{
    TErrorReportHook previous = std::move(Hook());
    Hook() = std::move(hook);
    return previous;
}

TErrorReportCapture::TErrorReportCapture()
{
    previous_ = SetErrorReportHook([this](const std::string &m) { Messages.push_back(m); });
}

TErrorReportCapture::~TErrorReportCapture()
{
    SetErrorReportHook(std::move(previous_));
}
