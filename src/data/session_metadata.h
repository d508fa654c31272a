#pragma once

#include "data/record_format_error.h"

#include <QString>
#include <QVariantMap>

#include <optional>

// The keys of the finals state map that the scoring screen saves beside a 10 m final.
namespace finalsstate {
inline constexpr const char *kCurrentPhase = "currentPhase"; // "FinalsPhase.<value>"
inline constexpr const char *kTimeLimit = "timeLimit";       // remaining match time, whole seconds
inline constexpr const char *kIsComplete = "isComplete";     // the final's phase is completed
inline constexpr const char *kPlayerId = "playerId";         // the player's id or "practice"
} // namespace finalsstate

// The small resume record kept beside a running session.
struct SessionMetadata
{
    QString id;        // "<sessionId>_meta"
    QString sessionId;
    int seriesCompleted = 0; // index of the current series
    int shotsFired = 0;
    int timeElapsed = 0;     // whole seconds
    int timeRemaining = 0;   // whole seconds
    std::optional<QVariantMap> finalsState;

    // Reads a session_metadata row. A finals state that is not a JSON object text gives none (with
    // a debug line); a counter that is present but not an integer throws RecordFormatError.
    static SessionMetadata fromMap(const QVariantMap &row);

    SessionMetadata copyWith(int seriesCompleted, int shotsFired, int timeElapsed, int timeRemaining) const;

    // "SessionMetadata(id: ..., sessionId: ..., seriesCompleted: n, shotsFired: n, timeElapsed: n, timeRemaining: n)"
    QString toString() const;

    bool operator==(const SessionMetadata &other) const;
};

size_t qHash(const SessionMetadata &metadata, size_t seed = 0);

// The finals state map as compact JSON text, the four known keys first in their order.
QString finalsStateJson(const QVariantMap &state);
