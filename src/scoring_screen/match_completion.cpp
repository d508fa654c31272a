/*
 * Turns the match end's signals into what the overlay and the certificate page show. A change in
 * the overlay's visibility starts or stops the countdown, which only alters the button's text:
 * reaching zero opens nothing here. The button asks the match end to navigate, while the page
 * itself opens when certificateRequested arrives and closes through closeCertificate.
 */
#include "scoring_screen/match_completion.h"

#include "core/clock.h"

MatchCompletion::MatchCompletion(MatchFlow &match, QObject *parent) : QObject(parent), m_match(match)
{
    connect(m_match.end(), &MatchEnd::showMatchCompleteViewChanged, this, &MatchCompletion::overlayMoved);
    connect(m_match.book(), &SeriesBook::totalScoreChanged, this, &MatchCompletion::scoreTextChanged);
    connect(m_match.book(), &SeriesBook::totalDecimalScoreChanged, this, &MatchCompletion::scoreTextChanged);
    connect(m_match.book(), &SeriesBook::showDecimalScoresChanged, this, &MatchCompletion::scoreTextChanged);
    connect(m_match.end(), &MatchEnd::certificateRequested, this, &MatchCompletion::openCertificate);
}

MatchCompletion::~MatchCompletion() = default;

QString MatchCompletion::shooterName() const
{
    const MatchConfig &config = m_match.config();
    return config.player ? config.player->name : QStringLiteral("Shooter");
}

QString MatchCompletion::scoreText() const
{
    const SeriesBook &book = *m_match.book();
    return finalScoreText(book.showDecimalScores(), book.totalDecimalScore(), book.totalScore(),
                          m_match.config().totalShots);
}

QString MatchCompletion::buttonText() const
{
    return continueToCertificateText(m_countdown);
}

void MatchCompletion::continueToCertificate()
{
    // A press that arrives after the overlay has gone does nothing.
    if (m_match.end()->showMatchCompleteView())
        m_match.end()->navigateToCertificate();
}

void MatchCompletion::closeCertificate()
{
    if (!m_certificateOpen)
        return;
    m_certificateOpen = false;
    emit certificateChanged();
}

void MatchCompletion::dispose()
{
    m_countdownTimer.reset();
}

void MatchCompletion::overlayMoved()
{
    // Dropping the old timer first means a repeated signal restarts the count at 15, and a hidden
    // overlay has no ticking timer.
    m_countdownTimer.reset();
    if (m_match.end()->showMatchCompleteView()) {
        setCountdown(kCountdownStart);
        m_countdownTimer = Clock::instance().periodic(kCountdownStepMs, [this] { tick(); });
    }
    emit overlayVisibleChanged();
}

void MatchCompletion::tick()
{
    setCountdown(m_countdown - 1);
    // The fifteenth tick takes the count from 1 to 0 and ends the timer from within its own
    // callback.
    if (m_countdown <= 0)
        m_countdownTimer.reset();
}

void MatchCompletion::setCountdown(int count)
{
    count = std::max(count, 0);
    // An unchanged count emits nothing, so the first showing, already at 15, sends no
    // countdownChanged.
    if (count == m_countdown)
        return;
    m_countdown = count;
    emit countdownChanged();
}

void MatchCompletion::openCertificate(const CertificateRequest &request)
{
    // The request is stored before the signal because the certificate getters read from it. The
    // counter rises on every request, even with the page already open.
    m_request = request;
    m_certificateOpen = true;
    ++m_certificatesOpened;
    emit certificateChanged();
}

QString continueToCertificateText(int count)
{
    if (count >= 1)
        return QStringLiteral("Continue to Certificate (%1)").arg(count);
    return QStringLiteral("Continue to Certificate");
}
