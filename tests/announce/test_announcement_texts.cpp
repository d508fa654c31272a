/*
 * Checks the wording of spoken announcements and the choice of a voice to speak them. Shot
 * positions become clock hours first, because a shot's text ends with its hour; rounded totals,
 * durations and the welcome sentences built on them follow. The voice tests sort voices into
 * buckets by accent and gender, then ask for a best match, which falls back in steps when the
 * wanted bucket is empty. The tests share no state, and several walk a table of inputs and
 * expected results.
 */
#include "announce/announcement_texts.h"
#include "announce/voice_selection.h"
#include "core/text_format.h"
#include "data/series_total_text.h"

#include "qt_printers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace std::chrono_literals;

namespace {

// A position at `degrees` clockwise from straight up, `radius` mm from the centre (+y down).
std::pair<double, double> atClockAngle(long double degrees, long double radius = 20.0L)
{
    const long double radians = degrees * std::numbers::pi_v<long double> / 180.0L;
    // Angles start at the top and y grows downwards, hence sine for x and negated cosine for y: 0
    // degrees gives (0, -20), and 90 degrees gives x = 20 with y practically 0.
    return {static_cast<double>(radius * std::sin(radians)), static_cast<double>(-radius * std::cos(radians))};
}

} // namespace

TEST(ClockHour, AxesCentreAndDiagonals)
{
    struct Case { double x, y; int hour; };
    // The signed zeros matter because atan2 tells them apart, yet the centre must give 3 in each
    // form. Coordinates near 1e308 or 1e-300 would overflow or vanish if squared. A NaN in either
    // coordinate also gives 3.
    const Case cases[] = {
        {0, -5, 12}, {5, 0, 3}, {0, 5, 6}, {-5, 0, 9},
        {0, 0, 3}, {-0.0, 0.0, 3}, {0.0, -0.0, 3}, {-0.0, -0.0, 3},
        // Exactly between two hours: the later hour clockwise.
        {5, -5, 2}, {5, 5, 5}, {-5, 5, 8}, {-5, -5, 11},
        {0.1, 0.1, 5}, {1e-3, -1e-3, 2}, {123.456, 123.456, 5}, {-7.3, -7.3, 11}, {3e-300, 3e-300, 5},
        {1e308, -1e308, 2}, {-INFINITY, 0, 9}, {NAN, 4, 3}, {4, NAN, 3},
    };
    for (const Case &c : cases)
        EXPECT_EQ(clockHour(c.x, c.y), c.hour) << c.x << ", " << c.y;
}

TEST(ClockHour, DiagonalsNeverSlipToTheEarlierHourAtAnyScale)
{
    // A diagonal is exactly on the border between two hours; whatever its length, it must give the
    // later hour, never the one an angle rounded a hair low would give.
    for (int exponent = -20; exponent <= 20; ++exponent) {
        // Both coordinates get the same rounded magnitude, so even 1.1, which has no exact binary
        // form, lies exactly on the diagonal.
        for (double mantissa : {1.0, 1.1, 2.5, 3.3, 7.77, 9.999}) {
            const double d = mantissa * std::pow(10.0, exponent);
            EXPECT_EQ(clockHour(d, d), 5) << d;
            EXPECT_EQ(clockHour(d, -d), 2) << d;
            EXPECT_EQ(clockHour(-d, d), 8) << d;
            EXPECT_EQ(clockHour(-d, -d), 11) << d;
        }
    }
}

TEST(ClockHour, FifteenDegreeBordersSplitNeighbouringHours)
{
    // At radius 20 this many degrees move the point about 3.5e-10 mm, far more than the spacing of
    // doubles of that size, so both probes stay on their own side of the border.
    const long double eps = 1e-9L;
    struct Case { long double border; int before, after; };
    // Hours are centred on multiples of 30 degrees, so 12 ends and 1 begins at 15. The borders at
    // 45, 135, 225 and 315 are the diagonals tested above.
    const Case cases[] = {{15, 12, 1}, {75, 2, 3}, {105, 3, 4}, {165, 5, 6}, {195, 6, 7},
                          {255, 8, 9}, {285, 9, 10}, {345, 11, 12}};
    for (const Case &c : cases) {
        const auto [bx, by] = atClockAngle(c.border - eps);
        const auto [ax, ay] = atClockAngle(c.border + eps);
        EXPECT_EQ(clockHour(bx, by), c.before) << "just before " << static_cast<double>(c.border);
        EXPECT_EQ(clockHour(ax, ay), c.after) << "just after " << static_cast<double>(c.border);
    }
    // Every hour's own direction.
    for (int hour = 1; hour <= 12; ++hour) {
        const auto [x, y] = atClockAngle(30.0L * hour, 3.0L);
        EXPECT_EQ(clockHour(x, y), hour);
    }
}

TEST(AnnouncementTexts, ShotTexts)
{
    EXPECT_EQ(shotAnnouncementText(10.0, 0, -5), "10.0 at 12 o'clock");
    EXPECT_EQ(shotAnnouncementText(10.4, 5, -5), "10.4 at 2 o'clock");
    EXPECT_EQ(shotAnnouncementText(9.8, 5, 5), "9.8 at 5 o'clock");
    // A score of zero or below drops the direction, although a position is given.
    EXPECT_EQ(shotAnnouncementText(0.0, 3, 3), "Miss");
    EXPECT_EQ(shotAnnouncementText(-1.0, 3, 3), "Miss");
}

TEST(AnnouncementTexts, SpokenTotalsRoundToTheNearestTenth)
{
    struct Case { double total; const char *words; };
    // Rounding has to carry into the whole number: 95.99999999999 becomes 96 and 99.96 becomes
    // 100. A tenth of zero is not spoken.
    const Case cases[] = {
        {95.0, "95"}, {95.3, "95 point 3"}, {95.29999999999, "95 point 3"}, {96.0, "96"},
        {95.99999999999, "96"}, {572.9, "572 point 9"}, {0.0, "0"}, {0.04, "0"}, {99.96, "100"},
        {0.1 + 0.2, "0 point 3"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(spokenPoints(c.total), c.words) << c.total;

    EXPECT_EQ(SeriesTotalText::spoken(95.29999999999), "Total 95 point 3");
    EXPECT_EQ(stageCompleteText("Precision", 276.0), "Precision stage complete. Total 276");
    EXPECT_EQ(matchCompleteText(572.9), "Match complete. Final score 572 point 9");
    EXPECT_EQ(attentionText(), "Attention");
    EXPECT_EQ(stopText(), "Stop");
}

TEST(AnnouncementTexts, DurationWords)
{
    struct Case { std::chrono::milliseconds d; const char *words; };
    // Seconds are cut off, not rounded, so 119 s is 1 minute. From 60 minutes on both parts are
    // spoken, even 0 minutes, and each takes its own singular or plural.
    const Case cases[] = {
        {0ms, "0 minutes"}, {30s, "0 minutes"}, {1min, "1 minute"}, {119s, "1 minute"}, {45min, "45 minutes"},
        {60min, "1 hour and 0 minutes"}, {61min, "1 hour and 1 minute"}, {75min, "1 hour and 15 minutes"},
        {121min + 59s, "2 hours and 1 minute"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(durationWords(c.d), c.words) << c.d.count();
}

TEST(AnnouncementTexts, WelcomeTexts)
{
    EXPECT_EQ(matchWelcomeText(75min, "Match 60", "Shooter", 15min, 60),
              "Welcome Shooter to Match 60 match. You have 15 minutes sighting time, then 1 hour and 15 minutes to "
              "complete 60 shots.");
    EXPECT_EQ(matchWelcomeText(75min, "Match 60", "Shooter", std::nullopt, 60),
              "Welcome Shooter to Match 60 match. You have 1 hour and 15 minutes to complete 60 shots.");
    // A sighting time below one second uses the form without sighting.
    EXPECT_EQ(matchWelcomeText(30s, "Practice", "Ana", 0s, 999),
              "Welcome Ana to Practice match. You have 0 minutes to complete 999 shots.");
    EXPECT_EQ(matchWelcomeText(60min, "Practice", "Ana", 999ms, 10),
              "Welcome Ana to Practice match. You have 1 hour and 0 minutes to complete 10 shots.");
    EXPECT_EQ(goodLuckText(), "All the best for your match.");
}

TEST(VoiceSelection, SortsVoicesByAccentAndGender)
{
    using VoiceSelection::categorizeVoices;
    // Locales are written with an underscore or a hyphen, and both must be understood. A voice
    // without a name still gets a bucket, here uk_male.
    const QList<SpeechVoice> voices{{"Hazel", "en_GB"}, {"Ravi", "en-IN"}, {"", "en-AU"},
                                    {"Amelie", "fr-FR"}, {"Samantha", "en-US"}, {"kal", "en_US"},
                                    {"Priya", "en-US"}, {"Moira", "en-IE"}};
    const auto buckets = categorizeVoices(voices);
    EXPECT_EQ(buckets.bucket("uk_female"), (QList<SpeechVoice>{{"Hazel", "en_GB"}, {"Moira", "en-IE"}}));
    EXPECT_EQ(buckets.bucket("indian_male"), (QList<SpeechVoice>{{"Ravi", "en-IN"}}));
    EXPECT_EQ(buckets.bucket("uk_male"), (QList<SpeechVoice>{{"", "en-AU"}}));
    // A name alone makes the accent: Priya is Indian whatever the locale.
    EXPECT_EQ(buckets.bucket("indian_female"), (QList<SpeechVoice>{{"Priya", "en-US"}}));
    EXPECT_EQ(buckets.bucket("us_female"), (QList<SpeechVoice>{{"Samantha", "en-US"}}));
    EXPECT_EQ(buckets.bucket("us_male"), (QList<SpeechVoice>{{"kal", "en_US"}}));
    // The six buckets checked above already hold seven voices, so a sum of seven also proves that
    // no further bucket holds one.
    int total = 0;
    for (const auto &list : buckets.lists)
        total += list.size();
    EXPECT_EQ(total, 7) << "fr-FR must be ignored";
}

TEST(VoiceSelection, FallbackOrder)
{
    using namespace VoiceSelection;
    using Rule = Pick::Rule;
    {
        // There is no US voice, so the search falls back. Ravi wins although Priya has the wanted
        // gender.
        const auto buckets = categorizeVoices({{"Ravi", "en-IN"}, {"Priya", "en-IN"}});
        const auto pick = findBestVoice(buckets, "female", "us");
        ASSERT_TRUE(pick);
        EXPECT_EQ(pick->voice.name, "Ravi"); // indian_male before the first non-empty bucket
        EXPECT_EQ(pick->rule, Rule::indianMale);
    }
    {
        // Samantha is listed first, yet Alex is picked: the last resort does not simply take the
        // first voice it was given.
        const auto buckets = categorizeVoices({{"Samantha", "en-US"}, {"Alex", "en-US"}});
        const auto pick = findBestVoice(buckets, "male", "indian");
        ASSERT_TRUE(pick);
        EXPECT_EQ(pick->voice.name, "Alex");
        EXPECT_EQ(pick->rule, Rule::ultimate);
    }
    {
        const auto buckets = categorizeVoices({{"Samantha", "en-US"}, {"Zira", "en-US"}});
        const auto pick = findBestVoice(buckets, "male", "indian");
        ASSERT_TRUE(pick);
        EXPECT_EQ(pick->voice.name, "Samantha");
    }
    {
        // Hazel matches both wishes. Once only Daniel is left, the accent is kept and the gender
        // given up.
        const auto buckets = categorizeVoices({{"Hazel", "en_GB"}, {"Daniel", "en_GB"}});
        EXPECT_EQ(findBestVoice(buckets, "female", "uk")->rule, Rule::exact);
        EXPECT_EQ(findBestVoice(buckets, "female", "uk")->voice.name, "Hazel");
        const auto other = categorizeVoices({{"Daniel", "en_GB"}});
        EXPECT_EQ(findBestVoice(other, "female", "uk")->rule, Rule::sameAccent);
    }
    // Sorting drops the French voice, which leaves nothing to fall back on, so the result is
    // empty.
    EXPECT_FALSE(findBestVoice(categorizeVoices({{"Amelie", "fr-FR"}}), "male", "indian"));
}
