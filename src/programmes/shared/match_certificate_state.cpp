/*
 * Turns a match's details into certificate texts and runs the two picture actions as coroutines.
 * Both take the same path: set busy, capture through captureTo(), record the picture's path, then
 * clear busy; a failure is logged and becomes a notice. The busy flag is shared, so a running save
 * also blocks a share. Since the object can be destroyed while a coroutine is suspended, both
 * check an alive flag before they touch members again.
 */
#include "programmes/shared/match_certificate_state.h"

#include "core/clock.h"
#include "data/settings_keys.h"
#include "programmes/shared/certificate_sharing.h"
#include "programmes/shared/log_category.h"
#include "scoring_screen/match_completion.h"

#include <QDir>
#include <QLocale>
#include <QQuickItem>

MatchCertificateState::MatchCertificateState(Details details, CertificateSharing &sharing, MatchCompletion *completion,
                                             QObject *parent)
    : QObject(parent), m_details(std::move(details)), m_sharing(sharing), m_completion(completion)
{
}

MatchCertificateState::~MatchCertificateState()
{
    *m_alive = false;
}

QString MatchCertificateState::dateText() const
{
    // The locale is fixed to English, so the month's name does not follow the system's language.
    return QStringLiteral("on ") +
           QLocale(QLocale::English).toString(m_details.matchStartTime.date(), QStringLiteral("MMMM dd, yyyy"));
}

QString MatchCertificateState::webAddress() const
{
    return QString::fromUtf8(SettingsKeys::supportWebsite.defaultText);
}

QString MatchCertificateState::supportEmail() const
{
    return QString::fromUtf8(SettingsKeys::supportEmail.defaultText);
}

QString MatchCertificateState::pictureName(const QDate &day)
{
    return QStringLiteral("tarvex_certificate_%1.png").arg(day.toString(QStringLiteral("yyyyMMdd")));
}

QString MatchCertificateState::shareText() const
{
    // Both values go in through one arg() call, so a "%2" inside the score text would not be taken
    // for a placeholder.
    return QStringLiteral("Check out my achievement on Tarvex! %1 in %2").arg(m_details.scoreText, m_details.modeLabel);
}

void MatchCertificateState::setBusy(bool busy)
{
    m_busy = busy;
    emit busyChanged();
}

void MatchCertificateState::showNotice(const QString &text, bool error)
{
    m_notice = text;
    m_noticeIsError = error;
    ++m_noticeCount;
    emit noticeChanged();
}

QCoro::Task<QString> MatchCertificateState::captureTo(QQuickItem *certificate, QString folder)
{
    auto capturing = CertificateSharing::capture(certificate, kPixelRatio);
    // Nothing after this await uses a member, so a state destroyed during the capture is not
    // touched here. `folder` is taken by value so that it survives the suspension.
    const QImage image = co_await std::move(capturing);
    if (!QDir().mkpath(folder))
        throw std::runtime_error(QStringLiteral("Cannot make the folder %1").arg(folder).toStdString());
    co_return CertificateSharing::writeNewPng(image, folder, pictureName(Clock::instance().now().toLocalTime().date()));
}

void MatchCertificateState::save(QQuickItem *certificate)
{
    // The lambda captures nothing because its closure dies at the end of this statement; the
    // parameters are copied into the coroutine frame and last until the coroutine finishes.
    [](MatchCertificateState *self, QQuickItem *item) -> QCoro::Task<> { co_await self->saveCertificate(item); }(
        this, certificate);
}

void MatchCertificateState::share(QQuickItem *certificate)
{
    [](MatchCertificateState *self, QQuickItem *item) -> QCoro::Task<> { co_await self->shareCertificate(item); }(
        this, certificate);
}

QCoro::Task<> MatchCertificateState::saveCertificate(QQuickItem *certificate)
{
    if (m_busy)
        co_return;
    // This copy lives in the coroutine frame and keeps the flag readable after the destructor has
    // set it to false.
    const std::shared_ptr<bool> alive = m_alive;
    setBusy(true);
    try {
        // Where the user keeps pictures, not the temporary folder: the notice says where it went.
        auto capturing = captureTo(certificate, m_sharing.picturesFolder());
        const QString path = co_await std::move(capturing);
        if (!*alive)
            co_return;
        m_lastPicture = path;
        showNotice(QStringLiteral("Certificate saved to %1").arg(QDir::toNativeSeparators(path)), false);
    } catch (const std::exception &e) {
        // The logging uses no member, so a failure is reported even when the state has gone.
        logProgrammeDiagnostic(QStringLiteral("Certificate"),
                               QStringLiteral("Error capturing certificate: ") + QString::fromUtf8(e.what()));
        if (!*alive)
            co_return;
        showNotice(QStringLiteral("Failed to save certificate. Please try again."), true);
    }
    setBusy(false);
}

QCoro::Task<> MatchCertificateState::shareCertificate(QQuickItem *certificate)
{
    if (m_busy)
        co_return;
    const std::shared_ptr<bool> alive = m_alive;
    setBusy(true);
    try {
        auto capturing = captureTo(certificate, m_sharing.privateFolder());
        const QString path = co_await std::move(capturing);
        if (!*alive)
            co_return;
        // Recorded before the sharing starts, so the path stands even when the sharing then fails.
        // A share that completes shows no notice.
        m_lastPicture = path;
        auto sharing = m_sharing.share({path, shareText(), QStringLiteral("My Tarvex Achievement")});
        co_await std::move(sharing);
        if (!*alive)
            co_return;
    } catch (const std::exception &e) {
        logProgrammeDiagnostic(QStringLiteral("Certificate"),
                               QStringLiteral("Error sharing certificate: ") + QString::fromUtf8(e.what()));
        if (!*alive)
            co_return;
        showNotice(QStringLiteral("Failed to share certificate. Please try again."), true);
    }
    setBusy(false);
}

void MatchCertificateState::close()
{
    // The QPointer turns null when the match completion is destroyed first; closing then does
    // nothing.
    if (m_completion)
        m_completion->closeCertificate();
}
