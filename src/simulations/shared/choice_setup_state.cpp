#include "simulations/shared/choice_setup_state.h"

#include "scoring_screen/scoring_screen_launch.h"
#include "simulations/shared/competition_data_service.h"
#include "simulations/shared/simulation_match.h"

#include <QPointer>

ChoiceSetupState::ChoiceSetupState(CompetitionDataService &data, Player player, QObject *parent)
    : QObject(parent),
      m_data(data),
      m_player(std::move(player)),
      m_eventCode(simulationEventCode(m_player)),
      m_choices(new SimulationRowsModel({"iconName", "tint", "title", "subtitle", "label"}, this))
{
}

void ChoiceSetupState::load() { loadData(); }

QCoro::Task<> ChoiceSetupState::loadData()
{
    QPointer<ChoiceSetupState> self(this);
    m_loading = true;
    emit loadingChanged();
    try {
        auto initializing = m_data.initialize();
        co_await std::move(initializing);
        if (!self)
            co_return;
        m_choices->setRows(loadChoices());
        if (m_choices->count() > 0)
            select(0);
    } catch (const std::exception &) {
        if (!self)
            co_return; // the form stays as it was, without a message
    }
    m_loading = false;
    emit loadingChanged();
}

void ChoiceSetupState::select(int index)
{
    if (index < 0 || index >= m_choices->count())
        return;
    m_selected = index;
    chose(index);
    emit selectionChanged();
}

void ChoiceSetupState::start()
{
    if (!canStart())
        return;
    emit launchRequested(ScoringScreenLaunch{launchConfig(), std::nullopt}.toVariant());
}
