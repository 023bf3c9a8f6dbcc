#pragma once
// The windows' side of the translator: Translate for Qt texts.
//
// Windows call Translate for every text they build at run time; it forwards
// to the process-wide translator (lang/language.h) and converts between
// QString and the translator's UTF-8 texts.
#include "lang/language.h"

#include <QString>

QString Translate(const QString &text);
// For string literals, which would otherwise match both the QString and the
// std::string form.
QString Translate(const char *text);
