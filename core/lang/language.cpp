/*
 * Holds the process-wide translator in a function-local pointer: GetTranslator builds it from the
 * Lang.ini file pair on its first call, and ReleaseTranslator destroys it so the next call
 * rebuilds it.
 */
#include "core/lang/language.h"

#include "core/platform/ProgramFolder.h"

#include <memory>

namespace {

std::unique_ptr<TTranslator> &Instance()
{
    static std::unique_ptr<TTranslator> instance;
    return instance;
}

} // namespace

TTranslator &GetTranslator()
{
    auto &instance = Instance();
    if (!instance) {
        const TLanguageFiles files = LanguageFiles("Lang.ini");
        instance = std::make_unique<TTranslator>(files.User, files.Shipped);
    }
    return *instance;
}

std::string Translate(const std::string &text)
{
    return GetTranslator().Translate(text);
}

void ReleaseTranslator()
{
    Instance().reset();
}
