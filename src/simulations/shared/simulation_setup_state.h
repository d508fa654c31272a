#pragma once

#include "data/match_config.h"
#include "data/player.h"

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

class CompetitionDataService;

// What every simulation's setup screen shares: the shooter it is set up for and the recorded
// event played ("ARM", "ARW", "APM" or "APW"), the one load of the recorded competitions (once per
// run) while `loading` shows, and the start, which asks for the scoring screen of the match.
class SimulationSetupState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The base of the simulations' setup states")
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)

public:
    bool loading() const { return m_loading; }
    const QString &eventCode() const { return m_eventCode; }

    // Loads the recorded competitions, then takes the screen's choices from them (`loaded`), or
    // says why they could not be loaded (`loadFailed`). The state may go meanwhile.
    Q_INVOKABLE void load();
    QCoro::Task<> loadData();

signals:
    void loadingChanged();
    // The scoring screen's launch (a ScoringScreenLaunch in a QVariant).
    void launchRequested(const QVariant &launch);

protected:
    SimulationSetupState(CompetitionDataService &data, Player player, QObject *parent);

    // The recorded competitions are loaded: the screen takes its choices from `m_data`.
    virtual void loaded() = 0;
    // They could not be loaded; `error` says why.
    virtual void loadFailed(const QString &error) = 0;
    // Asks for the scoring screen of `config` (launchRequested).
    void launch(const MatchConfig &config);

    CompetitionDataService &m_data;
    Player m_player;
    QString m_eventCode;

private:
    bool m_loading = false;
};
