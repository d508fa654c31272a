#pragma once

#include "data/tx_trainer_certificate.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

// One kind of achievement certificate as the programme that issues it registers it: the value
// name stored in its rows and every text a certificate of the kind shows.
struct CertificateKind
{
    CertificateType type;
    // The card's title; "%1" stands for the certificate's stage, its display name in upper case.
    QString title;
    // The kind in the list of achievements ("Stage Completion").
    QString label;
    // The emblem: a name of the Icons table.
    QString icon;
    // The motivational message; a function of the certificate where it changes with the stage.
    std::function<QString(const TXTrainerCertificate &)> message;
    // What the next stage asks of the shooter; none when the kind has no next stage to name
    // (unset: none).
    std::function<std::optional<QString>(const TXTrainerCertificate &)> nextStage;
};

// The certificate kinds of every programme, each added by its programme's registration; the
// certificate screens show any stored certificate through them. A stored name that no programme
// registered shows as the fallback kind (the TX Trainer registers its stage completion as that),
// and as a kind without texts when there is none.
class CertificateKinds
{
public:
    // Registers `kind`; a later registration of the same name replaces it in its place.
    void add(CertificateKind kind);
    // Registers `kind` and makes it the one unknown names show as.
    void addFallback(CertificateKind kind);

    // The registered kinds, in the order they were added.
    const QList<CertificateKind> &kinds() const { return m_kinds; }
    // The kind registered under `type`'s name; null when none is.
    const CertificateKind *find(const CertificateType &type) const;
    // The kind a certificate of `type` shows as: its own, else the fallback.
    const CertificateKind &of(const CertificateType &type) const;

    // The texts of one certificate, by its kind.
    QString title(const TXTrainerCertificate &certificate) const;
    QString message(const TXTrainerCertificate &certificate) const;
    std::optional<QString> nextStageInfo(const TXTrainerCertificate &certificate) const;

private:
    QList<CertificateKind> m_kinds;
    std::optional<QString> m_fallback;
};
