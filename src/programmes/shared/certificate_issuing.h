#pragma once

#include "data/programme_store.h"
#include "data/tx_trainer_certificate.h"
#include "programmes/shared/stage_ladder.h"

#include <QCoroTask>

#include <functional>
#include <optional>

// The certificates a won attempt earns, made by the programme: its olympic certificate, its
// stage certificate and the champion unlock that comes with the pro stage's. Each is made only
// when it is due.
struct EarnedCertificates
{
    std::function<TXTrainerCertificate()> olympic;
    std::function<TXTrainerCertificate()> stage;
    std::function<TXTrainerCertificate()> championUnlock;
    // The log lines after each is stored.
    QString olympicLine;
    QString stageLine;
};

// Stores the certificates that are `due` and answers the one the shooter is shown (the olympic
// or the stage certificate), none when nothing was due. A store error is passed on.
inline QCoro::Task<std::optional<TXTrainerCertificate>> issueCertificates(ProgrammeStore &store, CertificateDue due,
                                                                          EarnedCertificates earned,
                                                                          std::function<void(const QString &)> log)
{
    if (due == CertificateDue::none)
        co_return std::nullopt;
    const TXTrainerCertificate shown = due == CertificateDue::olympic ? earned.olympic() : earned.stage();
    auto storing = store.insertCertificate(shown);
    co_await std::move(storing);
    log(due == CertificateDue::olympic ? earned.olympicLine : earned.stageLine);
    if (due == CertificateDue::stageAndChampionUnlock) {
        auto storingUnlock = store.insertCertificate(earned.championUnlock());
        co_await std::move(storingUnlock);
        log(QStringLiteral("Champion Unlock certificate also saved!"));
    }
    co_return shown;
}
