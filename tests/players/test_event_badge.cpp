// The event badge's texts and colours.

#include "players/event_badge.h"

#include <gtest/gtest.h>

// Runs a table of nine events through the style function and then through the badge object that
// takes the event as a number. The expected colours come in three groups: blue at 10 m, green at
// 25 m and violet at 50 m.
TEST(EventBadgeTest, EachEventHasItsShortNameInTheColoursOfItsDistance)
{
    const struct
    {
        EventType event;
        const char *text;
        const char *ink;
        const char *fill;
    } cases[] = {
        {EventType::airPistol10m, "AP 10m", "#1565c0", "#dceefb"},      {EventType::airRifle10m, "AR 10m", "#1565c0", "#dceefb"},
        {EventType::sportsPistol25m, "SP 25m", "#2e7d32", "#dcfbe5"},   {EventType::standardPistol25m, "STP 25m", "#2e7d32", "#dcfbe5"},
        {EventType::centreFire25m, "CFP 25m", "#2e7d32", "#dcfbe5"},    {EventType::rapidFire25m, "RFP 25m", "#2e7d32", "#dcfbe5"},
        {EventType::rifleProne50m, "R 50m Prone", "#6a1b9a", "#ede0fb"}, {EventType::rifle3P50m, "R 50m 3P", "#6a1b9a", "#ede0fb"},
        {EventType::freePistol50m, "FP 50m", "#6a1b9a", "#ede0fb"},
    };
    EventBadges badges;
    for (const auto &c : cases) {
        SCOPED_TRACE(valueName(c.event).toStdString());
        const EventBadgeStyle style = eventBadgeStyle(c.event);
        EXPECT_EQ(style.text, QString::fromLatin1(c.text));
        // QColor::name() gives lower-case #rrggbb, so the colours in the table must be written the
        // same way.
        EXPECT_EQ(style.textColor.name(), QString::fromLatin1(c.ink));
        EXPECT_EQ(style.background.name(), QString::fromLatin1(c.fill));
        // Compared with the style rather than the table, which ties the two ways of asking
        // together.
        EXPECT_EQ(badges.text(int(c.event)), style.text);
        EXPECT_EQ(badges.background(int(c.event)), style.background);
    }
    EXPECT_EQ(badges.text(99), QStringLiteral("AP 10m")) << "an unknown number reads as the first event";
}
