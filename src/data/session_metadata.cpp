/*
 * Turns a stored row into the resume record and the finals state map into JSON text. The record is
 * a plain value: its counters are replaced on a copy, and comparison and hashing cover the same
 * six fields.
 */
#include "data/session_metadata.h"

#include "data/log_category.h"
#include "data/map_values.h"

#include "data/json_variant.h"

#include <QHash>

#include <nlohmann/json.hpp>

using namespace mapvalues;


SessionMetadata SessionMetadata::fromMap(const QVariantMap &row)
{
    SessionMetadata m;
    // An absent or empty finals_state gives no state and no log line; `error` is set only for a
    // value that is there but cannot be used.
    if (!isAbsent(row, QStringLiteral("finals_state"))) {
        const QVariant value = row.value(QStringLiteral("finals_state"));
        QString error;
        if (!isText(value)) {
            error = QStringLiteral("finals_state is not a text");
        } else if (!value.toString().isEmpty()) {
            m.finalsState = decodeJsonObject(value.toString(), &error);
        }
        if (!error.isEmpty())
            qCInfo(lcData).noquote() << QStringLiteral("Error decoding finals state: ") + error;
    }
    m.id = optionalText(row, QStringLiteral("id")).value_or(QString());
    m.sessionId = optionalText(row, QStringLiteral("sessionId")).value_or(QString());
    m.seriesCompleted = int(integerOr(row, QStringLiteral("seriesCompleted"), 0));
    m.shotsFired = int(integerOr(row, QStringLiteral("shotsFired"), 0));
    m.timeElapsed = int(integerOr(row, QStringLiteral("timeElapsed"), 0));
    m.timeRemaining = int(integerOr(row, QStringLiteral("timeRemaining"), 0));
    return m;
}

// The parameters hide the members of the same name. Both ids and finalsState are carried over
// unchanged.
SessionMetadata SessionMetadata::copyWith(int seriesCompleted, int shotsFired, int timeElapsed, int timeRemaining) const
{
    SessionMetadata copy = *this;
    copy.seriesCompleted = seriesCompleted;
    copy.shotsFired = shotsFired;
    copy.timeElapsed = timeElapsed;
    copy.timeRemaining = timeRemaining;
    return copy;
}

QString SessionMetadata::toString() const
{
    return QStringLiteral("SessionMetadata(id: %1, sessionId: %2, seriesCompleted: %3, shotsFired: %4, timeElapsed: %5, timeRemaining: %6)")
        .arg(id, sessionId)
        .arg(seriesCompleted)
        .arg(shotsFired)
        .arg(timeElapsed)
        .arg(timeRemaining);
}

// finalsState takes no part, so two records that differ only in it are equal; qHash leaves it out
// too, as equal records must hash alike.
bool SessionMetadata::operator==(const SessionMetadata &other) const
{
    return id == other.id && sessionId == other.sessionId && seriesCompleted == other.seriesCompleted
        && shotsFired == other.shotsFired && timeElapsed == other.timeElapsed && timeRemaining == other.timeRemaining;
}

size_t qHash(const SessionMetadata &m, size_t seed)
{
    return qHashMulti(seed, m.id, m.sessionId, m.seriesCompleted, m.shotsFired, m.timeElapsed, m.timeRemaining);
}

QString finalsStateJson(const QVariantMap &state)
{
    using namespace finalsstate;
    // A QVariantMap is ordered by key, which would put isComplete before timeLimit; the list fixes
    // the order instead.
    return QString::fromStdString(jsonFromMap(state, {kCurrentPhase, kTimeLimit, kIsComplete, kPlayerId}).dump());
}
