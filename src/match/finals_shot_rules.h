#pragma once

#include <QList>
#include <QVariantMap>

#include <optional>

// A final (10 m or three positions) as the shot road sees its controller. The finals wiring
// installs one for the modes finals and txFinalsComp; without one a final files its shots like
// an ordinary match.
class FinalsShotRules
{
public:
    virtual ~FinalsShotRules() = default;

    // The final is in one of its sighting parts: shots are sighting shots of series 0.
    virtual bool inSighting() const = 0;
    virtual bool isBreak() const = 0;
    virtual bool isLoadCommand() const = 0;
    // The series' time has run out: a shot now is late and scores zero.
    virtual bool isTimeUp() const = 0;
    // A fired match shot was filed.
    virtual void shotCompleted() = 0;
    // The session's remaining time as it is kept, from the seconds the screen's clock shows: the
    // time a final resumed now has on its clock. The session row, its resume record and the
    // final's saved state all hold this one value, which the session list shows and the resume
    // takes.
    virtual int remainingTimeToKeep(int clockSeconds) const { return clockSeconds; }
    // The state saved beside the session (the 10 m final's phase and time), none for a final that
    // keeps none; `remainingSeconds` is the session's remaining time as kept.
    virtual std::optional<QVariantMap> stateToSave(int remainingSeconds) const = 0;
    // Puts a resumed final back where it stopped: `state` is the saved one (empty when none was
    // saved), `savedSeconds` the session's kept remaining time (none when no state was read),
    // `matchShotsPerSeries` the match shots the restored series hold, by series index. Returns
    // the seconds the screen's clock shows from now on, none to leave the clock as it is.
    virtual std::optional<int> restoreState(const QVariantMap &state, std::optional<int> savedSeconds,
                                            const QList<int> &matchShotsPerSeries) = 0;
    // The shooter skips the rest of the final's sighting; the controller moves its own phase.
    virtual void skipSighting() {}
};

// The three-positions qualification as the shot road sees its controller.
class QualificationShotRules
{
public:
    virtual ~QualificationShotRules() = default;

    // In the initial sighting or the sighting of a position.
    virtual bool inSighting() const = 0;
    // A match shot was filed; true when it completed a position and the next one's sighting began.
    virtual bool onShotReceived(double decimalScore) = 0;
    // The match's sighting has ended (by time or by a skip): the first position begins.
    virtual void endInitialSighting() {}
};
