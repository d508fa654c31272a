#pragma once

#include "simulations/shadow_match/shadow_match_result.h"

#include <QDateTime>
#include <QObject>

#include <optional>

// A shot-by-shot duel against one recorded athlete (shown as Rozozi Deziv). The scoring screen
// starts it, hands it each user match shot, asks for the opponent's next recorded shot at each
// reveal, and completes it at match end.
//
// Both sides are credited alike: under integer scoring (10 m air pistol) the integer part of each
// score, the user's integer score and the opponent's recorded score cut to an integer; the
// decimal scores otherwise.
class ShadowMatchService : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool active READ isActive NOTIFY activeChanged)
    Q_PROPERTY(double userTotal READ userTotal NOTIFY totalsChanged)
    Q_PROPERTY(double opponentTotal READ opponentTotal NOTIFY totalsChanged)
    Q_PROPERTY(int userShotCount READ userShotCount NOTIFY totalsChanged)
    Q_PROPERTY(int opponentShotIndex READ opponentShotIndex NOTIFY totalsChanged)

public:
    explicit ShadowMatchService(QObject *parent = nullptr);

    // Begins a duel and resets every counter; false (and nothing changes) when the opponent has
    // no recorded shots.
    bool startSession(EventType eventType, const CompetitorResult &opponent);
    // Forgets the duel: inactive, no opponent, counters zero.
    void clearSession();

    // Credits one user match shot; none without a running duel.
    std::optional<ShadowMatchShotResult> processUserShot(const Shot &shot);
    // Hands out the opponent's next recorded shot and credits it; none when there is no opponent
    // or every recorded shot has been handed out (nothing changes then).
    std::optional<CompetitionShot> getNextOpponentShot();
    // The outcome now; none without a running duel.
    std::optional<ShadowMatchResult> completeMatch() const;

    // A recorded shot as a target shot: metres to millimetres, y negated, integer score cut from
    // the recorded one, stamped `timestamp`.
    static Shot convertCompetitionShot(const CompetitionShot &shot, int index, const QDateTime &timestamp);

    bool isActive() const { return m_active; }
    std::optional<EventType> sessionEvent() const { return m_event; }
    const std::optional<CompetitorResult> &opponent() const { return m_opponent; }
    double userTotal() const { return m_userTotal; }
    double opponentTotal() const { return m_opponentTotal; }
    int userShotCount() const { return m_userShotCount; }
    int opponentShotIndex() const { return m_opponentShotIndex; }
    int opponentShotsRecorded() const { return m_opponent ? int(m_opponent->shots.size()) : 0; }
    bool isIntegerScoring() const { return m_event == EventType::airPistol10m; }

signals:
    void activeChanged();
    void sessionChanged();
    void totalsChanged();

private:
    double credited(double score) const;

    bool m_active = false;
    std::optional<EventType> m_event;
    std::optional<CompetitorResult> m_opponent;
    int m_opponentShotIndex = 0;
    double m_userTotal = 0.0;
    double m_opponentTotal = 0.0;
    int m_userShotCount = 0;
    QList<double> m_userScores;
};
