/*
 * Names the TX Spread certificate kinds and declares the functions that make and register them.
 */
#pragma once

#include "programmes/tx_spread/tx_spread_records.h"
#include "data/tx_trainer_certificate.h"

class CertificateKinds;

// TX Spread's kinds of certificate, their factories and their registration.
namespace TXSpreadCertificates {

// These constants are the identity of a kind: factories stamp them on certificates, registerKinds
// files the texts under them, and the programme compares against kOlympicCompletion to choose the
// full certificate screen. Use the constants, not their text.
inline const CertificateType kStageCompletion{QStringLiteral("txSpreadStageCompletion")};
inline const CertificateType kChampionUnlock{QStringLiteral("txSpreadChampionUnlock")};
inline const CertificateType kOlympicCompletion{QStringLiteral("txSpreadOlympicCompletion")};

TXTrainerCertificate stageCompletion(const CertificateHolder &holder, TXSpreadStage stage,
                                     const CertificateAttempt &attempt);
TXTrainerCertificate championUnlock(const CertificateHolder &holder, const JourneyDates &journey,
                                    const CertificateAttempt &attempt);
TXTrainerCertificate olympicCompletion(const CertificateHolder &holder, const JourneyDates &journey,
                                       double spreadLimit);

void registerKinds(CertificateKinds &kinds);

} // namespace TXSpreadCertificates
