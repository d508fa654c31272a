#pragma once

#include "data/enums.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

// Rediz Id's two covers over the scoring screen, as its overlays show them: the playback cover
// while the virtual shots are played ("Shot 3 of 30"), and the Challenge Set prompt once they are,
// with the virtual total against the target and START, which hands the match to the shooter. The
// programme drives them; while either is up the target's shots stay out of the match.
class CatchMeOverlays : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the Rediz Id programme")
    Q_PROPERTY(bool playbackVisible READ playbackVisible NOTIFY playbackChanged)
    Q_PROPERTY(QString playbackShotText READ playbackShotText NOTIFY playbackChanged)
    // Drawn only while an attempt runs.
    Q_PROPERTY(bool challengeVisible READ challengeVisible NOTIFY challengeChanged)
    Q_PROPERTY(QString challengeScoreText READ challengeScoreText NOTIFY challengeChanged)
    Q_PROPERTY(QString catchUpText READ catchUpText NOTIFY challengeChanged)

public:
    // The running attempt's figures the covers show.
    struct Attempt
    {
        double targetScore = 0.0;
        int virtualShotCount = 0;
        // The sum of every generated virtual shot, played or not.
        double virtualTotalAll = 0.0;
        std::optional<EventType> event;
        bool operator==(const Attempt &) const = default;
    };

    using QObject::QObject;

    const std::optional<Attempt> &attempt() const { return m_attempt; }
    void setAttempt(const std::optional<Attempt> &attempt);
    // The virtual shots are being played; `shot` is the 1-based number of the one being played.
    bool playing() const { return m_playing; }
    void setPlaying(bool on);
    void setPlaybackShot(int shot);
    // The Challenge Set prompt waits for START.
    bool awaitingStart() const { return m_awaitingStart; }
    void setAwaitingStart(bool on);
    // The playback runs or the prompt waits: the target's shots are not the shooter's yet.
    bool holdsTarget() const { return m_playing || m_awaitingStart; }
    // The shots the shooter fires after the virtual ones (none without an attempt).
    int shotsToFire() const;

    bool playbackVisible() const { return m_playing; }
    QString playbackShotText() const;
    bool challengeVisible() const { return m_awaitingStart && m_attempt.has_value(); }
    QString challengeScoreText() const;
    QString catchUpText() const;

    // START: the prompt goes, then `challengeStarted` (the programme runs the clock on).
    Q_INVOKABLE void startChallenge();

signals:
    void playbackChanged();
    void challengeChanged();
    void challengeStarted();

private:
    std::optional<Attempt> m_attempt;
    bool m_playing = false;
    int m_playbackShot = 0;
    bool m_awaitingStart = false;
};
