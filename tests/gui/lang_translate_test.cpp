#include "lang/Localiser.h"

#include <QString>
#include <gtest/gtest.h>

#include <string>

TEST(LangTranslateQt, QtTextsPassThroughTheTranslator)
{
    // Without a language file texts come back less their marks and blanks.
    QString q = Translate(QString(" Picked ball number #%1# ").arg(17));
    EXPECT_EQ(q, "Picked ball number 17");
    EXPECT_EQ(Translate("Gr\u00fc\u00dfe #x#"), QString::fromUtf8("Gr\u00fc\u00dfe x"));
    std::string s = Translate(std::string("Sequence #3# initiated"));
    EXPECT_EQ(s, "Sequence 3 initiated");
    EXPECT_EQ(Translate(QString("   ")), QString("   "));
}
