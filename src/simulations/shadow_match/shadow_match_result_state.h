/*
 * Exposes a finished duel to QML as read-only properties. The state holds its own copy of the
 * result, and the getters read from it directly or through outcome(). Since nothing changes that
 * copy after construction, the properties are CONSTANT and need no change signals. The series
 * table is a separate model that the constructor fills.
 */
#pragma once

#include "simulations/shadow_match/shadow_match_result.h"
#include "simulations/shared/simulation_result_state.h"
#include "simulations/shared/simulation_rows_model.h"

#include <QColor>
#include <QCoroTask>
#include <QDate>
#include <QObject>
#include <QtQml/qqmlregistration.h>

class Clock;
class PdfSaver;

// The result screen of a finished duel: the banner, the score card and the series table as texts
// and outcome colours, the report's export.
class ShadowMatchResultState : public SimulationResultState
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by its simulation's registration")
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString icon READ icon CONSTANT)
    Q_PROPERTY(QColor outcomeColor READ outcomeColor CONSTANT)
    Q_PROPERTY(QString eventName READ eventName CONSTANT)
    Q_PROPERTY(QString userName READ userName CONSTANT)
    Q_PROPERTY(QString userCountry READ userCountry CONSTANT)
    Q_PROPERTY(QString userTotal READ userTotal CONSTANT)
    Q_PROPERTY(QColor userTotalColor READ userTotalColor CONSTANT)
    Q_PROPERTY(QString marginText READ marginText CONSTANT)
    Q_PROPERTY(QString opponentName READ opponentName CONSTANT)
    Q_PROPERTY(QString opponentDetail READ opponentDetail CONSTANT)
    Q_PROPERTY(QString opponentTotal READ opponentTotal CONSTANT)
    Q_PROPERTY(QColor opponentTotalColor READ opponentTotalColor CONSTANT)
    Q_PROPERTY(QString userShortName READ userShortName CONSTANT)
    Q_PROPERTY(QString opponentShortName READ opponentShortName CONSTANT)
    Q_PROPERTY(SimulationRowsModel *series READ series CONSTANT)
    Q_PROPERTY(QString totalWinner READ totalWinner CONSTANT)
    Q_PROPERTY(QColor totalWinnerColor READ totalWinnerColor CONSTANT)

public:
    enum class Outcome { win, tie, loss };

    // `clock` dates the report; `saver` is the save step of every report.
    ShadowMatchResultState(ShadowMatchResult result, PdfSaver &saver, Clock &clock, QObject *parent = nullptr);

    // The reference is valid as long as this state lives.
    const ShadowMatchResult &result() const { return m_result; }
    Outcome outcome() const;
    QString title() const;
    QString icon() const;
    QColor outcomeColor() const;
    QString eventName() const { return m_result.eventName; }
    // The name falls back to "YOU" when empty, as userShortName() does, so the full and short
    // forms agree.
    QString userName() const { return m_result.userName.isEmpty() ? QStringLiteral("YOU") : m_result.userName; }
    QString userCountry() const { return m_result.userCountry; }
    QString userTotal() const { return m_result.userTotalDisplay(); }
    QColor userTotalColor() const;
    // "+2.2" when the user won, "-3.4" when lost, "0.0" on a tie.
    QString marginText() const;
    QString opponentName() const { return m_result.opponent.name; }
    QString opponentDetail() const;
    // This is the athlete's recorded total as text, while marginText() subtracts the total of the
    // shots revealed in the match. After a match that ended early the margin therefore need not
    // equal the difference of the two totals shown.
    QString opponentTotal() const { return m_result.opponent.total; }
    QColor opponentTotalColor() const;
    QString userShortName() const { return m_result.userShortName(); }
    QString opponentShortName() const { return m_result.opponentShortName(); }
    SimulationRowsModel *series() const { return m_series; }
    QString totalWinner() const;
    // Follows the banner, so a tie gets the level colour here too.
    QColor totalWinnerColor() const { return outcomeColor(); }

protected:
    QCoro::Task<> shareReport(PdfSaver &saver, QDate today) override;

private:
    // Must stay unchanged after construction: the CONSTANT properties have no signal to tell QML
    // of a new value.
    ShadowMatchResult m_result;
    // A QObject child of this state, which deletes it; the pointer handed out by series() does not
    // pass ownership.
    SimulationRowsModel *m_series;
};
