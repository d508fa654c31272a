/*
 * Builds the three kinds of TX Spread certificate and registers how each one is presented. The
 * factories add only the kind and a name to what the caller passes and leave the rest to the
 * shared TXTrainerCertificate builders. registerKinds uses the same kind constants, so a
 * certificate made here finds its texts by its type. A new kind needs both a factory and an entry
 * there.
 */
#include "programmes/tx_spread/tx_spread_certificates.h"

#include "core/text_format.h"
#include "programmes/shared/ladder_certificates.h"
#include "scoring_screen/certificate_kinds.h"

namespace TXSpreadCertificates {

TXTrainerCertificate stageCompletion(const CertificateHolder &holder, TXSpreadStage stage,
                                     const CertificateAttempt &attempt)
{
    // Passes only the prefix "spread_", with the stage beside it; the other two factories have no
    // stage and pass a complete name.
    return TXTrainerCertificate::ofStage(holder, kStageCompletion, QStringLiteral("spread_"), stage, attempt);
}

TXTrainerCertificate championUnlock(const CertificateHolder &holder, const JourneyDates &journey,
                                    const CertificateAttempt &attempt)
{
    return TXTrainerCertificate::ofUnlock(holder, kChampionUnlock, QStringLiteral("spread_champion_unlock"), journey,
                                          attempt);
}

TXTrainerCertificate olympicCompletion(const CertificateHolder &holder, const JourneyDates &journey, double spreadLimit)
{
    return TXTrainerCertificate::ofOlympic(holder, kOlympicCompletion, QStringLiteral("spread_olympic"), journey,
                                           spreadLimit);
}

void registerKinds(CertificateKinds &kinds)
{
    // The lambda words the condition for a stage from this ladder's own limits, after turning the
    // shared stage into the TX Spread stage of the same name. For pro in airPistol10m the limit is
    // 30, which gives " consecutive wins with max spread ≤30mm".
    const auto next = nextStageOnLadder(
        QStringLiteral("OLYMPIC CHALLENGE AVAILABLE: Achieve 10 consecutive Champion grouping wins to earn OLYMPIC "
                       "GROUPER status!"),
        [](TXTrainerStage stage, EventType event) {
            return QStringLiteral(" consecutive wins with max spread ≤")
                   + fixedText(TXSpreadStageExtension::getSpreadThreshold(sameNamedStage<TXSpreadStage>(stage), event), 0)
                   + QStringLiteral("mm");
        });
    // The title keeps %1 open, since this one kind serves several stages; the other two titles are
    // fixed.
    kinds.add({kStageCompletion, QStringLiteral("TX SPREAD: %1 COMPLETED"), QStringLiteral("TX Spread Stage"),
               QStringLiteral("sports"),
               fixedMessage(QStringLiteral("Your grouping consistency is proven! Tight groups come from repeating the "
                                           "same process!")),
               next});
    kinds.add({kChampionUnlock, QStringLiteral("TX SPREAD: CHAMPION UNLOCKED"), QStringLiteral("TX Spread Champion"),
               QStringLiteral("stars"),
               fixedMessage(QStringLiteral("Elite grouping consistency unlocked! Your shots stack like a Champion!")),
               next});
    // Olympic is the end of the road, so there is no next-stage text to give.
    kinds.add({kOlympicCompletion, QStringLiteral("TX SPREAD: OLYMPIC GROUPER CERTIFIED"),
               QStringLiteral("TX Spread Olympic"), QStringLiteral("militaryTech"),
               fixedMessage(QStringLiteral("EXTRAORDINARY! 10 consecutive Champion grouping wins! You are the OLYMPIC "
                                           "GROUPER!")),
               nullptr});
}

} // namespace TXSpreadCertificates
