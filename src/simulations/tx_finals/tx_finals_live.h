#pragma once

#include "data/match_config.h"
#include "data/series.h"
#include "simulations/shared/simulation_rows_model.h"
#include "simulations/tx_finals/tx_finals_service.h"

#include <QColor>
#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

class Clock;
class TimerHandle;

// The recorded final as one scoring screen runs it: it starts the final when the screen opens,
// hands the shooter's match shots to the service, and after each series the final's break
// follows it moves the finalists on, runs that series' elimination and opens the standings
// dialog, which closes itself when the break ends (60 s in the first stage, 30 s after an
// elimination series). At the end it completes the final from the recordings and builds the
// result.
//
// Once the shooter is out the simulated final stops: no later dialog opens and no later shot
// counts; closing the elimination dialog asks for the result, and the result is built once
// whichever end comes first. It acts only on a final it started itself, and clears the service
// when the screen goes.
class TXFinalsLive : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the scoring screen's programme")
    Q_PROPERTY(bool dialogOpen READ dialogOpen NOTIFY dialogChanged)
    Q_PROPERTY(QString dialogTitle READ dialogTitle NOTIFY dialogChanged)
    Q_PROPERTY(QString stageLabel READ stageLabel NOTIFY dialogChanged)
    Q_PROPERTY(QString bannerText READ bannerText NOTIFY dialogChanged)
    Q_PROPERTY(QColor bannerColor READ bannerColor NOTIFY dialogChanged)
    Q_PROPERTY(QString autoContinueText READ autoContinueText NOTIFY dialogChanged)
    Q_PROPERTY(QString buttonText READ buttonText NOTIFY dialogChanged)
    // rank, nation, name, total, round ("Rd2" or empty), isUser, isEliminated
    Q_PROPERTY(SimulationRowsModel *standings READ standings CONSTANT)

public:
    static constexpr int kFirstStageBreakMs = 60000;
    static constexpr int kEliminationBreakMs = 30000;

    TXFinalsLive(TXFinalsService &service, Clock &clock, MatchConfig config, QObject *parent = nullptr);
    ~TXFinalsLive() override;

    // The screen opened: starts the final against the configuration's finalists. False (and the
    // final stays idle) with fewer than 7 of them or when the service refuses.
    bool start();
    bool started() const { return m_started; }
    // True once the shooter is out or the result was built: the final takes nothing more.
    bool ended() const { return m_ended; }
    // A match shot was filed; `series` is the match's series with it.
    void matchShotFiled(const Shot &shot, const QList<Series> &series);
    // A series ended and the final's break began.
    void seriesCompleted(const QList<Series> &series);
    // The dialog's button, or the end of the break.
    Q_INVOKABLE void closeDialog();
    // The final's end: completes it from the recordings and builds the result; none when this
    // screen started no final or the result was built already.
    std::optional<TXFinalsResult> complete(const QList<Series> &series);
    // The screen goes: no more dialogs, and the service forgets the final.
    void dispose();

    int standingsShown() const { return m_standingsShown; }
    bool dialogOpen() const { return m_dialogOpen; }
    QString dialogTitle() const { return m_dialogTitle; }
    QString stageLabel() const { return m_stageLabel; }
    QString bannerText() const { return m_bannerText; }
    QColor bannerColor() const { return m_bannerColor; }
    QString autoContinueText() const { return m_autoContinueText; }
    QString buttonText() const { return m_shooterOut ? QStringLiteral("View Results") : QStringLiteral("Continue"); }
    SimulationRowsModel *standings() const { return m_standings; }

    // "1st", "2nd", "3rd", "4th", "11th", "22nd".
    static QString ordinal(int n);

signals:
    void dialogChanged();
    // The shooter went out and the dialog that said so closed: the result should follow.
    void resultRequested();

private:
    void updateUserTotal(const QList<Series> &series);

    TXFinalsService &m_service;
    Clock &m_clock;
    MatchConfig m_config;
    bool m_started = false;
    bool m_ended = false;
    bool m_resultBuilt = false;
    bool m_disposed = false;
    int m_standingsShown = 0;
    bool m_dialogOpen = false;
    bool m_shooterOut = false;
    QString m_dialogTitle;
    QString m_stageLabel;
    QString m_bannerText;
    QColor m_bannerColor;
    QString m_autoContinueText;
    SimulationRowsModel *m_standings;
    std::unique_ptr<TimerHandle> m_breakTimer;
};
