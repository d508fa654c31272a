#pragma once

#include "data/shot.h"
#include "match/shot_source.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QUrl>

class QObject;

// Something beside the programme that holds shots back while it works: the developer shot
// simulator lets only its own shots through while it fires. Asked after the programme.
class ShotGate
{
public:
    virtual ~ShotGate() = default;
    virtual bool admitsShot(const ShotSource &source) const = 0;
};

// How the match-complete view goes on once the match flow has completed the match.
struct MatchCompleteView
{
    // The overlay with the final score; off: the programme shows its own result instead.
    bool overlay = true;
    // The certificate 15 seconds after the overlay.
    bool certificateTimer = true;
    // The log line that says why the overlay or the timer is left out (empty: none).
    QString skippedLine;
};

// How a programme's completion was reached.
enum class ProgrammeCompletion {
    // At once, as the match ended.
    atMatchEnd,
    // After the hooks of the shot that ended the match.
    afterLastShot,
    // The match ended without a shot (time ran out): the fallback delay has passed.
    byFallback,
};

// A staged programme or a simulation (TX Trainer, TX Spread, Rediz Id, the four simulations) as the
// match flow sees it: the moments of the shot road and of the match's end, in the order they
// happen, and nothing of any one programme. The match flow holds exactly one; an ordinary match
// holds the plain match, whose moments do nothing. Every moment is called on the event loop and
// never throws into the flow (the flow catches what escapes and logs it).
//
// Order on the shot road: admitsShot -> (the shot is filed, announced, added up, saved) ->
// matchShotFiled (match shots only, awaited) -> complete(afterLastShot) when the match ended on
// this shot. At match end: matchEnded -> complete(atMatchEnd), or complete(afterLastShot /
// byFallback) when matchEnded asked to wait -> matchCompleteView. At the end of the screen: dispose.
class Programme
{
public:
    virtual ~Programme() = default;

    // The screen's initialisation: the programme starts its session (not awaited by the screen).
    virtual void start() {}
    // First of the drop rules: false drops the shot before anything else sees it (Rediz Id drops
    // target shots while it plays its virtual shots or waits at its Challenge Set prompt).
    virtual bool admitsShot(const ShotSource &source) const
    {
        (void)source;
        return true;
    }
    // True while the programme holds the match clock: a filed shot does not resume a paused clock.
    virtual bool holdsMatchClock() const { return false; }
    // A match shot has been filed into its series and the totals; the shot road waits for it.
    virtual QCoro::Task<> matchShotFiled(Shot shot, bool isVirtualShot)
    {
        (void)shot;
        (void)isVirtualShot;
        co_return;
    }
    // Sighting has ended, by its time or by the skip; match time has begun. True: match time
    // starts with the clock paused (the programme resumes it).
    virtual bool sightingEnded() { return false; }
    // A series is complete (in a final: the break that follows it has begun).
    virtual void seriesCompleted(int seriesIndex) { (void)seriesIndex; }
    // The match has ended (the flow has completed it). True: the programme's completion waits for
    // the hooks of the shot that ended it, or for the fallback delay when no shot did; false: it
    // completes at once.
    virtual bool matchEnded() { return false; }
    // The programme's own completion, once per match end.
    virtual QCoro::Task<> complete(ProgrammeCompletion how)
    {
        (void)how;
        co_return;
    }
    // What the match-complete view does in this programme.
    virtual MatchCompleteView matchCompleteView() const { return {}; }
    // The screen's back request (the navigator's back: the back key, Alt+Left, the mouse's back
    // button). True: the programme has answered it; false: the screen asks to exit as in every
    // match.
    virtual bool backRequested() { return false; }
    // The screen goes: stop timers and let go of the session (the flow's disposal).
    virtual void dispose() {}

    // The programme's state for its views, the panel (a QML file) that shows it in the scoring
    // screen's score column, and its overlays (QML files, each over the whole screen above the
    // target, behind a guard of its own); none by default. Each view is given the state.
    virtual QObject *state() const { return nullptr; }
    virtual QUrl panel() const { return {}; }
    virtual QList<QUrl> overlays() const { return {}; }
};

// The ordinary match: no programme.
class PlainMatch final : public Programme
{
};
