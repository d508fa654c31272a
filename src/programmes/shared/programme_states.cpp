#include "programmes/shared/programme_states.h"

#include "programmes/rediz_id/catch_me_screen_state.h"
#include "programmes/shared/certificate_screen_state.h"
#include "programmes/shared/match_certificate_state.h"
#include "programmes/tx_spread/tx_spread_screen_state.h"
#include "scoring_screen/match_completion.h"
#include "scoring_screen/scoring_screen_launch.h"

#include <QJSEngine>

ProgrammeStates::ProgrammeStates(Services services, QObject *parent) : QObject(parent), m_services(services) {}

bool ProgrammeStates::programmesAvailable(const QVariant &player) const
{
    const std::optional<Player> value = playerFromVariant(player);
    if (!value)
        return false;
    const EventType event = value->currentEventType();
    return event == EventType::airPistol10m || event == EventType::airRifle10m;
}

TXSpreadScreenState *ProgrammeStates::createTXSpreadScreenState(QObject *owner, const QVariant &player) const
{
    return stageScreenFor<TXSpreadScreenState>(m_services.txSpread, player, owner);
}

CatchMeScreenState *ProgrammeStates::createCatchMeScreenState(QObject *owner, const QVariant &player) const
{
    return stageScreenFor<CatchMeScreenState>(m_services.catchMe, player, owner);
}

MatchCertificateState *ProgrammeStates::createMatchCertificateState(QObject *owner, MatchCompletion *completion) const
{
    if (!completion)
        return nullptr;
    auto *state = new MatchCertificateState({.shooterName = completion->certificateName(),
                                             .age = completion->certificateAge(),
                                             .modeLabel = completion->certificateModeLabel(),
                                             .scoreText = completion->certificateScoreText(),
                                             .matchStartTime = completion->certificateStartTime()},
                                            m_services.sharing, completion, owner);
    QJSEngine::setObjectOwnership(state, QJSEngine::CppOwnership);
    return state;
}

bool ProgrammeStates::isEarnedCertificate(const QVariant &result) const
{
    return result.canConvert<EarnedCertificate>();
}

CertificateScreenState *ProgrammeStates::createEarnedCertificateState(QObject *owner, const QVariant &result) const
{
    if (!isEarnedCertificate(result))
        return nullptr;
    auto *state = new CertificateScreenState(result.value<EarnedCertificate>(), m_services.sharing, owner);
    QJSEngine::setObjectOwnership(state, QJSEngine::CppOwnership);
    return state;
}
