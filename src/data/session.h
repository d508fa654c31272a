#pragma once

#include "core/clock.h"
#include "data/enums.h"
#include "data/record_format_error.h"
#include "data/series.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariantMap>

struct MatchConfig;
struct MatchFormat;
struct Player;

// A shooting session with its series. A value: a changed session is a new record.
struct Session
{
    QString id = newSessionId(); // a new UUID version 4 when not given
    QString playerId;            // the player's id, or "practice"
    MatchMode matchType = MatchMode::practice;
    TargetType targetType = TargetType::airPistol;
    QString status = QStringLiteral("in_progress"); // "in_progress" or "complete"
    double totalScore = 0.0;                        // integer total kept as a real
    double totalDecimalScore = 0.0;
    QDateTime startTime;
    QDateTime lastUpdated = Clock::instance().now();
    int elapsedTime = 0; // whole seconds
    bool includedPrepTime = false;
    bool includedSightingTime = false;
    QList<Series> series;
    MatchPhase currentPhase = MatchPhase::preparation;
    int remainingTime = 0; // whole seconds
    int shotsRemaining = 0;
    bool isPaused = false;
    // The event the session was shot in (its row's eventType); none when the row names none.
    std::optional<EventType> eventType;

    static QString newSessionId();

    // A session from a sessions row and its already loaded series. Writes its debug lines and
    // throws RecordFormatError for a row it cannot read.
    static Session fromMap(const QVariantMap &row, const QList<Series> &series);

    // The same session with another series list.
    Session copyWith(const QList<Series> &newSeries) const;

    // Match shots that complete a session of this kind: practice 999, match40 40, the finals 24, else 60.
    int requiredShots() const;
    // The match shots filed in the series (sighting shots apart).
    int matchShotsFiled() const;
    // The match's own total: the shots filed and the shots it still has to go. The match flow files
    // every match shot into a series and counts it off the shots remaining, so their sum is the total
    // the match started with, whatever its event, format or programme gave it (a 30-shot half match
    // 30, practice 999). What a view of a stored session counts the shots against.
    int matchTotalShots() const;
    // Match shots of every series, plus their sighting shots when sighting time was included.
    int totalShotsFired() const;
    // No shot of any kind in any series, match or sighting shot: a session the shooter never
    // fired in, which a clean-up may delete. Sighting shots count here whatever the sighting
    // time: a stored session keeps no such flag.
    bool holdsNoShots() const;
    bool isComplete() const;
    // The name of the match the session is: its mode's name for its own event ("Half Match" for a
    // 30-shot three-positions match, "40 Shot Match" for a 40-shot one; matchLabel in
    // rules/mode_traits.h).
    QString matchName() const;

    // The format the session was shot in, by its mode and event: the phases it had and their
    // times. The sessions row keeps no columns for the two phase switches, so a stored session had
    // its own format's; a switch the record carries (an imported session's) counts as well. The
    // resume and the review of a stored session both take it, so both tell the same.
    MatchFormat ownFormat() const;

    // The preset that resumes this session: its mode, its event (none for a row that names none),
    // its own format's phases and their times, the time it has left, and as total shots the
    // match's own total (shots filed plus shots remaining).
    MatchConfig getMatchConfig(const std::optional<Player> &player) const;

    // "Session(id: ..., player: ..., type: MatchMode.x, score: 512.3)"
    QString toString() const;

    // Equal when id, playerId, matchType and status are equal.
    bool operator==(const Session &other) const;
};

size_t qHash(const Session &session, size_t seed = 0);

// Match shots that complete a session of the given kind.
int requiredShotsFor(MatchMode mode);
