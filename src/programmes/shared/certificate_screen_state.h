#pragma once

#include "data/player.h"
#include "data/series.h"
#include "data/tx_trainer_certificate.h"
#include "review/session_review_input.h"

#include <QColor>
#include <QDateTime>
#include <QList>
#include <QCoroTask>
#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>

class CertificateKinds;
class CertificateSharing;
class MatchFlow;
#include <QQuickItem>

// The match that earned a certificate shown at its end, for the review of that session.
struct CertificateSession
{
    QList<Series> series;
    double integerTotal = 0.0;
    double decimalTotal = 0.0;
    QDateTime matchStartTime;
    // From the match start to the opening of the certificate screen.
    int durationSeconds = 0;
    std::optional<Player> player;
};

// A certificate a programme on the scoring screen shows at the end of the session that earned it.
// Its screen's back action first runs `leaving` (the programme drops its attempt), then leads to
// the ZA Rezoruvevi screen of the session's player in the scoring screen's place.
struct EarnedCertificate
{
    TXTrainerCertificate certificate;
    CertificateSession session;
    std::function<void()> leaving;
};
Q_DECLARE_METATYPE(EarnedCertificate)

// The session of a match that has just earned a certificate: its series, totals, start, the time
// since its start, and its player.
CertificateSession certificateSessionOf(const MatchFlow &match);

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
// The text handed on with a shared certificate, under its `title`.
QString shareText(const TXTrainerCertificate &certificate, const QString &title);
} // namespace CertificateCardTexts

// The review of the session that earned `certificate`: labelled and run as a ZA Rezoruvevi
// session of the certificate's stage, whichever programme issued it, with a fresh session id.
SessionReviewInput certificateReviewInput(const TXTrainerCertificate &certificate, const CertificateSession &session);

// The certificate screen: the card of one certificate and its actions. "Share" captures the card
// as a PNG into the private temporary folder and hands it to the share facility (one capture at a
// time: a second tap while one runs does nothing); the file stays there afterwards, as the
// facility does not say whether the user sent it or dismissed the sheet. "Review Session" asks the
// view for the review of the session that earned the certificate; one opened from the list has no
// session and says so. "Back" is the opener's; `leave` runs what the programme that showed the
// certificate does when the user leaves it. Its title, emblem, message and next-stage text are
// those of the certificate's kind as its programme registered it.
class CertificateScreenState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the screen that opens a certificate")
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
    // The player of the session that earned the certificate (a player value as the views carry
    // it); invalid for a certificate opened from the list.
    Q_PROPERTY(QVariant sessionPlayer READ sessionPlayer CONSTANT)

public:
    CertificateScreenState(TXTrainerCertificate certificate, CertificateSharing &sharing, const CertificateKinds &kinds,
                           QObject *parent = nullptr);
    // A certificate shown at the end of the session that earned it.
    CertificateScreenState(EarnedCertificate earned, CertificateSharing &sharing, const CertificateKinds &kinds,
                           QObject *parent = nullptr);
    ~CertificateScreenState() override;

    const TXTrainerCertificate &certificate() const { return m_certificate; }
    QString title() const;
    QString eventName() const;
    QString emblem() const;
    QColor stageColor() const;
    QString message() const;
    QString nextStageInfo() const;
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
    const std::optional<CertificateSession> &session() const { return m_session; }
    QVariant sessionPlayer() const;
    // The review of the session that earned the certificate; none without its series.
    std::optional<SessionReviewInput> reviewInput() const;

    // Captures `region` and shares it; returns at once (the work goes on).
    Q_INVOKABLE void share(QQuickItem *region);
    QCoro::Task<> shareCertificate(QQuickItem *region);
    Q_INVOKABLE void reviewSession();
    // The user leaves the certificate by its back action: runs the opener's leaving step once.
    Q_INVOKABLE void leave();

signals:
    void sharingChanged();
    void noticeChanged();
    // "Review Session" of a certificate that carries its session: the view opens `reviewInput`.
    void reviewRequested();

private:
    void showNotice(const QString &text, bool error);

    TXTrainerCertificate m_certificate;
    std::optional<CertificateSession> m_session;
    std::function<void()> m_leaving;
    CertificateSharing &m_sharingService;
    const CertificateKinds &m_kinds;
    bool m_sharing = false;
    QString m_notice;
    bool m_noticeIsError = false;
    QString m_lastPicture;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
