#pragma once

#include "data/player.h"
#include "data/tx_trainer_certificate.h"
#include "data/tx_trainer_records.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

class CertificateKinds;
class CertificateScreenState;
class CertificateSharing;
class TXTrainerService;

// The ZA Rezoruvevi screen of one player: the four stages of the current event with what each
// demands, the progress on the current stage, the personal best and the road to the olympic
// level, and the certificates of the three programmes for that event. It loads once, when made;
// an unlocked stage starts an attempt (always at the current stage) and a certificate opens.
class TXTrainerScreenState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the programmes' factory")
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(QString error READ error NOTIFY changed)
    // Each stage card: {stage, label, color, unlocked, current, requirement, dualCriteria,
    // perShotCriterion, totalCriterion, progressLine, description, personalBest (bool),
    // bestFigure, bestAge, bestMotivation, olympic (bool), olympicReached, olympicTitle,
    // olympicCount, olympicValue, olympicLine}.
    Q_PROPERTY(QVariantList stages READ stages NOTIFY changed)
    // Each certificate card: {stageLabel, kindLabel, icon, color, title, date}, the kind's texts as
    // its programme registered them.
    Q_PROPERTY(QVariantList certificates READ certificates NOTIFY changed)
    Q_PROPERTY(QString certificateCount READ certificateCount NOTIFY changed)

public:
    TXTrainerScreenState(TXTrainerService &service, CertificateSharing &sharing, const CertificateKinds &kinds,
                         Player player, QObject *parent = nullptr);
    ~TXTrainerScreenState() override;

    bool loading() const { return m_loading; }
    QString error() const { return m_error; }
    QVariantList stages() const { return m_stages; }
    QVariantList certificates() const { return m_certificateCards; }
    QString certificateCount() const;
    const std::optional<TXTrainerProgress> &progress() const { return m_progress; }

    // The scoring screen's launch of an attempt: a TX Trainer match of 60 shots in the player's
    // current event (the attempt starts at the current stage whichever card was chosen).
    Q_INVOKABLE QVariant attemptLaunch() const;
    // The certificate screen of the certificate at `index` of the list; null outside the list.
    Q_INVOKABLE CertificateScreenState *createCertificateState(QObject *owner, int index);
    // The view asks for the attempt's match (`launch`, from attemptLaunch) and for one
    // certificate of the list: the window hears launchRequested and screenRequested.
    Q_INVOKABLE void startAttempt(const QVariant &launch) { emit launchRequested(launch); }
    Q_INVOKABLE void openCertificate(int index);

    // The name the certificate screen is registered by, opened with a certificate value.
    static inline const QString kCertificateScreen = QStringLiteral("txTrainerCertificate");

    // Completes when the load that the constructor started has ended.
    QCoro::Task<> loaded();

signals:
    void changed();
    // The scoring screen is to take this screen's place with `launch` (a ScoringScreenLaunch).
    void launchRequested(const QVariant &launch);
    // A registered screen is to open on top of this one.
    void screenRequested(const QString &name, const QVariant &argument);

private:
    QCoro::Task<> load();

    TXTrainerService &m_service;
    CertificateSharing &m_sharing;
    const CertificateKinds &m_kinds;
    Player m_player;
    bool m_loading = true;
    QString m_error;
    std::optional<TXTrainerProgress> m_progress;
    QList<TXTrainerCertificate> m_certificates;
    QVariantList m_stages;
    QVariantList m_certificateCards;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    std::optional<QCoro::Task<>> m_load;
};
