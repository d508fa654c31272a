/*
 * Backs the certificate screen: it formats one certificate's texts, shares its card as a picture
 * and offers the review of the session behind it. certificateSessionOf() copies the match's
 * results into a CertificateSession, which reaches the screen state inside an EarnedCertificate
 * and which certificateReviewInput() later turns into the input of the review. Sharing runs as a
 * coroutine that captures, writes and hands on the card, and reports through the notice and
 * sharing signals. A state built from a bare certificate has neither a session nor a leaving step,
 * so reviewing shows a notice and leave() does nothing.
 */
#include "programmes/shared/certificate_screen_state.h"

#include "core/clock.h"
#include "core/text_format.h"
#include "data/player_variant.h"
#include "data/tx_trainer_stages.h"
#include "match/match_flow.h"
#include "programmes/shared/certificate_photo.h"
#include "programmes/shared/certificate_sharing.h"
#include "programmes/shared/log_category.h"
#include "programmes/shared/stage_colors.h"
#include "scoring_screen/certificate_kinds.h"

#include <QLocale>
#include <QQuickItem>
#include <QUuid>

#include <utility>

namespace CertificateCardTexts {

namespace {

// The locale is fixed to English so that month names match the English texts around them, whatever
// the system's language.
QString englishDate(const QDateTime &when, const QString &pattern)
{
    return QLocale(QLocale::English).toString(when, pattern);
}

} // namespace

QString streak(const TXTrainerCertificate &certificate)
{
    return QStringLiteral("%1/%2").arg(certificate.currentStreak).arg(certificate.requiredStreak);
}

QString accuracy(const TXTrainerCertificate &certificate)
{
    // The test on totalShots avoids a division by zero, and the casts keep the fraction: 57 of 60
    // gives 95.0%.
    const double share = certificate.totalShots > 0 ? double(certificate.tarvex) / double(certificate.totalShots) * 100.0 : 0.0;
    return fixedText(share, 1) + QLatin1Char('%');
}

QString threshold(const TXTrainerCertificate &certificate)
{
    return QStringLiteral("≥") + fixedText(certificate.threshold, 1);
}

QString achievedOn(const TXTrainerCertificate &certificate)
{
    return QStringLiteral("Achieved on ") + englishDate(certificate.achievementDate, QStringLiteral("MMMM d, yyyy"));
}

QVariantList journey(const TXTrainerCertificate &certificate)
{
    QVariantList rows;
    if (!certificate.journeyDates)
        return rows;
    for (TXTrainerStage stage : allStages<TXTrainerStage>()) {
        // A stage missing from the map and a stage stored without a date both give nullopt here,
        // and both are left out of the rows.
        const std::optional<QDateTime> date = certificate.journeyDates->value(stage, std::nullopt);
        if (!date)
            continue;
        rows << QVariantMap{{QStringLiteral("label"), TXTrainerStageExtension::displayName(stage)},
                            {QStringLiteral("color"), stageColor(stage)},
                            {QStringLiteral("date"), englishDate(*date, QStringLiteral("MMM d, yyyy"))}};
    }
    return rows;
}

QString shareText(const TXTrainerCertificate &certificate, const QString &title)
{
    // The arguments go in with a single arg() call, so a "%2" inside the title would stay as text
    // and not be replaced by the event name.
    const QString text = QStringLiteral("🏆 %1\n\n%2\nAchieved: %3\n\nGenerated with Tarvex ZA Rezoruvevi Academy")
                             .arg(title, displayName(certificate.eventType),
                                  certificate.achievementDate.date().toString(QStringLiteral("yyyy-MM-dd")));
    return text.trimmed();
}

} // namespace CertificateCardTexts

CertificateSession certificateSessionOf(const MatchFlow &match)
{
    // The start may be invalid; the duration is then 0 instead of a difference from no date. A
    // match started 20 minutes ago gives 1200 seconds. The results are copied, so the session does
    // not depend on the match afterwards.
    const QDateTime start = match.clock()->matchStartTime();
    return {.series = match.book()->series(),
            .integerTotal = double(match.book()->totalScore()),
            .decimalTotal = match.book()->totalDecimalScore(),
            .matchStartTime = start,
            .durationSeconds = start.isValid() ? int(start.secsTo(Clock::instance().now())) : 0,
            .player = match.config().player};
}

SessionReviewInput certificateReviewInput(const TXTrainerCertificate &certificate, const CertificateSession &session)
{
    SessionReviewInput input;
    input.sessionId = QUuid::createUuid().toString(QUuid::WithoutBraces);
    input.series = session.series;
    // Only the 10 m air pistol event selects the pistol target; every other event is reviewed on
    // the air rifle target.
    input.targetType = certificate.eventType == EventType::airPistol10m ? TargetType::airPistol : TargetType::airRifle;
    input.useDecimal = true;
    input.totalScore = session.integerTotal;
    input.decimalScore = session.decimalTotal;
    // A session without a valid start is dated to the moment the review input is made.
    input.startTime = session.matchStartTime.isValid() ? session.matchStartTime : Clock::instance().now();
    input.player = session.player;
    input.matchTypeName = QStringLiteral("ZA Rezoruvevi - ") + TXTrainerStageExtension::displayName(certificate.stage);
    input.elapsedTime = session.durationSeconds;
    input.includedPrepTime = false;
    input.includedSightingTime = false;
    input.matchMode = MatchMode::txAcademy;
    // The shots recorded on the certificate serve as the required count, so the review takes the
    // session as complete at that number.
    input.requiredShots = int(certificate.totalShots);
    input.prepTime = 0;
    input.sightingTime = 0;
    // The event comes from the session's player, while the target type above follows the
    // certificate. Without a player the input keeps its default event.
    if (session.player)
        input.eventType = session.player->currentEventType();
    return input;
}

namespace {

// Image pixels per logical pixel: a card of 400x600 is captured at 800x1200.
constexpr qreal kSharePixelRatio = 2.0;

} // namespace

CertificateScreenState::CertificateScreenState(TXTrainerCertificate certificate, CertificateSharing &sharing,
                                               const CertificateKinds &kinds, QObject *parent)
    : QObject(parent), m_certificate(std::move(certificate)), m_sharingService(sharing), m_kinds(kinds)
{
    // The parent is used to find the QML engine; with a null parent no provider is installed by
    // this call.
    CertificatePhoto::install(parent);
}

// The delegated constructor moves only the certificate out of `earned`, so its session and leaving
// step are still intact for the body to take.
CertificateScreenState::CertificateScreenState(EarnedCertificate earned, CertificateSharing &sharing,
                                               const CertificateKinds &kinds, QObject *parent)
    : CertificateScreenState(std::move(earned.certificate), sharing, kinds, parent)
{
    m_session = std::move(earned.session);
    m_leaving = std::move(earned.leaving);
}

CertificateScreenState::~CertificateScreenState()
{
    *m_alive = false;
}

QString CertificateScreenState::eventName() const
{
    return displayName(m_certificate.eventType);
}

QString CertificateScreenState::title() const
{
    return m_kinds.title(m_certificate);
}

QString CertificateScreenState::emblem() const
{
    return m_kinds.of(m_certificate.certificateType).icon;
}

QString CertificateScreenState::message() const
{
    return m_kinds.message(m_certificate);
}

QString CertificateScreenState::nextStageInfo() const
{
    return m_kinds.nextStageInfo(m_certificate).value_or(QString());
}

QColor CertificateScreenState::stageColor() const
{
    return ::stageColor(m_certificate.stage);
}

QString CertificateScreenState::photoSource() const
{
    return CertificatePhoto::source(m_certificate.playerPhotoPath.value_or(QString()));
}

// An empty text clears the notice. Text and colour are both set before the one signal, so a view
// never reads a new text with the old colour.
void CertificateScreenState::showNotice(const QString &text, bool error)
{
    m_notice = text;
    m_noticeIsError = error;
    emit noticeChanged();
}

void CertificateScreenState::share(QQuickItem *region)
{
    // Starts the coroutine and drops its task; a QCoro task goes on running after its handle is
    // destroyed. The pointers are passed as parameters so that they live in the coroutine frame.
    [](CertificateScreenState *self, QQuickItem *region) -> QCoro::Task<> {
        co_await self->shareCertificate(region);
    }(this, region);
}

QCoro::Task<> CertificateScreenState::shareCertificate(QQuickItem *region)
{
    // One share at a time: a second tap while one runs makes no second capture.
    if (m_sharing)
        co_return;
    // This copy outlives the object. After each co_await it is tested before any member is
    // touched, since the screen may have been closed in the meantime.
    const std::shared_ptr<bool> alive = m_alive;
    m_sharing = true;
    emit sharingChanged();
    showNotice(QStringLiteral("Preparing certificate..."), false);
    try {
        auto capturing = CertificateSharing::capture(region, kSharePixelRatio);
        const QImage image = co_await std::move(capturing);
        if (!*alive)
            co_return;
        // The time in milliseconds goes into the name, so shares made at different moments get
        // files of their own.
        const QString path = m_sharingService.privatePath(
            QStringLiteral("certificate_%1.png").arg(Clock::instance().now().toMSecsSinceEpoch()));
        CertificateSharing::writePng(image, path);
        // Recorded before the hand-over, so the path is known even when sharing then fails.
        m_lastPicture = path;
        const QString shownTitle = title();
        auto sharing = m_sharingService.share({path, CertificateCardTexts::shareText(m_certificate, shownTitle), shownTitle});
        co_await std::move(sharing);
        if (!*alive)
            co_return;
        // Takes away the "Preparing certificate..." notice once the facility has returned.
        showNotice(QString(), false);
    } catch (const std::exception &e) {
        if (!*alive)
            co_return;
        logProgrammeDiagnostic(QStringLiteral("Certificate"),
                               QStringLiteral("Error sharing certificate: ") + QString::fromUtf8(e.what()));
        showNotice(QStringLiteral("Failed to share certificate: ") + QString::fromUtf8(e.what()), true);
    }
    // Success and failure both arrive here, which lets the next share start. The early returns
    // above skip it because the object is already gone.
    m_sharing = false;
    emit sharingChanged();
}

QVariant CertificateScreenState::sessionPlayer() const
{
    return m_session ? playerVariant(m_session->player) : QVariant();
}

std::optional<SessionReviewInput> CertificateScreenState::reviewInput() const
{
    // An empty series list counts as no session; reviewSession() applies the same test before it
    // asks the view to open the review.
    if (!m_session || m_session->series.isEmpty())
        return std::nullopt;
    return certificateReviewInput(m_certificate, *m_session);
}

void CertificateScreenState::reviewSession()
{
    // A certificate opened from the list carries no session of its own to review.
    if (!m_session || m_session->series.isEmpty()) {
        showNotice(QStringLiteral("Session review data not available"), false);
        return;
    }
    emit reviewRequested();
}

void CertificateScreenState::leave()
{
    // The exchange empties m_leaving before the step runs, so a second back action, or a call to
    // leave() from within the step, finds nothing to run.
    if (m_leaving)
        std::exchange(m_leaving, nullptr)();
}
