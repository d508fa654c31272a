#pragma once

#include "simulations/shared/competition_data.h"

#include <QList>
#include <QMetaType>
#include <QObject>
#include <QString>

// Where a shooter's qualification would have placed in one recorded field.
struct ChampSimResult
{
    int totalCompetitors = 1;     // the field and the shooter
    double userTotal = 0.0;
    int userInnerTens = 0;
    QString competitionName;
    QString competitionCity;
    QString eventName;
    QList<CompetitorResult> field; // as stored, best first
    double finalsGap = 0.0;        // user total minus the eighth entry's; 0 below 8 entries
    double percentileBeaten = 100.0;
    bool madeFinals = true;
    bool isIntegerScoring = false;
    QString userName;
    QString userCountry;
    QList<double> userSeriesTotals;
    int place = 1;                 // 1 + competitors with a higher total

    // "575-18x", or "628.4-45x" for a decimal total.
    QString userTotalDisplay() const;
};

// Holds the qualification field of one event of a recorded competition while a match of it runs
// (shown as Vozuzaveduve Voz), and places the shooter's result in it at the end.
class ChampionshipSimService : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool active READ isActive NOTIFY activeChanged)

public:
    explicit ChampionshipSimService(QObject *parent = nullptr);

    // Starts on the first event of `data` whose code equals `code`; false (state unchanged) when
    // there is none or it has no qualification field. An empty field is accepted.
    bool startSession(const CompetitionData &data, const QString &code);
    // Place by total (inner tens play no part), the gap to the eighth stored entry, the share of
    // the field strictly below. Changes no state.
    ChampSimResult calculateFinalRanking(double userTotal, int userInnerTens, bool isIntegerScoring, const QString &userName,
                                         const QString &userCountry, const QList<double> &userSeriesTotals) const;
    void clearSession();

    bool isActive() const { return m_active; }
    const QString &competitionName() const { return m_competitionName; }
    const QString &competitionCity() const { return m_competitionCity; }
    const QString &eventName() const { return m_eventName; }
    const QList<CompetitorResult> &field() const { return m_field; }

signals:
    void activeChanged();

private:
    int calculateRank(double userTotal) const;

    bool m_active = false;
    QList<CompetitorResult> m_field;
    QString m_competitionName;
    QString m_competitionCity;
    QString m_eventName;
};

// Carried in a QVariant from the scoring screen to the result screen registered for it.
Q_DECLARE_METATYPE(ChampSimResult)
