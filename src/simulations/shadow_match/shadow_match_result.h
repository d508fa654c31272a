#pragma once

#include "data/competition_records.h"
#include "data/shot.h"

#include <QList>
#include <QMetaType>
#include <QString>

#include <optional>

// What one user shot produced in a duel.
struct ShadowMatchShotResult
{
    double userScore = 0.0;     // the value credited for this shot
    double opponentScore = 0.0; // credited value of the opponent's last revealed shot; 0 before any
    double gap = 0.0;           // user total minus opponent total after this shot
    int shotNumber = 0;         // user shots processed, this one included
};

// The outcome of a duel against a recorded athlete. The outcome is decided by the two computed
// totals; the opponent's recorded series and total text stand beside them for display.
struct ShadowMatchResult
{
    bool userWon = false;
    bool isTie = false;
    double userTotal = 0.0;
    double opponentTotal = 0.0; // the shots revealed during the match
    CompetitorResult opponent;
    QList<double> userSeriesScores;     // one sum per 10 user shots, the last possibly partial
    QList<double> opponentSeriesScores; // the athlete's recorded series
    bool isIntegerScoring = false;      // 10 m air pistol
    QString userName = QStringLiteral("YOU");
    QString userCountry;
    int userInnerTens = 0;
    QString eventName;
    EventType eventType = EventType::airPistol10m;
    std::optional<QList<QList<Shot>>> userSeriesShots;
    std::optional<QList<QList<Shot>>> opponentSeriesShots;

    // "571" or "571.3": no decimal under integer scoring, one otherwise (simulationScoreText). The
    // athlete's recorded series print through it as well as the shooter's.
    QString formatScore(double value) const;
    // "571-12x".
    QString userTotalDisplay() const;
    // "96-3x", "104.7-5x".
    QString formatSeriesWithX(double seriesScore, int innerTens) const;
    int userSeriesInnerTens(int index) const;
    int opponentSeriesInnerTens(int index) const;
    QString userShortName() const;
    QString opponentShortName() const;
    double margin() const;

    // "A. Xyz" when the first word is longer than the last, else "Abcd W."; a single word
    // unchanged; middle words dropped.
    static QString shortName(const QString &name);
    // The outcome from two totals: a tie when they differ by less than 0.01.
    static bool isTieOf(double userTotal, double opponentTotal);
};

// Carried in a QVariant from the scoring screen to the result screen registered for it.
Q_DECLARE_METATYPE(ShadowMatchResult)
