#pragma once

#include "programmes/rediz_id/catch_me_records.h"
#include "data/enums.h"
#include "programmes/tx_trainer/tx_trainer_result_texts.h"

#include <QString>

#include <optional>

// What Rediz Id's tracker panel, result dialogs, header caption and covers say: pure functions of
// the attempt and the progress they are shown with.
namespace CatchMeTexts {

using TXTrainerResultTexts::Dialog;
using TXTrainerResultTexts::Tone;

// The tracker panel of a running attempt, top to bottom.
struct Tracker
{
    // The colour of the chase: met (green), reset (orange: close to the limit) or failed (red).
    Tone status = Tone::met;
    QString stage;
    QString middle; // "TARGET REACHED!", "GAME OVER" or "Total: 310 / 560"
    Tone middleTone = Tone::text;
    QString left; // "28 left"
    double progress = 0.0; // 0.0 to 1.0
    // Empty when the line is not shown.
    QString need; // "Need: 8.2 avg"
    QString shooterAverage; // "Your avg: 9.3", once the shooter has fired

    bool operator==(const Tracker &) const = default;
};
Tracker tracker(const CatchMeSession &attempt);

// What the win dialog shows besides the stage and the attempt.
struct WinFigures
{
    // The win completed the stage and unlocked the next one.
    bool stageCompleted = false;
    // The event the next stage's target is given for.
    EventType event = EventType::airRifle10m;
};
// "LEVEL COMPLETE!" (only with the unlock), "CHAMPION WIN!" or "YOU CAUGHT IT!".
Dialog win(const CatchMeSession &attempt, const CatchMeProgress &progress, const WinFigures &figures);
// "NOT THIS TIME", with the streak the loss broke.
Dialog fail(const CatchMeSession &attempt, int lostStreak);

// The scoring header's caption while an attempt runs: "Target: " + the target score, with one
// decimal place in decimal form, else its whole part.
QString targetCaption(double targetScore, bool decimal);
// The playback cover: "Shot " + shot + " of " + count.
QString playbackShot(int shot, int virtualShotCount);
// The Challenge Set prompt's score line: the virtual shots' total " / " the target score, with
// one decimal place for the 10 m air rifle, else their whole parts ("312.6 / 628.0", "312 / 628").
QString challengeScore(double virtualTotal, double targetScore, std::optional<EventType> event);
// (60 - the virtual shots) + " shots to catch up".
QString shotsToCatchUp(int virtualShotCount);

} // namespace CatchMeTexts
