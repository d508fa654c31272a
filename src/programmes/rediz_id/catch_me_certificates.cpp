/*
 * Builds Rediz Id's three kinds of certificate and registers how each is presented. Each factory
 * passes its kind constant and a name or name prefix to the matching TXTrainerCertificate builder.
 * registerKinds adds an entry under the same constants, so a certificate and its title, icon and
 * message are tied together by that constant alone.
 */
#include "programmes/rediz_id/catch_me_certificates.h"

#include "core/text_format.h"
#include "programmes/shared/ladder_certificates.h"
#include "scoring_screen/certificate_kinds.h"

namespace CatchMeCertificates {

TXTrainerCertificate stageCompletion(const CertificateHolder &holder, CatchMeStage stage,
                                     const CertificateAttempt &attempt)
{
    // Here the string is only a prefix and the stage is passed beside it, while the other two
    // factories pass a complete name.
    return TXTrainerCertificate::ofStage(holder, kStageCompletion, QStringLiteral("catchme_"), stage, attempt);
}

TXTrainerCertificate championUnlock(const CertificateHolder &holder, const JourneyDates &journey,
                                    const CertificateAttempt &attempt)
{
    return TXTrainerCertificate::ofUnlock(holder, kChampionUnlock, QStringLiteral("catchme_champion_unlock"), journey,
                                          attempt);
}

TXTrainerCertificate olympicCompletion(const CertificateHolder &holder, const JourneyDates &journey, double targetScore)
{
    return TXTrainerCertificate::ofOlympic(holder, kOlympicCompletion, QStringLiteral("catchme_olympic"), journey,
                                           targetScore);
}

void registerKinds(CertificateKinds &kinds)
{
    // One callable is shared by the stage and champion kinds. It takes the fixed Olympic text and
    // a function that words the target for a given stage and event.
    const auto next = nextStageOnLadder(
        QStringLiteral("OLYMPIC CHALLENGE AVAILABLE: Achieve 10 consecutive Champion recovery wins to earn OLYMPIC "
                       "RECOVERY MASTER status!"),
        [](TXTrainerStage stage, EventType event) {
            // The shared ladder speaks in TXTrainerStage, so the stage is converted to the
            // CatchMeStage of the same name before its score is looked up. With no decimals, a
            // base score of 620 reads "~620±5".
            return QStringLiteral(" consecutive wins with target score ~")
                   + fixedText(CatchMeStageExtension::getBaseTargetScore(sameNamedStage<CatchMeStage>(stage), event), 0)
                   + QStringLiteral("±5");
        });
    kinds.add({kStageCompletion, QStringLiteral("REDIZ ID: %1 COMPLETED"), QStringLiteral("Rediz Id Stage"),
               QStringLiteral("sports"),
               fixedMessage(QStringLiteral("You overcame the deficit and proved your recovery skills! The come-back "
                                           "champion rises!")),
               next});
    kinds.add({kChampionUnlock, QStringLiteral("REDIZ ID: CHAMPION UNLOCKED"), QStringLiteral("Rediz Id Champion"),
               QStringLiteral("stars"),
               fixedMessage(QStringLiteral("Elite recovery skills unlocked! You can overcome any deficit at Champion "
                                           "level!")),
               next});
    // The Olympic kind has no next-stage text, hence the null in the last place.
    kinds.add({kOlympicCompletion, QStringLiteral("REDIZ ID: OLYMPIC RECOVERY MASTER"), QStringLiteral("Rediz Id Olympic"),
               QStringLiteral("militaryTech"),
               fixedMessage(QStringLiteral("EXTRAORDINARY! 10 consecutive Champion recovery wins! You are the ultimate "
                                           "come-back shooter!")),
               nullptr});
}

} // namespace CatchMeCertificates
