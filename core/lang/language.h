#pragma once
// The process-wide translator and the Translate operation every window calls.
//
//   Translate("Picked ball number #" + std::to_string(n) + "#")
//
// gives the text in the user's language, with the "#"-marked parts put back
// in place and the marks removed. The language file is "Lang.ini" in the
// program's folder, or for an installed program the user's "Lang.ini" over
// the shipped one (LanguageFiles); it is read on the first call and written
// back (if it changed) by ReleaseTranslator or at program end.
#include "core/lang/translator.h"

#include <string>

// The process-wide translator, created on first use.
TTranslator &GetTranslator();
// Translates through the process-wide translator.
std::string Translate(const std::string &text);
// Releases the process-wide translator, writing the language file if it
// changed. The application calls it before its windows system goes away; a
// later GetTranslator creates a fresh one.
void ReleaseTranslator();
