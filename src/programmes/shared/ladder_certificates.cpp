/*
 * Builds the text callbacks of certificates as closures that own their strings, so they can be
 * stored and called after the factory function has returned.
 */
#include "programmes/shared/ladder_certificates.h"

#include <utility>

std::function<std::optional<QString>(const TXTrainerCertificate &)> nextStageOnLadder(QString olympicChallenge,
                                                                                     StageRequirement requirement)
{
    return [olympicChallenge = std::move(olympicChallenge),
            requirement = std::move(requirement)](const TXTrainerCertificate &certificate) -> std::optional<QString> {
        const auto next = TXTrainerStageExtension::nextStage(certificate.stage);
        // No stage follows the certificate's own, so the challenge text is returned whole and
        // `requirement` is not called.
        if (!next)
            return olympicChallenge;
        const QString name = TXTrainerStageExtension::displayName(*next);
        // `requirement` must bring its own leading space, since its text is joined straight onto
        // the number of wins.
        return name.toUpper() + QStringLiteral(" LEVEL UNLOCKED!\n\nChallenge awaits: ") + name
               + QStringLiteral(" level requires ") + QString::number(TXTrainerStageExtension::requiredWins(*next))
               + requirement(*next, certificate.eventType);
    };
}

std::function<QString(const TXTrainerCertificate &)> fixedMessage(QString message)
{
    return [message = std::move(message)](const TXTrainerCertificate &) { return message; };
}
