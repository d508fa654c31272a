#pragma once

#include "data/competition_records.h"
#include "data/enums.h"

#include <QList>
#include <QMetaType>
#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

// The outcome of one elimination round.
struct TXFinalsEliminationResult
{
    QString name;      // the shooter's name, or the finalist's
    int placement = 0; // 8 in round 1 down to 3 in round 6
    bool isUser = false;
};

// One row of the standings.
struct TXFinalsStanding
{
    QString name;
    QString nation;
    double total = 0.0;
    int rank = 0;
    bool isUser = false;
    bool isEliminated = false;
    std::optional<int> eliminatedRound;
    QList<double> shots; // the shooter's shots so far; a finalist's whole recording
};

// The result of a final as the result screen and the report show it.
struct TXFinalsResult
{
    QList<TXFinalsStanding> standings;
    int placement = 0;
    double userTotal = 0.0;
    QString userName;
    EventType eventType = EventType::airPistol10m;
    QString competitionName;
    QString city;

    // "GOLD", "SILVER", "BRONZE", else "<n>th Place".
    QString medalText() const;
    QString eventName() const;
};

// A recorded ISSF 10 m final with the shooter as the eighth finalist (shown as VO Doridu). The
// seven finalists' recorded shots are replayed in step with the shooter's series; after each
// elimination series the finalist the real final put out at that point goes out, unless the
// shooter's running total is below that finalist's: then the shooter goes out instead.
class TXFinalsService : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool active READ isActive NOTIFY activeChanged)

public:
    static inline const QString kUserKey = QStringLiteral("\u2605 YOU");

    explicit TXFinalsService(QObject *parent = nullptr);

    // Keeps the first 7 finalists; false (state unchanged) with fewer than 7.
    bool startSession(const QList<FinalsEntry> &finalists, const QString &userName, const QString &userCountry);
    void addUserShot(double value);
    // Every finalist still in consumes its next `count` recorded shots (a finalist past the end of
    // its recording adds nothing, its used count still rises).
    void advanceOpponentShots(int count);
    void setUserTotalScore(double total);
    // Round 1..6: the scheduled finalist goes out unless the shooter is strictly below it. None
    // for a round out of range, a short schedule or a finalist already out.
    std::optional<TXFinalsEliminationResult> checkElimination(int round);
    // The finalists still in consume the rest of their recordings, then the rounds not yet run
    // are run.
    void completeFullCompetition();
    QList<TXFinalsStanding> getLeaderboard() const;
    int userPlacement() const;
    bool userWon() const;
    void clearSession();

    bool isActive() const { return m_active; }
    const QList<FinalsEntry> &finalists() const { return m_finalists; }
    const QStringList &eliminated() const { return m_eliminated; }
    const QStringList &eliminationSchedule() const { return m_schedule; }
    double totalOf(const QString &key) const;
    int shotsUsedOf(const QString &key) const;
    const QString &userName() const { return m_userName; }

    static QString opponentKey(const FinalsEntry &entry);

signals:
    void activeChanged();
    void standingsChanged();

private:
    double &totalRef(const QString &key);
    // Each finalist still in adds its next `count` recorded shots (all that remain when none).
    void consumeShots(std::optional<int> count);
    QString displayName(const QString &key) const;
    // Totals in insertion order, sorted highest first, stable (the shooter first on a tie).
    QList<std::pair<QString, double>> sortedTotals(bool onlyRemaining) const;

    bool m_active = false;
    QList<FinalsEntry> m_finalists;
    QList<std::pair<QString, int>> m_shotsUsed;
    QList<std::pair<QString, double>> m_totals;
    QStringList m_eliminated;
    QStringList m_schedule;
    QString m_userName = QStringLiteral("Athlete");
    QString m_userCountry;
    QList<double> m_userShots;
};

// Carried in a QVariant from the scoring screen to the result screen registered for it.
Q_DECLARE_METATYPE(TXFinalsResult)
