#pragma once

#include "data/tx_trainer_certificate.h"

#include <QColor>
#include <QCoroTask>
#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <memory>

class CertificateSharing;
#include <QQuickItem>

// What the certificate card says of one certificate of any programme: its texts and figures, as
// pure functions of the record.
namespace CertificateCardTexts {
// "1/1", "10/10".
QString streak(const TXTrainerCertificate &certificate);
// The share of what met the requirement, "100.0%"; "0.0%" without shots.
QString accuracy(const TXTrainerCertificate &certificate);
// "≥7.0".
QString threshold(const TXTrainerCertificate &certificate);
// "Achieved on March 5, 2025".
QString achievedOn(const TXTrainerCertificate &certificate);
// The journey's rows: {label, color, date ("Mar 5, 2025")} for each stage with a date, in ladder
// order; empty when it has none.
QVariantList journey(const TXTrainerCertificate &certificate);
// The text handed on with a shared certificate.
QString shareText(const TXTrainerCertificate &certificate);
} // namespace CertificateCardTexts

// The certificate screen: the card of one certificate and its actions. "Share" captures the card
// as a PNG into the private temporary folder and hands it to the share facility (one capture at a
// time: a second tap while one runs does nothing); the file stays there afterwards, as the
// facility does not say whether the user sent it or dismissed the sheet. "Review Session" of a
// certificate opened from the list says that it has no session data. "Back" is the opener's.
class CertificateScreenState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the ZA Rezoruvevi screen")
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString eventName READ eventName CONSTANT)
    Q_PROPERTY(QString emblem READ emblem CONSTANT)
    Q_PROPERTY(QColor stageColor READ stageColor CONSTANT)
    Q_PROPERTY(QString message READ message CONSTANT)
    Q_PROPERTY(QString nextStageInfo READ nextStageInfo CONSTANT)
    // The photo's place shows only when the certificate has a photo path; an empty path or a
    // photo that cannot be read shows the placeholder.
    Q_PROPERTY(bool photoShown READ photoShown CONSTANT)
    Q_PROPERTY(QString photoSource READ photoSource CONSTANT)
    Q_PROPERTY(QString streakFigure READ streakFigure CONSTANT)
    Q_PROPERTY(QString accuracyFigure READ accuracyFigure CONSTANT)
    Q_PROPERTY(QString thresholdFigure READ thresholdFigure CONSTANT)
    Q_PROPERTY(QString achievedOn READ achievedOn CONSTANT)
    Q_PROPERTY(bool journeyShown READ journeyShown CONSTANT)
    Q_PROPERTY(QVariantList journey READ journey CONSTANT)
    Q_PROPERTY(bool sharing READ sharing NOTIFY sharingChanged)
    // A short notice at the foot of the page; `noticeIsError` colours it red.
    Q_PROPERTY(QString notice READ notice NOTIFY noticeChanged)
    Q_PROPERTY(bool noticeIsError READ noticeIsError NOTIFY noticeChanged)

public:
    CertificateScreenState(TXTrainerCertificate certificate, CertificateSharing &sharing, QObject *parent = nullptr);
    ~CertificateScreenState() override;

    const TXTrainerCertificate &certificate() const { return m_certificate; }
    QString title() const { return m_certificate.getTitle(); }
    QString eventName() const;
    QString emblem() const;
    QColor stageColor() const;
    QString message() const { return m_certificate.getMotivationalMessage(); }
    QString nextStageInfo() const { return m_certificate.getNextStageInfo().value_or(QString()); }
    bool photoShown() const { return m_certificate.playerPhotoPath.has_value(); }
    QString photoSource() const;
    QString streakFigure() const { return CertificateCardTexts::streak(m_certificate); }
    QString accuracyFigure() const { return CertificateCardTexts::accuracy(m_certificate); }
    QString thresholdFigure() const { return CertificateCardTexts::threshold(m_certificate); }
    QString achievedOn() const { return CertificateCardTexts::achievedOn(m_certificate); }
    bool journeyShown() const { return m_certificate.journeyDates.has_value(); }
    QVariantList journey() const { return CertificateCardTexts::journey(m_certificate); }
    bool sharing() const { return m_sharing; }
    QString notice() const { return m_notice; }
    bool noticeIsError() const { return m_noticeIsError; }
    // Where the last shared picture was written.
    QString lastPicture() const { return m_lastPicture; }

    // Captures `region` and shares it; returns at once (the work goes on).
    Q_INVOKABLE void share(QQuickItem *region);
    QCoro::Task<> shareCertificate(QQuickItem *region);
    Q_INVOKABLE void reviewSession();

signals:
    void sharingChanged();
    void noticeChanged();

private:
    void showNotice(const QString &text, bool error);

    TXTrainerCertificate m_certificate;
    CertificateSharing &m_sharingService;
    bool m_sharing = false;
    QString m_notice;
    bool m_noticeIsError = false;
    QString m_lastPicture;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
