/*
 * Serves one tab's sessions to a list view. setSessions filters the full list by completeness and
 * resets the model; data then works out the value of the requested role from the stored session,
 * with title and the shared review texts doing the wording. The player matters only for titles.
 */
#include "review/session_card_model.h"

#include "review/review_texts.h"
#include "rules/mode_traits.h"

#include <algorithm>

SessionCardModel::SessionCardModel(bool complete, std::optional<Player> player, QObject *parent)
    : QAbstractListModel(parent)
    , m_complete(complete)
    , m_player(std::move(player))
{
}

void SessionCardModel::setSessions(const QList<Session> &sessions)
{
    // Taken before the reset, so that countChanged is sent only when the number of cards differs;
    // a change of contents with the same count is announced by the reset alone.
    const int before = count();
    beginResetModel();
    m_sessions.clear();
    for (const Session &session : sessions) {
        if (session.isComplete() == m_complete)
            m_sessions.append(session);
    }
    endResetModel();
    if (count() != before)
        emit countChanged();
}

int SessionCardModel::rowCount(const QModelIndex &parent) const
{
    // The list is flat: a valid parent is a card, and cards have no children.
    return parent.isValid() ? 0 : count();
}

QString SessionCardModel::title(const Session &session) const
{
    const QString dot = QStringLiteral(" • ");
    // A session of another event than the player's is named with its event: it opens as that event.
    QString match = session.matchName();
    // Without a player, or for a session that stores no event, there is nothing to compare and no
    // suffix is added.
    if (session.eventType && m_player && *session.eventType != m_player->currentEventType())
        match += QStringLiteral(" (") + shortName(*session.eventType) + u')';
    return (m_player ? m_player->name : QStringLiteral("Player")) + dot + match + dot +
           ReviewTexts::sessionScore(session) + QStringLiteral(" pts ") +
           (session.isComplete() ? QStringLiteral("✓") : QStringLiteral("▶")) + dot +
           ReviewTexts::cardDateTime(session.startTime);
}

QVariant SessionCardModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= count())
        return {};
    const Session &session = m_sessions[index.row()];
    const int required = session.matchTotalShots();
    const int fired = session.matchShotsFiled();
    switch (role) {
    case SessionIdRole:
        return session.id;
    case TitleRole:
        return title(session);
    case ProgressRole:
        // The casts keep the fraction: 15 of 30 gives 0.5. Extra shots are held at 1.0, and a
        // total of 0 gives 0.0 instead of a division by zero.
        return required > 0 ? std::clamp(double(fired) / double(required), 0.0, 1.0) : 0.0;
    case ShotsTextRole:
        return QStringLiteral("%1/%2").arg(fired).arg(required);
    case RemainingTextRole:
        // The time its clock shows when resumed: practice counts its time up, a match down.
        if (m_complete)
            return QString();
        return ReviewTexts::remainingTime(modeTraits(session.matchType).freePractice ? session.elapsedTime
                                                                                      : session.remainingTime);
    case ScoreTextRole:
        return QStringLiteral("Score: ") + ReviewTexts::sessionScore(session);
    case IsCompleteRole:
        return session.isComplete();
    default:
        return {};
    }
}

QHash<int, QByteArray> SessionCardModel::roleNames() const
{
    // QML delegates read the values under these names, so renaming one breaks its bindings.
    return {{SessionIdRole, "sessionId"},     {TitleRole, "title"},         {ProgressRole, "progress"},
            {ShotsTextRole, "shotsText"},     {RemainingTextRole, "remainingText"}, {ScoreTextRole, "scoreText"},
            {IsCompleteRole, "isComplete"}};
}
