/*
 * Turns a stored session row and its loaded series into a Session, and answers how many shots it
 * holds, how long the match is and whether it is finished. fromMap() either returns a session with
 * its fields read or throws, so no half-read session reaches a caller. The shot counts are worked
 * out from the series list at each call, while the scores and the shots remaining are stored
 * values that do not follow a change to that list.
 */
#include "data/session.h"

#include "core/text_format.h"
#include "data/log_category.h"
#include "data/map_values.h"
#include "rules/decimal_total.h"
#include "rules/match_format.h"
#include "rules/mode_traits.h"
#include "rules/stage_25m.h"

#include <QHash>
#include <QUuid>

#include <algorithm>

using namespace mapvalues;

namespace {

QDateTime requiredDate(const QVariantMap &row, const QString &key)
{
    const QString text = requiredText(row, key);
    const auto parsed = parseIsoLocal(text);
    if (!parsed)
        throw RecordFormatError(QStringLiteral("\"%1\" is not a date: %2").arg(key, text).toStdString());
    return *parsed;
}

// A missing or non-text value becomes an empty string, so the enum parsers get a text in every
// case and this step raises no error for the row.
QString optionalEnumText(const QVariantMap &row, const QString &key)
{
    const QVariant v = row.value(key);
    return isText(v) ? v.toString() : QString();
}

} // namespace

QString Session::newSessionId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

Session Session::fromMap(const QVariantMap &row, const QList<Series> &series)
{
    qCInfo(lcData).noquote() << QStringLiteral("Creating Session from map:");
    qCInfo(lcData).noquote() << QStringLiteral("ID: ") + valueText(row.value(QStringLiteral("id")));
    qCInfo(lcData).noquote() << QStringLiteral("Match Type: ") + valueText(row.value(QStringLiteral("matchType")));
    try {
        Session s;
        s.id = requiredText(row, QStringLiteral("id"));
        s.playerId = requiredText(row, QStringLiteral("playerId"));
        s.matchType = matchModeFromText(optionalEnumText(row, QStringLiteral("matchType")));
        s.targetType = targetTypeFromText(optionalEnumText(row, QStringLiteral("targetType")));
        s.currentPhase = matchPhaseFromText(optionalEnumText(row, QStringLiteral("currentPhase")));
        s.status = optionalText(row, QStringLiteral("status")).value_or(QStringLiteral("in_progress"));
        s.totalScore = looseReal(row.value(QStringLiteral("totalScore")));
        s.totalDecimalScore = DecimalTotal::tenthExact(looseReal(row.value(QStringLiteral("totalDecimalScore"))));
        s.startTime = requiredDate(row, QStringLiteral("startTime"));
        // Only an absent value falls back to the start time, which must therefore be read first. A
        // value that is present but is no date still rejects the row.
        s.lastUpdated = isAbsent(row, QStringLiteral("lastUpdated")) ? s.startTime
                                                                      : requiredDate(row, QStringLiteral("lastUpdated"));
        s.elapsedTime = int(integerOr(row, QStringLiteral("duration"), 0));
        s.remainingTime = int(integerOr(row, QStringLiteral("remainingTime"), 0));
        s.shotsRemaining = int(integerOr(row, QStringLiteral("shotsRemaining"), 0));
        s.isPaused = isOne(row.value(QStringLiteral("isPaused")));
        s.includedPrepTime = isOne(row.value(QStringLiteral("includedPrepTime")));
        s.includedSightingTime = isOne(row.value(QStringLiteral("includedSightingTime")));
        s.eventType = eventTypeFromName(row.value(QStringLiteral("eventType")).toString());
        s.series = series;
        return s;
    } catch (const std::exception &e) {
        // The row is logged here because the callers see only the exception. The bare rethrow
        // keeps its type and message, and the history readers catch it for each row, so one bad
        // row costs one session.
        qCInfo(lcData).noquote() << QStringLiteral("Error creating Session from map: ") + QString::fromUtf8(e.what());
        qCInfo(lcData).noquote() << QStringLiteral("Map contents: ") + mapText(row);
        qCInfo(lcData).noquote() << QStringLiteral("Series count: ") + QString::number(series.size());
        throw;
    }
}

Session Session::copyWith(const QList<Series> &newSeries) const
{
    Session copy = *this;
    // Only the list is replaced: scores, shots remaining and lastUpdated keep their old values, so
    // matchTotalShots() can differ between the copy and the original.
    copy.series = newSeries;
    return copy;
}

int requiredShotsFor(MatchMode mode)
{
    return modeTraits(mode).requiredShots;
}

int Session::requiredShots() const
{
    return requiredShotsFor(matchType);
}

int Session::matchShotsFiled() const
{
    int filed = 0;
    for (const Series &s : series)
        filed += int(s.shots.size());
    return filed;
}

// The match format gives the length only for a 25 m event whose series count is below
// kOpenEnded25mSeries. Other sessions, open-ended 25 m ones included, are measured by their shots.
int Session::matchTotalShots() const
{
    // A 25 m match is as long as its series, whatever a row stored before that was counted
    // right (a standard pistol 30-shot match was once counted against 20).
    if (eventType && is25mEvent(*eventType) &&
        totalSeriesFor25mMatch(*eventType, format25mForMode(matchType), matchType) < kOpenEnded25mSeries)
        return matchFormat(matchType, eventType).totalShots;
    // A negative remainder counts as zero, so the total never drops below the shots filed: 25
    // filed and 15 to go give 40, 25 filed and -2 to go give 25.
    return matchShotsFiled() + std::max(0, shotsRemaining);
}

int Session::totalShotsFired() const
{
    int total = 0;
    for (const Series &s : series) {
        total += int(s.shots.size());
        // Ten match shots and five sighting shots give 15 with sighting time included, else 10.
        if (includedSightingTime)
            total += int(s.sightingShots.size());
    }
    return total;
}

bool Session::holdsNoShots() const
{
    // Also true for a session without series, as all_of holds for an empty range.
    return std::all_of(series.cbegin(), series.cend(),
                       [](const Series &s) { return s.shots.isEmpty() && s.sightingShots.isEmpty(); });
}

bool Session::isComplete() const
{
    return status == u"complete";
}

QString Session::matchName() const
{
    return matchLabel(matchType, eventType);
}

QString Session::toString() const
{
    return QStringLiteral("Session(id: %1, player: %2, type: %3, score: %4)")
        .arg(id, playerId, textForm(matchType), realText(totalDecimalScore));
}

bool Session::operator==(const Session &other) const
{
    // Scores, times and series are left out, so two states of one running session compare equal.
    return id == other.id && playerId == other.playerId && matchType == other.matchType && status == other.status;
}

size_t qHash(const Session &s, size_t seed)
{
    // Hashes the same four fields that operator== compares. A field added here alone would let
    // equal sessions hash differently and break QHash and QSet look-ups.
    return qHashMulti(seed, s.id, s.playerId, int(s.matchType), s.status);
}
