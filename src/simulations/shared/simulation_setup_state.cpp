/*
 * Drives a setup screen from load to launch: it awaits the competition data, lets the derived
 * state react through one of two hooks, then drops the loading flag. The launch is only a signal
 * carrying the configuration.
 */
#include "simulations/shared/simulation_setup_state.h"

#include "core/app_logger.h"
#include "data/write_fault.h"
#include "scoring_screen/scoring_screen_launch.h"
#include "simulations/shared/competition_data_service.h"
#include "simulations/shared/simulation_match.h"

#include <QPointer>

// The event code is read from m_player, not from the moved-from parameter, which relies on
// m_player being declared before m_eventCode.
SimulationSetupState::SimulationSetupState(CompetitionDataService &data, Player player, QObject *parent)
    : QObject(parent), m_data(data), m_player(std::move(player)), m_eventCode(simulationEventCode(m_player))
{
}

void SimulationSetupState::load() { loadData(); }

QCoro::Task<> SimulationSetupState::loadData()
{
    QPointer<SimulationSetupState> self(this);
    m_loading = true;
    emit loadingChanged();
    try {
        auto initializing = m_data.initialize();
        co_await std::move(initializing);
        if (!self)
            co_return;
        // Runs inside the try, so a standard exception thrown by the hook also ends in loadFailed.
        // Both hooks must leave this state alive, as the loading flag is written after them.
        loaded();
    } catch (const std::exception &e) {
        if (!self)
            co_return;
        AppLogger::logError(QString::fromUtf8(e.what()), QStringLiteral("Simulation"));
        loadFailed(plainErrorText(std::current_exception()));
    }
    m_loading = false;
    emit loadingChanged();
}

void SimulationSetupState::launch(const MatchConfig &config)
{
    emit launchRequested(ScoringScreenLaunch{config, std::nullopt}.toVariant());
}
