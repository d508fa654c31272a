#pragma once

#include "match/match_flow.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <memory>

class TimerHandle;

// The match-complete overlay and the certificate it hands over to. The overlay is up while the
// match flow shows its match-complete view; it shows the shooter, the final score against its
// maximum and a button that counts down from 15 once a second (a display only: the match flow's
// own timer opens the certificate). The certificate request the flow sends opens the certificate
// page, which stays until the shooter leaves it; the screen then shows the completed match.
class MatchCompletion : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Belongs to the scoring screen's state")
    Q_PROPERTY(bool overlayVisible READ overlayVisible NOTIFY overlayVisibleChanged)
    Q_PROPERTY(QString shooterName READ shooterName CONSTANT)
    // "612.4/654.0" or "571/600", in the form the screen shows scores in now.
    Q_PROPERTY(QString scoreText READ scoreText NOTIFY scoreTextChanged)
    Q_PROPERTY(int countdown READ countdown NOTIFY countdownChanged)
    Q_PROPERTY(QString buttonText READ buttonText NOTIFY countdownChanged)
    // The certificate page: open from the flow's request until `closeCertificate`.
    Q_PROPERTY(bool certificateOpen READ certificateOpen NOTIFY certificateChanged)
    Q_PROPERTY(int certificatesOpened READ certificatesOpened NOTIFY certificateChanged)
    Q_PROPERTY(QString certificateName READ certificateName NOTIFY certificateChanged)
    Q_PROPERTY(int certificateAge READ certificateAge NOTIFY certificateChanged)
    Q_PROPERTY(QString certificateModeLabel READ certificateModeLabel NOTIFY certificateChanged)
    Q_PROPERTY(QString certificateScoreText READ certificateScoreText NOTIFY certificateChanged)

public:
    static constexpr int kCountdownStart = 15;
    static constexpr int kCountdownStepMs = 1000;

    explicit MatchCompletion(MatchFlow &match, QObject *parent = nullptr);
    ~MatchCompletion() override;

    bool overlayVisible() const { return m_match.end()->showMatchCompleteView(); }
    QString shooterName() const;
    QString scoreText() const;
    int countdown() const { return m_countdown; }
    QString buttonText() const;

    bool certificateOpen() const { return m_certificateOpen; }
    int certificatesOpened() const { return m_certificatesOpened; }
    QString certificateName() const { return m_request.shooterName; }
    int certificateAge() const { return m_request.age; }
    QString certificateModeLabel() const { return m_request.modeLabel; }
    QString certificateScoreText() const { return m_request.scoreText; }
    QDateTime certificateStartTime() const { return m_request.matchStartTime; }

    // The overlay's button: the certificate, at once.
    Q_INVOKABLE void continueToCertificate();
    // Back from the certificate page to the completed screen.
    Q_INVOKABLE void closeCertificate();
    // The screen is going: the countdown stops.
    void dispose();

signals:
    void overlayVisibleChanged();
    void scoreTextChanged();
    void countdownChanged();
    void certificateChanged();

private:
    void overlayMoved();
    void tick();
    void setCountdown(int count);
    void openCertificate(const CertificateRequest &request);

    MatchFlow &m_match;
    int m_countdown = kCountdownStart;
    std::unique_ptr<TimerHandle> m_countdownTimer;
    bool m_certificateOpen = false;
    int m_certificatesOpened = 0;
    CertificateRequest m_request;
};

// The overlay's button: "Continue to Certificate (15)" while the count is 1 or more, then
// "Continue to Certificate".
QString continueToCertificateText(int count);
