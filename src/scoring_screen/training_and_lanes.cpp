#include "scoring_screen/training_and_lanes.h"

#include "announce/tabata_service.h"

TrainingAndLanes::TrainingAndLanes(AnnouncementService *announcer, QObject *parent)
    : QObject(parent), m_announcer(announcer)
{
}

TrainingAndLanes::~TrainingAndLanes() = default;

void TrainingAndLanes::createTabataService()
{
    if (!m_tabata)
        m_tabata = new TabataService(this);
}

void TrainingAndLanes::disposeTabataService()
{
    if (m_tabata)
        m_tabata->dispose();
}
