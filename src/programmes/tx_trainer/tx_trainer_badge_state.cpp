/*
 * Turns the service's progress record into the badge's texts and colour, again on every
 * progressChanged, and emits changed only when the resulting view differs.
 */
#include "programmes/tx_trainer/tx_trainer_badge_state.h"

#include "programmes/shared/stage_colors.h"
#include "programmes/tx_trainer/tx_trainer_service.h"

TXTrainerBadgeView TXTrainerBadgeView::of(const TXTrainerProgress &progress)
{
    const TXTrainerStage stage = progress.currentStage;
    return {TXTrainerStageExtension::displayName(stage).toUpper(), ::stageColor(stage),
            QStringLiteral("%1/%2").arg(progress.currentStreak).arg(TXTrainerStageExtension::requiredWins(stage)),
            progress.currentStreak >= 1};
}

TXTrainerBadgeState::TXTrainerBadgeState(TXTrainerService *service, QObject *parent)
    : QObject(parent), m_service(service)
{
    connect(service, &TXTrainerService::progressChanged, this, &TXTrainerBadgeState::refresh);
    // The signal reports later changes only, so a record the service already holds is read here.
    refresh();
}

void TXTrainerBadgeState::refresh()
{
    std::optional<TXTrainerBadgeView> view;
    if (m_service->progress())
        view = TXTrainerBadgeView::of(*m_service->progress());
    if (view == m_view)
        return;
    // Stored before the signal, because whoever handles changed reads the getters, which take
    // their values from m_view.
    m_view = view;
    emit changed();
}
