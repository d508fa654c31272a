/*
 * Maps between players, event codes and 10 m events, builds the match configuration from them, and
 * sums a finished match's shots into series and overall totals.
 */
#include "simulations/shared/simulation_match.h"
#include "rules/decimal_total.h"

EventType simulationEvent(const QString &code)
{
    // An unknown or empty code falls through to air pistol.
    return code == u"ARM" || code == u"ARW" ? EventType::airRifle10m : EventType::airPistol10m;
}

QString simulationEventCode(const Player &player)
{
    const bool rifle = player.currentEventType() == EventType::airRifle10m;
    return QString(rifle ? QStringLiteral("AR") : QStringLiteral("AP")) + (player.isMale ? u'M' : u'W');
}

MatchConfig simulationMatchConfig(MatchMode mode, const std::optional<Player> &player, const QString &code)
{
    const EventType event = simulationEvent(code);
    MatchConfig c;
    // Assigns only the MatchFormat base of the config, so the preset fills those fields in one
    // step; the match's own fields are set after it.
    static_cast<MatchFormat &>(c) = matchFormat(mode, event);
    c.mode = mode;
    c.player = player;
    c.eventType = event;
    c.competitionEventCode = code;
    return c;
}

ShooterTotals shooterTotals(const QList<Series> &series, bool integerScoring)
{
    ShooterTotals out;
    for (const Series &s : series) {
        // Tells a series of misses from one without match shots, as both sum to 0: the first must
        // keep its column, the second must add none.
        bool hasMatchShots = false;
        double sum = 0.0;
        for (const Shot &shot : s.shots) {
            if (shot.type != ShotType::match)
                continue;
            hasMatchShots = true;
            const double value = integerScoring ? double(shot.score) : shot.decimalScore;
            // The series sum and the total are added up side by side from the same value, so both
            // follow the same scoring rule.
            sum = DecimalTotal::add(sum, value);
            out.total = DecimalTotal::add(out.total, value);
            if (shot.isInnerTen)
                ++out.innerTens;
        }
        if (hasMatchShots)
            out.seriesTotals << sum;
    }
    return out;
}

MatchCompleteView simulationMatchCompleteView()
{
    return {.overlay = false,
            .certificateTimer = false,
            .skippedLine = QStringLiteral("Competition mode: Skipping match complete overlay")};
}
