/*
 * Converts Qt texts to UTF-8 for the translator and its results back.
 */
#include "lang/resizer.h"

QString Translate(const QString &text)
{
    return QString::fromStdString(Translate(text.toStdString()));
}

QString Translate(const char *text)
{
    // A null pointer is translated as an empty text.
    return QString::fromStdString(Translate(std::string(text ? text : "")));
}
