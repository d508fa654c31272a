// The texts and colours of Rediz Id's tracker panel and result dialogs.

#include "programmes/rediz_id/catch_me_texts.h"

#include "programmes/shared/result_rows.h"
#include "scoring_screen/panel_texts.h"

namespace CatchMeTexts {

namespace {

using namespace ResultRows;
using namespace CatchMeStageExtension;

// The champion's quote sits after the switch, so it also answers a value outside the enumeration.
QString stageQuote(CatchMeStage stage)
{
    switch (stage) {
    case CatchMeStage::beginner:
        return QStringLiteral("The comeback is always stronger than the setback.");
    case CatchMeStage::amateur:
        return QStringLiteral("Pressure is a privilege — it means you're in the game.");
    case CatchMeStage::pro:
        return QStringLiteral("Champions don't panic. They calculate and execute.");
    case CatchMeStage::champion:
        break;
    }
    return QStringLiteral("The Olympic champion is the one who recovers fastest.");
}

// The attempt formats both numbers, so they share the same decimal places.
QString combined(const CatchMeSession &attempt)
{
    return attempt.formatScore(attempt.combinedTotal()) + QStringLiteral(" / ") + attempt.formatScore(attempt.targetScore);
}

void backToAcademy(Dialog &d)
{
    d.button = QStringLiteral("Back to Academy");
    d.buttonIcon = QStringLiteral("school");
}

} // namespace

// A reached target takes precedence over a game over, in the colour and the middle line alike;
// only an attempt with neither is judged by its pace.
Tracker tracker(const CatchMeSession &attempt)
{
    Tracker t;
    const double best = attempt.eventType == EventType::airRifle10m ? 10.9 : 10.0;
    const double need = attempt.requiredAverage();
    // The pace is measured against the best possible shot. For the air rifle the limits are 9.265
    // and 10.355, for other events 8.5 and 9.5: a need of 9.0 there shows reset, and 9.6 shows
    // failed although the attempt is still running.
    if (attempt.isTargetReached)
        t.status = Tone::met;
    else if (attempt.isGameOver)
        t.status = Tone::failed;
    else
        t.status = need <= 0.85 * best ? Tone::met : need <= 0.95 * best ? Tone::reset : Tone::failed;
    t.stage = displayName(attempt.stage);
    if (attempt.isTargetReached) {
        t.middle = QStringLiteral("TARGET REACHED!");
        t.middleTone = Tone::met;
    } else if (attempt.isGameOver) {
        t.middle = QStringLiteral("GAME OVER");
        t.middleTone = Tone::failed;
    } else {
        t.middle = QStringLiteral("Total: ") + combined(attempt);
    }
    const int left = CatchMeSession::kMatchShots - attempt.totalShots;
    t.left = QStringLiteral("%1 left").arg(left);
    t.progress = attempt.progressPercentage();
    // With the chase decided or no shots left, both lines stay empty and are not shown.
    if (!attempt.isTargetReached && !attempt.isGameOver && left > 0) {
        t.need = QStringLiteral("Need: %1 avg").arg(fixedText(need, 1));
        // Before the shooter's first shot there is nothing to average.
        if (attempt.shooterShots > 0)
            t.shooterAverage = QStringLiteral("Your avg: %1").arg(fixedText(attempt.shooterAverage(), 1));
    }
    return t;
}

Dialog win(const CatchMeSession &attempt, const CatchMeProgress &progress, const WinFigures &figures)
{
    const CatchMeStage stage = attempt.stage;
    const bool champion = stage == CatchMeStage::champion;
    Dialog d;
    d.kind = Dialog::Kind::win;
    // Completing a stage outranks the champion title, which in turn outranks the ordinary one.
    d.title = figures.stageCompleted ? QStringLiteral("LEVEL COMPLETE!")
              : champion             ? QStringLiteral("CHAMPION WIN!")
                                     : QStringLiteral("YOU CAUGHT IT!");
    d.titleIcon = champion ? QStringLiteral("stars") : QStringLiteral("emojiEvents");
    d.titleTone = d.titleIconTone = champion ? Tone::champion : Tone::met;
    // A completed stage shows its full count whatever streak the progress holds by then: a stage
    // asking for 3 wins reads 3/3.
    const int shownStreak = figures.stageCompleted ? requiredWins(stage) : progress.currentStreak;
    // The champion stage counts towards a fixed 10 here instead of its required wins, and its row
    // names Olympic as the goal.
    const int goal = champion ? 10 : requiredWins(stage);
    const std::optional<CatchMeStage> next = nextStage(stage);
    const QString nextName = champion || !next ? QStringLiteral("Olympic") : displayName(*next);
    d.rows = {line(QStringLiteral("Combined score beat the target!")),
              figureBox(QStringLiteral("Combined:"), combined(attempt), Tone::met),
              iconBox(QStringLiteral("trendingUp"), QStringLiteral("Streak: %1/%2 → %3").arg(shownStreak).arg(goal).arg(nextName),
                      Tone::progress)};
    // The unlock row needs a following stage to name, so the last stage gets none even if the flag
    // is set. Its target is for the event in figures, not the attempt's.
    if (figures.stageCompleted && next) {
        d.rows << iconBox(QStringLiteral("lockOpen"),
                          QStringLiteral("%1 UNLOCKED! %2 wins with target ~%3")
                              .arg(displayName(*next))
                              .arg(requiredWins(*next))
                              .arg(whole(getBaseTargetScore(*next, figures.event))),
                          Tone::unlocked);
    }
    d.closing = stageQuote(stage);
    backToAcademy(d);
    return d;
}

// Serves eliminations and narrow misses alike. The lost streak must be the one held before the end
// was stored, as CatchMeCompletion::streakBefore keeps it.
Dialog fail(const CatchMeSession &attempt, int lostStreak)
{
    Dialog d;
    d.kind = Dialog::Kind::failure;
    d.title = QStringLiteral("NOT THIS TIME");
    d.titleIcon = QStringLiteral("cancel");
    d.titleTone = d.titleIconTone = Tone::failed;
    d.rows = {line(QStringLiteral("Target score was too far ahead!")),
              figureBox(QStringLiteral("Combined:"), combined(attempt), Tone::failed), streakReset(lostStreak)};
    d.closing = QStringLiteral("Every attempt makes you stronger. Try again!");
    backToAcademy(d);
    return d;
}

// The caller chooses the form; 627.9 reads as 627 in whole form, cut and not rounded.
QString targetCaption(double targetScore, bool decimal)
{
    return QStringLiteral("Target: ") + (decimal ? PanelTexts::oneDecimal(targetScore) : PanelTexts::wholePart(targetScore));
}

QString playbackShot(int shot, int virtualShotCount)
{
    return QStringLiteral("Shot %1 of %2").arg(shot).arg(virtualShotCount);
}

QString challengeScore(double virtualTotal, double targetScore, std::optional<EventType> event)
{
    // An empty event compares unequal to the air rifle and so falls through to whole parts.
    if (event == EventType::airRifle10m)
        return QStringLiteral("%1 / %2").arg(PanelTexts::oneDecimal(virtualTotal), PanelTexts::oneDecimal(targetScore));
    return QStringLiteral("%1 / %2").arg(PanelTexts::wholePart(virtualTotal), PanelTexts::wholePart(targetScore));
}

QString shotsToCatchUp(int virtualShotCount)
{
    // With 25 virtual shots in a 60-shot match this gives 35.
    return QStringLiteral("%1 shots to catch up").arg(CatchMeSession::kMatchShots - virtualShotCount);
}

} // namespace CatchMeTexts
