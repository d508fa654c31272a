// The texts and colours of TX Spread's dialogs.

#include "programmes/tx_spread/tx_spread_result_texts.h"

#include "programmes/shared/result_rows.h"

namespace TXSpreadResultTexts {

namespace {

using namespace ResultRows;
using namespace TXSpreadStageExtension;

QString stageQuote(TXSpreadStage stage)
{
    switch (stage) {
    case TXSpreadStage::beginner:
        return QStringLiteral("Tight groups come from repeating the same process, not chasing the center.");
    case TXSpreadStage::amateur:
        return QStringLiteral("A shooter who groups tight just needs a sight adjustment to score high.");
    case TXSpreadStage::pro:
        return QStringLiteral("Consistency separates the good from the great.");
    // Champion leaves the switch for the return below it, so every path returns a text. With no
    // default label, a compiler that checks switches over enums can warn when a new stage has no
    // case here.
    case TXSpreadStage::champion:
        break;
    }
    return QStringLiteral("When every shot follows the same path, you have mastered your craft.");
}

void backToAcademy(Dialog &d)
{
    d.button = QStringLiteral("Back to Academy");
    d.buttonIcon = QStringLiteral("school");
}

} // namespace

QString gameOverHint(std::optional<int> attemptShots)
{
    // The 0 for a missing count just gives the last text a number. Both tests below check the
    // optional first, so a missing attempt is not taken for a short one. Up to 9 shots get the
    // first hint, 10 to 29 the second, 30 and more the last.
    const int n = attemptShots.value_or(0);
    if (attemptShots && n <= 9)
        return QStringLiteral("Control your group from the first shots!");
    if (attemptShots && n <= 29)
        return QStringLiteral("Good start! Tighten your group!");
    return QStringLiteral("So close! %1/60 shots clean!").arg(n);
}

Dialog gameOver(const TXSpreadShotResult &result, int streakBefore, std::optional<int> attemptShots)
{
    Dialog d;
    d.kind = Dialog::Kind::failure;
    d.title = QStringLiteral("GAME OVER");
    d.titleIcon = QStringLiteral("cancel");
    d.titleTone = d.titleIconTone = Tone::failed;
    // seriesIndex counts from 0 but shotInSeries already from 1, so just the first gets 1 added:
    // seriesIndex 2 with shotInSeries 4 reads "Series 3, Shot 4".
    d.rows = {line(QStringLiteral("Spread exceeded threshold at Series %1, Shot %2")
                       .arg(result.seriesIndex + 1)
                       .arg(result.shotInSeries)),
              figureBox(QStringLiteral("Spread:"), fixedText(result.currentSpread, 1) + QStringLiteral("mm"), Tone::failed),
              figureBox(QStringLiteral("Threshold:"), whole(result.threshold) + QStringLiteral("mm"), Tone::progress),
              streakReset(streakBefore)};
    d.closing = gameOverHint(attemptShots);
    backToAcademy(d);
    return d;
}

Dialog win(TXSpreadStage stage, const TXSpreadProgress &progress, const WinFigures &figures)
{
    const bool champion = stage == TXSpreadStage::champion;
    Dialog d;
    d.kind = Dialog::Kind::win;
    d.title = figures.stageCompleted ? QStringLiteral("LEVEL COMPLETE!")
              : champion             ? QStringLiteral("CHAMPION WIN!")
                                     : QStringLiteral("MATCH PASSED!");
    d.titleIcon = champion ? QStringLiteral("stars") : QStringLiteral("checkCircle");
    d.titleTone = d.titleIconTone = champion ? Tone::champion : Tone::met;

    // progress is the state after the win, and a completing win has already moved it to the next
    // stage. The finished stage is therefore shown at its full count: with 5 wins required it
    // reads 5/5, whatever currentStreak now holds.
    const int shownStreak = figures.stageCompleted ? requiredWins(stage) : progress.currentStreak;
    const int goal = champion ? 10 : requiredWins(stage);
    const std::optional<TXSpreadStage> next = nextStage(stage);
    // The test of next also guards the dereference: a stage with none after it gets the
    // challenge's name.
    const QString nextName = champion || !next ? QStringLiteral("Olympic Grouper") : displayName(*next);
    d.rows = {line(QStringLiteral("All 6 series stayed under %1mm spread!").arg(whole(figures.spreadLimit))),
              figureBox(QStringLiteral("Max Spread:"), QStringLiteral("≤") + whole(figures.spreadLimit) + QStringLiteral("mm"),
                        Tone::met),
              iconBox(QStringLiteral("trendingUp"), QStringLiteral("Streak: %1/%2 → %3").arg(shownStreak).arg(goal).arg(nextName),
                      Tone::progress)};
    // next is dereferenced in this box, so stageCompleted alone is not enough. The limit quoted
    // here is the next stage's for figures.event, while the rows above quote figures.spreadLimit.
    if (figures.stageCompleted && next) {
        d.rows << iconBox(QStringLiteral("lockOpen"),
                          QStringLiteral("%1 UNLOCKED! %2 wins with ≤%3mm")
                              .arg(displayName(*next))
                              .arg(requiredWins(*next))
                              .arg(whole(getSpreadThreshold(*next, figures.event))),
                          Tone::unlocked);
    }
    d.closing = stageQuote(stage);
    backToAcademy(d);
    return d;
}

} // namespace TXSpreadResultTexts
