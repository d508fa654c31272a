// The match clock through the application as main() starts it: a shooter of each event opens each
// timed match from the match selector, and the clock runs the sighting and the match time its
// preset gives, the times the mode card promises where the card says them.

#include "running_application.h"
#include "wait.h"

#include "core/clock.h"
#include "data/enums.h"
#include "match/match_clock.h"
#include "match/match_flow.h"
#include "navigation/match_mode_cards.h"
#include "rules/match_format.h"
#include "scoring_screen/home_screen_state.h"

#include <QRegularExpression>
#include <QTimer>

#include <optional>

#include <gtest/gtest.h>

namespace {

// The times a mode card's subtitle promises, in seconds: "15min Sight + 45min Match" both, "1h
// 15min" or "50 Minutes" the match alone; none where the card names no time (the 25 m cards).
struct CardTimes
{
    std::optional<int> sighting;
    std::optional<int> match;
};

CardTimes cardTimes(const QString &subtitle)
{
    static const QRegularExpression time(QStringLiteral(R"((?:(\d+)h\s*)?(?:(\d+)\s*min)?)"),
                                         QRegularExpression::CaseInsensitiveOption);
    QList<int> found;
    for (auto it = time.globalMatch(subtitle); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (m.capturedLength(1) + m.capturedLength(2) > 0)
            found << 3600 * m.captured(1).toInt() + 60 * m.captured(2).toInt();
    }
    CardTimes times;
    if (subtitle.contains(QStringLiteral("Sight")) && found.size() == 2)
        times = {found[0], found[1]};
    else if (found.size() == 1)
        times.match = found[0];
    return times;
}

class ClockRoadsTest : public RunningApplicationTest
{
protected:
    // The time runs on the virtual clock: with the test's real time on the way to the screen,
    // under the test's hand once the match shows.
    void SetUp() override
    {
        RunningApplicationTest::SetUp();
        clock.emplace(QDateTime::currentDateTime());
        QObject::connect(&timeLapse, &QTimer::timeout, &timeLapse, [this] { clock->clock().advance(10); });
    }
    void seconds(int count) { clock->clock().advance(qint64(count) * 1000); }

    // Outlives the application, which the fixture's tear-down ends.
    std::optional<ScopedVirtualClock> clock;
    QTimer timeLapse;
};

} // namespace

TEST(ClockRoadsCardTimes, ReadsTheTimesACardSays)
{
    struct Case
    {
        const char *subtitle;
        std::optional<int> sighting, match;
    };
    const Case cases[] = {
        {"Rifle Prone\n15min Sight + 35min Match", 900, 2100},
        {"3P Match (3\u00d720)\n15min Sight + 90min Match", 900, 5400},
        {"Standard Match\n50 Minutes", std::nullopt, 3000},
        {"ISSF Competition\n1h 15min", std::nullopt, 4500},
        {"Free Pistol\n1h 30min (ISSF EST)", std::nullopt, 5400},
        {"Free Pistol Half\n30 Shots - 45min", std::nullopt, 2700},
        {"Sports Pistol Half\n15 Precision + 15 Rapid", std::nullopt, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.subtitle);
        const CardTimes t = cardTimes(QString::fromUtf8(c.subtitle));
        EXPECT_EQ(t.sighting, c.sighting);
        EXPECT_EQ(t.match, c.match);
    }
}

// Every event's two timed matches: the sighting the match opens in, and the match time the clock
// starts at when the sighting runs out, are the preset's and the card's.
TEST_F(ClockRoadsTest, EveryEventsMatchRunsTheSightingAndMatchTimeItsCardPromises)
{
    const EventType events[] = {EventType::airPistol10m,   EventType::airRifle10m,   EventType::sportsPistol25m,
                                EventType::standardPistol25m, EventType::centreFire25m, EventType::rapidFire25m,
                                EventType::rifleProne50m,  EventType::rifle3P50m,    EventType::freePistol50m};
    int index = 0;
    for (const EventType event : events) {
        for (const MatchMode mode : {MatchMode::match40, MatchMode::match60}) {
            const MatchModeConfig card = MatchModeCards::getMatchModeConfig(mode, event);
            SCOPED_TRACE(testing::Message() << valueName(event).toStdString() << " " << textForm(mode).toStdString()
                                            << " card \"" << card.subtitle.toStdString() << "\"");
            const MatchFormat preset = matchFormat(mode, event);
            const CardTimes promised = cardTimes(card.subtitle);
            if (promised.sighting) {
                EXPECT_EQ(preset.sightingTime, *promised.sighting) << "the preset keeps the card's sighting";
            }
            if (promised.match) {
                EXPECT_EQ(preset.matchDuration, *promised.match) << "the preset keeps the card's match time";
            }

            const QString name = QStringLiteral("Shooter %1").arg(++index);
            storeShooter(QStringLiteral("s%1").arg(index), name, event);
            timeLapse.start(10);
            ASSERT_TRUE(start());
            HomeScreenState *state = startMatchByKeyboard(name, mode);
            ASSERT_NE(state, nullptr);
            timeLapse.stop();
            MatchClock &matchClock = *state->matchFlow()->clock();
            ASSERT_EQ(matchClock.currentPhase(), MatchPhase::sighting);
            // The seconds the sighting ran on the way here, whole ticks of its clock.
            const int ran = int(matchClock.matchStartTime().msecsTo(Clock::instance().now()) / 1000);
            EXPECT_EQ(matchClock.remainingTime() + ran, promised.sighting.value_or(preset.sightingTime));

            seconds(matchClock.remainingTime() + 1);
            ASSERT_EQ(matchClock.currentPhase(), MatchPhase::match);
            EXPECT_EQ(matchClock.remainingTime(), promised.match.value_or(preset.matchDuration))
                << "the match clock's start, held through the STOP pause";
            stop();
        }
    }
}
