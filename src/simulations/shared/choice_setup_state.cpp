/*
 * Runs a setup with one choice: loaded() fills the rows and preselects the first, select() stores
 * the index before calling chose() and signalling, and start() launches only while canStart()
 * holds.
 */
#include "simulations/shared/choice_setup_state.h"

ChoiceSetupState::ChoiceSetupState(CompetitionDataService &data, Player player, QObject *parent)
    : SimulationSetupState(data, std::move(player), parent),
      m_choices(new SimulationRowsModel({"iconName", "tint", "title", "subtitle", "label"}, this))
{
}

void ChoiceSetupState::loaded()
{
    m_choices->setRows(loadChoices());
    if (m_choices->count() > 0)
        select(0);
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
    launch(launchConfig());
}
