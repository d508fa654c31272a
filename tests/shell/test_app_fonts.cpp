/*
 * Checks that font registration yields three families, that the display names the screens ask for
 * resolve to registered families, and that registering again returns the same list.
 */
#include "ui/app_fonts.h"

#include <QFont>
#include <QFontInfo>

#include <gtest/gtest.h>

TEST(AppFonts, TheScreensDisplayFamiliesResolveToTheShippedFonts)
{
    const QStringList registered = AppFonts::registerApplicationFonts();
    EXPECT_EQ(registered.size(), 3) << registered.join(QLatin1Char(',')).toStdString();
    EXPECT_EQ(AppFonts::resolvedFamily(QStringLiteral("Iceland")), QStringLiteral("Play"));
    EXPECT_EQ(AppFonts::resolvedFamily(QStringLiteral("ArmyBuster")), QStringLiteral("Bebas Neue"));
    // Compared by its place in the list, so this line depends on the order of registration.
    EXPECT_EQ(AppFonts::resolvedFamily(QStringLiteral("Redemption")), registered.value(2));
    // A second call registers nothing twice.
    EXPECT_EQ(AppFonts::registerApplicationFonts(), registered);
}
