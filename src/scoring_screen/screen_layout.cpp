#include "scoring_screen/screen_layout.h"

void ScreenLayout::updateShotDisplay(const Shot &shot)
{
    m_lastShot = shot;
    emit lastShotChanged();
}
