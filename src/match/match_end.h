#pragma once

#include "core/clock.h"
#include "data/match_config.h"
#include "match/programme.h"

#include <QCoroTask>
#include <QDateTime>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class Announcer;
class MatchStore;

// The generic certificate the match-complete view opens.
struct CertificateRequest
{
    QString shooterName;
    int age = 25;
    QString modeLabel;
    QString scoreText;
    QDateTime matchStartTime;
};

// The end of a match once the match flow has completed it: the session completed in the store, the
// programme's own completion (at once, after the hooks of the shot that ended the match, or after
// the fallback delay when no shot did), the match-complete overlay and the certificate that
// follows it. It holds no match state: the score comes from the flow when the certificate opens.
class MatchEnd : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool showMatchCompleteView READ showMatchCompleteView NOTIFY showMatchCompleteViewChanged)

public:
    static constexpr int kCertificateDelayMs = 15000;
    static constexpr int kCompletionFallbackMs = 500;

    // The match as the certificate shows it, read when the certificate opens.
    struct FinalScore
    {
        int total = 0;
        double decimalTotal = 0.0;
        bool decimal = true;
        QDateTime matchStartTime;
    };

    MatchEnd(MatchConfig config, MatchStore &store, Announcer *announcer, std::function<FinalScore()> score,
             QObject *parent = nullptr);

    // The programme told of the end (the plain match until set; not owned).
    void setProgramme(Programme *programme) { m_programme = programme; }

    // The session is complete: practice waits for the store, then shows the overlay; a player's
    // session is completed in the store without waiting, the programme completes (or waits for the
    // last shot's hooks, or the fallback), then the overlay shows.
    QCoro::Task<> complete(QString sessionId, double score);
    // True once when the programme waits for the hooks of the shot that ended the match; the
    // fallback no longer completes it.
    bool takePendingCompletion();
    // Runs the programme's completion, catching what escapes it.
    QCoro::Task<> completeProgramme(ProgrammeCompletion how);

    // The overlay and, where the programme keeps it, the certificate timer.
    void showMatchComplete();
    // A programme shows its own result: the overlay goes and its certificate timer is cancelled.
    void dismissMatchComplete();
    void navigateToCertificate();
    bool showMatchCompleteView() const { return m_showMatchCompleteView; }
    CertificateRequest certificateRequest() const;

    // Stops both timers; later callbacks find it disposed and do nothing.
    void dispose();

signals:
    void message(const QString &line);
    void certificateRequested(const CertificateRequest &request);
    void showMatchCompleteViewChanged();

private:
    void armCompletionFallback();
    void setShowMatchCompleteView(bool show);

    MatchConfig m_config;
    MatchStore &m_store;
    Announcer *m_announcer;
    std::function<FinalScore()> m_score;
    PlainMatch m_plainMatch;
    Programme *m_programme = &m_plainMatch;
    bool m_programmeCompletionPending = false;
    bool m_showMatchCompleteView = false;
    bool m_disposed = false;
    std::unique_ptr<TimerHandle> m_certificateTimer;
    std::unique_ptr<TimerHandle> m_completionFallback;
};

// The certificate's name of a match of `mode` for `event`: "Practice", "60 Shot Match", "Half
// Match", ... (matchLabel in rules/mode_traits.h).
QString certificateModeLabel(MatchMode mode, std::optional<EventType> event = std::nullopt);

// A match's final score against its maximum, as the match-complete view and the certificate show
// it: in decimal form the decimal total and `totalShots` x 10.9 with one decimal place each
// ("612.4/654.0"), else the integer total rounded and `totalShots` x 10 ("571/600"). The maximum
// comes from the configured shots, not the shots fired.
QString finalScoreText(bool decimal, double decimalTotal, double integerTotal, int totalShots);
