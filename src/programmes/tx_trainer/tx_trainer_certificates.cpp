/*
 * Builds the TX Trainer's certificates and supplies the words they are shown with. Each factory
 * fixes one kind and hands the holder and the facts of the achievement to the matching
 * TXTrainerCertificate maker. registerKinds, called when the programme is added to the registry,
 * ties every kind to its titles, icon, message and next goal. A certificate carries its kind and
 * the texts are filed under that kind, so a new factory kind needs an entry there too.
 */
#include "programmes/tx_trainer/tx_trainer_certificates.h"

#include "core/text_format.h"
#include "programmes/shared/ladder_certificates.h"
#include "scoring_screen/certificate_kinds.h"

namespace TXTrainerCertificates {

TXTrainerCertificate stageCompletion(const CertificateHolder &holder, TXTrainerStage stage,
                                     const CertificateAttempt &attempt)
{
    return TXTrainerCertificate::ofStage(holder, kStageCompletion, QString(), stage, attempt);
}

TXTrainerCertificate championUnlock(const CertificateHolder &holder, const JourneyDates &journey,
                                    const CertificateAttempt &attempt)
{
    return TXTrainerCertificate::ofUnlock(holder, kChampionUnlock, QStringLiteral("champion_unlock"), journey, attempt);
}

// Takes a threshold and no single attempt. The programme compares a certificate's type with this
// kind to show it over the whole screen instead of in the result dialog.
TXTrainerCertificate olympicCompletion(const CertificateHolder &holder, const JourneyDates &journey, double threshold)
{
    return TXTrainerCertificate::ofOlympic(holder, kOlympicCompletion, QStringLiteral("olympic"), journey, threshold);
}

namespace {

QString trainerStageMessage(const TXTrainerCertificate &certificate)
{
    switch (certificate.stage) {
    case TXTrainerStage::beginner:
        return QStringLiteral("Congratulations on mastering the fundamentals! You're ready for the next challenge!");
    case TXTrainerStage::amateur:
        return QStringLiteral("Outstanding! You've proven your consistency and skill. Time to reach for "
                              "professional standards!");
    case TXTrainerStage::pro:
        return QStringLiteral("Exceptional achievement! You've demonstrated professional-level precision. "
                              "Champion status awaits!");
    case TXTrainerStage::champion:
        // Champion leaves the switch for the text below, which also gives the function a return
        // value on every path.
        break;
    }
    return QStringLiteral("You have reached the pinnacle! Now pursue Olympic greatness!");
}

} // namespace

void registerKinds(CertificateKinds &kinds)
{
    const auto next = nextStageOnLadder(
        QStringLiteral("OLYMPIC CHALLENGE AVAILABLE: Achieve 10 consecutive perfect Champion sessions to earn "
                       "OLYMPIC SHOOTER status!"),
        [](TXTrainerStage stage, EventType event) {
            // Only the tail of a line: it starts with a space and names no count of its own. The
            // threshold depends on stage and event and is written with one decimal, so 9 reads as
            // ≥9.0.
            return QStringLiteral(" consecutive perfect sessions with threshold ≥")
                   + fixedText(TXTrainerStageExtension::getScoreThreshold(stage, event), 1);
        });
    // The message is a function here because it varies with the certificate's stage; the other
    // kinds use one fixed text. The %1 in the title stays open, since one entry serves all stages.
    kinds.addFallback({kStageCompletion, QStringLiteral("%1 LEVEL COMPLETED"), QStringLiteral("Stage Completion"),
                       QStringLiteral("emojiEvents"), trainerStageMessage, next});
    kinds.add({kChampionUnlock, QStringLiteral("CHAMPION LEVEL UNLOCKED"), QStringLiteral("Champion Unlock"),
               QStringLiteral("stars"),
               fixedMessage(QStringLiteral("You have reached the pinnacle of competitive shooting! Only elite shooters "
                                           "achieve Champion status!")),
               next});
    // The one kind without a next goal, as no stage follows it.
    kinds.add({kOlympicCompletion, QStringLiteral("OLYMPIC SHOOTER CERTIFIED"), QStringLiteral("Olympic Achievement"),
               QStringLiteral("militaryTech"),
               fixedMessage(QStringLiteral("EXTRAORDINARY! You have achieved Olympic-level shooting standards! You are "
                                           "among the ELITE!")),
               nullptr});
    // Without entries of their own, stored rows of this kind and the two below would show as a
    // stage completion, the fallback.
    kinds.add({kChampionProgress, QStringLiteral("CHAMPION SESSION PERFECT"), QStringLiteral("Champion Progress"),
               QStringLiteral("trendingUp"),
               fixedMessage(QStringLiteral("Exceptional! You're maintaining elite-level consistency!")), next});
    kinds.add({kChampionFailed, QStringLiteral("CHAMPION SESSION COMPLETE"), QStringLiteral("Champion Attempt"),
               QStringLiteral("flag"),
               fixedMessage(QStringLiteral("You're shooting at Champion level - that alone is an achievement! Olympic "
                                           "dreams require perfection, but you're already elite!")),
               next});
    kinds.add({kReplayPractice, QStringLiteral("%1 PRACTICE SESSION"), QStringLiteral("Practice Session"),
               QStringLiteral("replay"),
               fixedMessage(QStringLiteral("Revisiting the fundamentals? Great shooters never stop practicing!")), next});
}

} // namespace TXTrainerCertificates
