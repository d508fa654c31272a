/*
 * Holds the scoring screen's training aids: one rhythm countdown and one stamina driver, both
 * children of this object, next to an announcer it only refers to. Session changes arrive as one
 * whole state and reach the view through a single signal.
 */
#include "scoring_screen/training_and_lanes.h"

#include "announce/tabata_service.h"
#include "announce/training_controls_modal_state.h"

TrainingAndLanes::TrainingAndLanes(AnnouncementService *announcer, QObject *parent)
    : QObject(parent), m_announcer(announcer), m_staminaDriver(new StaminaProgressionDriver(this))
{
}

TrainingAndLanes::~TrainingAndLanes() = default;

void TrainingAndLanes::createTabataService()
{
    // Made at most once, so a repeated initialisation keeps the countdown others may already point
    // to.
    if (!m_tabata)
        m_tabata = new TabataService(this);
}

void TrainingAndLanes::disposeTabataService()
{
    if (m_tabata)
        m_tabata->dispose();
}

void TrainingAndLanes::setSessionTrainingState(const SessionTrainingState &state)
{
    // An equal state emits nothing, so bindings on followThrough and rhythm do not run for no
    // change.
    if (m_sessionTrainingState == state)
        return;
    m_sessionTrainingState = state;
    emit sessionTrainingStateChanged();
}

const std::optional<StaminaProgressionState> &TrainingAndLanes::staminaProgressionState() const
{
    return m_staminaDriver->state();
}
