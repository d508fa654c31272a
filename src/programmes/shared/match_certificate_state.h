#pragma once

#include <QCoroTask>
#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <memory>

class CertificateSharing;
class MatchCompletion;
class QQuickItem;

// The certificate an ordinary match ends with: the shooter, the age, the kind of match, the score
// and the day the match started, as the match-complete view hands them over. "Save" captures the
// certificate as a PNG into the user's Pictures folder and says where it went; "Share" captures it
// into the private temporary folder and hands it to the share facility. One action at a time: a tap
// while one runs does nothing. Back closes the certificate on the scoring screen beneath.
class MatchCertificateState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made for the match-complete view's certificate")
    Q_PROPERTY(QString shooterName READ shooterName CONSTANT)
    Q_PROPERTY(QString ageText READ ageText CONSTANT)
    Q_PROPERTY(QString modeLabel READ modeLabel CONSTANT)
    Q_PROPERTY(QString scoreText READ scoreText CONSTANT)
    Q_PROPERTY(QString dateText READ dateText CONSTANT)
    Q_PROPERTY(QString webAddress READ webAddress CONSTANT)
    Q_PROPERTY(QString supportEmail READ supportEmail CONSTANT)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    // The short notice after an action; `noticeIsError` colours it red. `noticeCount` moves with
    // every notice, so the same text shown twice is shown again.
    Q_PROPERTY(QString notice READ notice NOTIFY noticeChanged)
    Q_PROPERTY(bool noticeIsError READ noticeIsError NOTIFY noticeChanged)
    Q_PROPERTY(int noticeCount READ noticeCount NOTIFY noticeChanged)

public:
    struct Details
    {
        QString shooterName;
        int age = 25;
        QString modeLabel;
        QString scoreText;
        QDateTime matchStartTime;
    };

    static constexpr qreal kPixelRatio = 3.0;

    MatchCertificateState(Details details, CertificateSharing &sharing, MatchCompletion *completion,
                          QObject *parent = nullptr);
    ~MatchCertificateState() override;

    QString shooterName() const { return m_details.shooterName; }
    QString ageText() const { return QStringLiteral("Age: %1").arg(m_details.age); }
    QString modeLabel() const { return m_details.modeLabel; }
    QString scoreText() const { return m_details.scoreText; }
    // "on March 05, 2025".
    QString dateText() const;
    QString webAddress() const;
    QString supportEmail() const;
    bool busy() const { return m_busy; }
    QString notice() const { return m_notice; }
    bool noticeIsError() const { return m_noticeIsError; }
    int noticeCount() const { return m_noticeCount; }
    // Where the last action wrote its picture.
    QString lastPicture() const { return m_lastPicture; }

    // "tarvex_certificate_20250305.png" for a capture made on that day; a second picture of the
    // same day is written beside the first ("tarvex_certificate_20250305_2.png").
    static QString pictureName(const QDate &day);
    // "Check out my achievement on Tarvex! 585/600 in 60 Shot Match".
    QString shareText() const;

    // Start the action and return at once; the Task forms complete when it is done.
    Q_INVOKABLE void save(QQuickItem *certificate);
    Q_INVOKABLE void share(QQuickItem *certificate);
    QCoro::Task<> saveCertificate(QQuickItem *certificate);
    QCoro::Task<> shareCertificate(QQuickItem *certificate);
    // Back: the scoring screen's certificate is closed.
    Q_INVOKABLE void close();

signals:
    void busyChanged();
    void noticeChanged();

private:
    QCoro::Task<QString> captureTo(QQuickItem *certificate, QString folder);
    void setBusy(bool busy);
    void showNotice(const QString &text, bool error);

    Details m_details;
    CertificateSharing &m_sharing;
    QPointer<MatchCompletion> m_completion;
    bool m_busy = false;
    QString m_notice;
    bool m_noticeIsError = false;
    int m_noticeCount = 0;
    QString m_lastPicture;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
