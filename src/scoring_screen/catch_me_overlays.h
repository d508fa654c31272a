#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class MatchFlow;
class MessageLog;
class ProgrammeModes;

// Rediz Id's two covers over the scoring screen: the playback cover while the virtual shots are
// played ("Shot 3 of 30"), and the Challenge Set prompt once they are, with the virtual total
// against the target and START, which hands the match to the shooter.
class CatchMeOverlays : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Belongs to the scoring screen's state")
    Q_PROPERTY(bool playbackVisible READ playbackVisible NOTIFY playbackChanged)
    Q_PROPERTY(QString playbackShotText READ playbackShotText NOTIFY playbackChanged)
    // Drawn only while a Rediz Id session exists.
    Q_PROPERTY(bool challengeVisible READ challengeVisible NOTIFY challengeChanged)
    Q_PROPERTY(QString challengeScoreText READ challengeScoreText NOTIFY challengeChanged)
    Q_PROPERTY(QString catchUpText READ catchUpText NOTIFY challengeChanged)

public:
    CatchMeOverlays(ProgrammeModes &programmes, MatchFlow &match, MessageLog &log, QObject *parent = nullptr);

    bool playbackVisible() const;
    QString playbackShotText() const;
    bool challengeVisible() const;
    QString challengeScoreText() const;
    QString catchUpText() const;

    // START: the prompt goes and the clock runs, in one step; then the log lines.
    Q_INVOKABLE void startChallenge();

signals:
    void playbackChanged();
    void challengeChanged();

private:
    int shotsToFire() const;

    ProgrammeModes &m_programmes;
    MatchFlow &m_match;
    MessageLog &m_log;
};
