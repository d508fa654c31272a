#pragma once

#include "data/enums.h"
#include "simulations/shared/competition_data.h"
#include "simulations/shared/ranking.h"

#include <QList>
#include <QMetaType>
#include <QObject>
#include <QString>

// One row of a tier ranking.
using RankMeEntry = RankingEntry;

// Where a shooter's qualification places among the athletes of one difficulty tier.
struct RankMeResult
{
    int userRank = 0;
    int totalAthletes = 0;
    double userTotal = 0.0;
    int userInnerTens = 0;
    QString userName;
    QString eventName;
    QString difficultyLevel;
    bool isAirPistol = false;
    QList<RankMeEntry> entries; // in ranking order

    // "571-15x" for air pistol, "628.5-40x" otherwise.
    QString userTotalDisplay() const;
};

// Holds the field of one difficulty tier while a match of it runs (shown as Zuda Ra), and ranks
// the shooter's result in it at the end.
class RankMeService : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool active READ isActive NOTIFY activeChanged)

public:
    explicit RankMeService(QObject *parent = nullptr);

    // False (state unchanged) for an empty field.
    bool startSession(const QList<DifficultyAthlete> &athletes, const QString &tier, const QString &eventCode,
                      const QString &eventName);
    // Ranks the stored field and the shooter by total, then inner tens; entries equal in both share
    // a rank and the next entry skips the shared places (1, 1, 3). Changes no state.
    RankMeResult calculateRanking(EventType event, int innerTens, const QString &name, const QString &country,
                                  const QList<double> &seriesTotals, double total) const;
    void clearSession();

    bool isActive() const { return m_active; }
    const QString &difficultyLevel() const { return m_difficultyLevel; }
    const QString &eventName() const { return m_eventName; }
    const QList<DifficultyAthlete> &athletes() const { return m_athletes; }

    // `total` with no decimal for air pistol, one otherwise, then "-<inner tens>x".
    static QString totalWithInnerTens(double total, int innerTens, bool airPistol)
    {
        return ::totalWithInnerTens(total, innerTens, airPistol);
    }

signals:
    void activeChanged();

private:
    bool m_active = false;
    QString m_difficultyLevel;
    QString m_eventName;
    QList<DifficultyAthlete> m_athletes;
};

// Carried in a QVariant from the scoring screen to the result screen registered for it.
Q_DECLARE_METATYPE(RankMeResult)
