/*
 * Pins the values of the shared text styles by calling each getter with optional arguments given
 * or left out, then comparing family, size, weight and colour. A changed default shows up here as
 * a failed comparison.
 */
#include "ui/app_typography.h"

#include <gtest/gtest.h>

TEST(AppTypography, StylesFillDefaultsAndFixTheirFamily)
{
    const TextStyle body = AppTypography::getBodyStyle();
    EXPECT_EQ(body.family, QStringLiteral("Arial"));
    EXPECT_EQ(body.fontSize, 14);
    EXPECT_EQ(body.fontWeight, 400);
    EXPECT_EQ(body.color, QColor(QStringLiteral("#1F2937")));

    // Only a size is passed, so the weight and colour checked below are the defaults.
    const TextStyle title = AppTypography::getTitleStyle(30);
    EXPECT_EQ(title.family, QStringLiteral("Times New Roman"));
    EXPECT_EQ(title.fontWeight, 700);
    EXPECT_EQ(title.color, QColor(QStringLiteral("#6B7280")));

    // An empty colour selects the default grey, while a given one, red here, replaces it.
    EXPECT_EQ(AppTypography::getLabelStyle(std::nullopt).color, QColor(QStringLiteral("#6B7280")));
    EXPECT_EQ(AppTypography::getLabelStyle(QColor(Qt::red)).color, QColor(Qt::red));
    EXPECT_EQ(AppTypography::getLabelStyle(std::nullopt).fontSize, 12);
    EXPECT_EQ(AppTypography::getLabelStyle(std::nullopt).fontWeight, 500);

    const TextStyle button = AppTypography::getButtonStyle(std::nullopt);
    EXPECT_EQ(button.family, QStringLiteral("Impact"));
    EXPECT_FALSE(button.hasColor()); // the button's own foreground applies
    EXPECT_EQ(button.fontSize, 16);
    EXPECT_EQ(button.fontWeight, 600);

    const TextStyle score = AppTypography::getScoreStyle(18);
    EXPECT_EQ(score.family, QStringLiteral("Verdana"));
    EXPECT_EQ(score.fontWeight, 700);
    EXPECT_EQ(score.color, QColor(QStringLiteral("#374151")));
    // The size ends up in the QFont as pixels, not points; a font sized in points would report a
    // pixelSize of -1.
    EXPECT_EQ(score.font().pixelSize(), 18);
}
