/*
 * Declares the constants that identify Rediz Id's certificates, the factories that issue them and
 * the function that registers them. Registration and factories must use the same constants.
 */
#pragma once

#include "programmes/rediz_id/catch_me_records.h"
#include "data/tx_trainer_certificate.h"

class CertificateKinds;

// Rediz Id's kinds of certificate, their factories and their registration.
namespace CatchMeCertificates {

// Being inline, each constant is one object shared by all sources that include it.
// CatchMeProgramme::complete compares against kOlympicCompletion to choose between the full
// certificate and the dialog.
inline const CertificateType kStageCompletion{QStringLiteral("catchMeStageCompletion")};
inline const CertificateType kChampionUnlock{QStringLiteral("catchMeChampionUnlock")};
inline const CertificateType kOlympicCompletion{QStringLiteral("catchMeOlympicCompletion")};

TXTrainerCertificate stageCompletion(const CertificateHolder &holder, CatchMeStage stage,
                                     const CertificateAttempt &attempt);
TXTrainerCertificate championUnlock(const CertificateHolder &holder, const JourneyDates &journey,
                                    const CertificateAttempt &attempt);
TXTrainerCertificate olympicCompletion(const CertificateHolder &holder, const JourneyDates &journey,
                                       double targetScore);

void registerKinds(CertificateKinds &kinds);

} // namespace CatchMeCertificates
