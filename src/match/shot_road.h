#pragma once

#include "data/enums.h"
#include "data/match_config.h"
#include "data/shot.h"
#include "match/programme.h"
#include "match/shot_source.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>

class Announcer;
class FinalsShotRules;
class FocusSource;
class MatchClock;
class MatchDisplay;
class MatchEnd;
class QualificationShotRules;
class SeriesBook;
class TargetLink;
class TimerHandle;

// The road every scored shot of one scoring session takes: whether it is taken at all (the
// programme and the tools that hold shots back, the match's phase, the STOP pause, the target
// model, a final's break and LOAD command, the practice shot limit), then filing it (stamped as a
// sighting or match shot of its series, a final's late shot scored zero, spoken, added to the
// series book, shown), then the programme's hooks. It decides nothing about where a full series
// or a full practice leads and saves nothing itself: it asks the flow through signals, in the
// order the moments happen.
class ShotRoad : public QObject
{
    Q_OBJECT

public:
    static constexpr int kAutoZoomDelayMs = 150;

    // The book, the clock and the end are the flow's, the link and the display the screen's; all
    // outlive the road. A missing announcer speaks nothing.
    ShotRoad(MatchConfig config, SeriesBook &book, MatchClock &clock, MatchEnd &end, TargetLink &link,
             MatchDisplay &display, Announcer *announcer, QObject *parent = nullptr);
    ~ShotRoad() override;

    // The session its shots are logged under.
    void setSessionId(const QString &id) { m_sessionId = id; }
    // The kind of target the spoken score is read for.
    void setTargetType(TargetType type) { m_targetType = type; }
    // The programme asked first and told after (the plain match until set; not owned).
    void setProgramme(Programme *programme) { m_programme = programme ? programme : &m_plainMatch; }
    // A tool that holds shots back while it works, asked after the programme (not owned).
    void addShotGate(ShotGate *gate) { m_shotGates.append(gate); }
    void setFinalsRules(FinalsShotRules *rules) { m_finals = rules; }
    void setQualificationRules(QualificationShotRules *rules) { m_qualification = rules; }
    // The headband whose focus value and blink each filed shot carries while it is connected
    // (the headband's part of the screen hands it in; none: no shot carries a focus value).
    void setFocusSource(FocusSource *source);
    const FocusSource &focusSource() const { return *m_focus; }

    // Every scored shot enters here: admitted, filed, saved, the hooks awaited. An error on the
    // way ends it with "Error recording shot" and is never thrown; after dispose() it does nothing.
    QCoro::Task<> handleShot(Shot shot, ShotSource source = {});
    // Shots that arrived together (what the link received in one turn of the event loop): each
    // enters handleShot in order, is taken or dropped, filed and its hooks started, while the
    // series' publication, the display of the shot, the automatic zoom and the save wait until
    // the last: then they run once, for all of them (the display shows the last one filed). A
    // burst is filed, shown and saved as one, so the road keeps pace with the link.
    void handleShots(const QList<Shot> &shots, ShotSource source = {});
    // Whether the shot is taken; a refusal says why in the log (the programme's and the tools'
    // refusals say nothing) and changes nothing but the practice limit's completion.
    bool admit(const Shot &shot, const ShotSource &source);
    // Files an admitted shot and returns it as filed. Throws for a series the session does not
    // have, before anything is filed.
    Shot file(const Shot &incoming, const ShotSource &source);
    // The programme's and the qualification's moments after filing, with the programme's
    // completion between them when the match ended on this shot.
    QCoro::Task<> runHooks(Shot filed, ShotSource source);

    // The next shot is a sighting shot: the sighting phase, or a final or qualification in one of
    // its sighting parts.
    bool isSightingShot() const;

    // Stops the automatic zoom's timer; later shots and hooks find the road disposed.
    void dispose();
    bool isDisposed() const { return m_disposed; }

signals:
    void message(const QString &line);
    // A shot reached the road (before any drop rule).
    void shotArrived();
    // A shot went into the book (after `seriesFull`, when it filled its series, and the book's
    // seriesChanged).
    void shotFiled(const Shot &shot, int seriesIndex);
    // A match shot outside a final filled its series.
    void seriesFull();
    // A shot beyond the total of a match that ends on its shots (practice, a qualification) was
    // refused and the match is not complete yet.
    void shotLimitReached();
    // A shot was filed: the session must be saved now, before the hooks (which may wait seconds).
    void saveNeeded();

private:
    bool finalInSighting() const;
    bool inFinal() const;
    // The end of handleShots: the series published, the display following the last shot filed,
    // the zoom and the save.
    void publishHeld();
    // After a filed shot: the automatic zoom's timer and the save.
    void zoomAndSave();

    MatchConfig m_config;
    SeriesBook &m_book;
    MatchClock &m_clock;
    MatchEnd &m_end;
    TargetLink &m_link;
    MatchDisplay &m_display;
    Announcer *m_announcer;
    FocusSource *m_focus;
    PlainMatch m_plainMatch;
    Programme *m_programme = &m_plainMatch;
    QList<ShotGate *> m_shotGates;
    FinalsShotRules *m_finals = nullptr;
    QualificationShotRules *m_qualification = nullptr;
    QString m_sessionId;
    TargetType m_targetType = TargetType::airPistol;
    bool m_disposed = false;
    std::unique_ptr<TimerHandle> m_autoZoomTimer;
    // Inside handleShots: publishFiled waits, for the last shot filed.
    bool m_holdingPublication = false;
    std::optional<Shot> m_lastHeldShot;
};
