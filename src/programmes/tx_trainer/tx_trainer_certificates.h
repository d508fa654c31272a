#pragma once

#include "data/tx_trainer_certificate.h"

class CertificateKinds;

// The TX Trainer's kinds of certificate, their factories and their registration. The last three
// kinds have no factory: stored rows of them are read and shown like the others.
namespace TXTrainerCertificates {

inline const CertificateType kStageCompletion{QStringLiteral("stageCompletion")};
inline const CertificateType kChampionUnlock{QStringLiteral("championUnlock")};
inline const CertificateType kOlympicCompletion{QStringLiteral("olympicCompletion")};
inline const CertificateType kChampionProgress{QStringLiteral("championProgress")};
inline const CertificateType kChampionFailed{QStringLiteral("championFailed")};
inline const CertificateType kReplayPractice{QStringLiteral("replayPractice")};

TXTrainerCertificate stageCompletion(const CertificateHolder &holder, TXTrainerStage stage,
                                     const CertificateAttempt &attempt);
TXTrainerCertificate championUnlock(const CertificateHolder &holder, const JourneyDates &journey,
                                    const CertificateAttempt &attempt);
TXTrainerCertificate olympicCompletion(const CertificateHolder &holder, const JourneyDates &journey, double threshold);

// Adds the six kinds with their texts; the stage completion is the kind that a stored name no
// programme registered shows as.
void registerKinds(CertificateKinds &kinds);

} // namespace TXTrainerCertificates
