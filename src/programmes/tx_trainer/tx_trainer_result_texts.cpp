// The texts and colours of the TX Trainer's result dialogs.

#include "programmes/tx_trainer/tx_trainer_result_texts.h"

#include "core/text_format.h"

namespace TXTrainerResultTexts {

namespace {

using namespace TXTrainerStageExtension;

const QString kBackToAcademy = QStringLiteral("Back to Academy");

// Builds a plain row; figure and icon stay empty, and a caller that gives only the text gets the
// main text colour in normal weight.
Row line(QString text, Tone tone = Tone::text, bool bold = false)
{
    return Row{Row::Kind::line, std::move(text), {}, {}, tone, bold};
}

// The empty icon is what marks this box as label and figure; iconBox leaves the figure empty
// instead. A box row should fill only one of the two.
Row figureBox(QString label, QString figure, Tone tone)
{
    return Row{Row::Kind::box, std::move(label), std::move(figure), {}, tone, true};
}

Row iconBox(QString icon, QString text, Tone tone)
{
    return Row{Row::Kind::box, std::move(text), {}, std::move(icon), tone, true};
}

// Shows the streak that was lost, so the caller must pass the value from before the reset: 3 gives
// "Streak Reset: 3 → 0".
Row streakReset(int before)
{
    return iconBox(QStringLiteral("replay"), QStringLiteral("Streak Reset: %1 → 0").arg(before), Tone::reset);
}

QString one(double value)
{
    return fixedText(value, 1);
}

// The match total as shown: one decimal over 10.9 a shot, or whole points over 10 a shot.
QString totalText(bool decimal, double integerTotal, double decimalTotal, int shots)
{
    // The flag picks both the total and the scale it is measured against, so the two stay in step.
    // For 60 shots the right-hand side is 654.0 with decimals and 600 in whole points.
    if (decimal)
        return one(decimalTotal) + QLatin1Char('/') + one(shots * 10.9);
    return fixedText(integerTotal, 0) + QLatin1Char('/') + QString::number(shots * 10);
}

QString stageQuote(TXTrainerStage stage)
{
    // The champion case breaks out to the return below, which also gives a value outside the enum
    // a quote. With no default label, compilers can warn when a new stage is not handled.
    switch (stage) {
    case TXTrainerStage::beginner:
        return QStringLiteral("Every champion was once a beginner who refused to give up.");
    case TXTrainerStage::amateur:
        return QStringLiteral("Consistency is the mother of mastery.");
    case TXTrainerStage::pro:
        return QStringLiteral("Excellence is not a skill, it's an attitude.");
    case TXTrainerStage::champion:
        break;
    }
    return QStringLiteral("Champions are made when nobody is watching.");
}

} // namespace

QString motivationalMessage(int shotNumber, int totalShots)
{
    // The tests run upwards, so each needs only its upper bound: 1, then up to 9, 10 to 29, 30 to
    // 49, and 50 onwards. A shot number of 0 (no judged attempt) lands in the "Failed early"
    // group. The shots before the failed one count as perfect, hence n - 1: shot 35 reports 34
    // perfect shots, and shot 50 of 60 reports 49/60.
    const int n = shotNumber;
    if (n == 1)
        return QStringLiteral("First shot failed - Stay focused from the start! 🎯");
    if (n < 10)
        return QStringLiteral("Failed early - Focus on your fundamentals! 💪");
    if (n < 30)
        return QStringLiteral("Good start! Keep building consistency! 🔥");
    if (n < 50)
        return QStringLiteral("So close! You had %1 perfect shots! 🌟").arg(n - 1);
    return QStringLiteral("Almost there! %1/%2 perfect - Don't give up! ⭐").arg(n - 1).arg(totalShots);
}

Dialog failure(int shotNumber, std::optional<TXTrainerStage> stage, double score, double threshold,
               int previousStreak, int totalShots)
{
    Dialog d;
    d.kind = Dialog::Kind::failure;
    d.title = QStringLiteral("GAME OVER");
    d.titleIcon = QStringLiteral("cancel");
    d.titleTone = d.titleIconTone = Tone::failed;
    // The stage is optional and must be tested before it is read; without one the name is an empty
    // string.
    const QString stageName = stage ? displayName(*stage) : QString();
    d.rows = {line(QStringLiteral("Shot #%1 failed to meet %2 requirement").arg(shotNumber).arg(stageName)),
              figureBox(QStringLiteral("Your Shot:"), one(score), Tone::failed),
              figureBox(QStringLiteral("Required:"), QStringLiteral("≥") + one(threshold), Tone::met),
              streakReset(previousStreak)};
    d.closing = motivationalMessage(shotNumber, totalShots);
    d.button = kBackToAcademy;
    d.buttonIcon = QStringLiteral("school");
    return d;
}

// Only the two counts vary here: 45 fired of 60 gives "45/60" and 15 unfired. The streak row
// states the reset without the old value, so no earlier streak is passed in. The button icon stays
// empty, which means the button shows none.
Dialog timeExpired(int shotsFired, int shotsRequired)
{
    Dialog d;
    d.kind = Dialog::Kind::timeExpired;
    d.title = QStringLiteral("Time Expired");
    d.titleIcon = QStringLiteral("timerOff");
    d.titleTone = Tone::text;
    d.titleIconTone = Tone::failed;
    d.rows = {line(QStringLiteral("Session Failed"), Tone::failed, true),
              line(QStringLiteral("Timer expired with unfired shots:")),
              line(QStringLiteral("• Shots fired: %1/%2").arg(shotsFired).arg(shotsRequired)),
              line(QStringLiteral("• Unfired shots: %1").arg(shotsRequired - shotsFired)),
              iconBox(QStringLiteral("warning"), QStringLiteral("Your streak has been reset to 0"), Tone::failed)};
    d.closing = QStringLiteral("You must complete all shots within the time limit.");
    d.smallClosing = true;
    d.button = QStringLiteral("Return to Academy");
    d.darkButton = true;
    return d;
}

// The criteria decide how the totals read: decimalScoring picks which of the two is shown and the
// other is ignored, while the required total is formatted by the criteria themselves.
Dialog championTotalFail(const ChampionCriteria &criteria, double integerTotal, double decimalTotal, int streakBefore)
{
    Dialog d;
    d.kind = Dialog::Kind::championTotalFail;
    d.title = QStringLiteral("TOTAL TOO LOW");
    d.titleIcon = QStringLiteral("trendingDown");
    d.titleTone = d.titleIconTone = Tone::failed;
    // The most 60 shots can score, whatever the match's own shot count.
    const QString total = totalText(criteria.decimalScoring, integerTotal, decimalTotal, criteria.shotCount);
    d.rows = {line(QStringLiteral("All 60 shots met the per-shot minimum, but total score fell short of Champion requirement.")),
              figureBox(QStringLiteral("Your Total:"), total, Tone::failed),
              figureBox(QStringLiteral("Required:"), QStringLiteral("≥") + criteria.formatShot(criteria.minTotal), Tone::met),
              streakReset(streakBefore)};
    d.closing = QStringLiteral(
        "No red dots — your consistency is there! Now push the total higher. Champions are made in the margins.");
    d.button = kBackToAcademy;
    d.buttonIcon = QStringLiteral("school");
    return d;
}

Dialog win(TXTrainerStage stage, const TXTrainerProgress &progress, bool levelComplete, const WinFigures &figures)
{
    const bool champion = stage == TXTrainerStage::champion;
    Dialog d;
    d.kind = Dialog::Kind::win;
    // The order matters: a completed level takes the title even at the champion stage, while the
    // icon and colours below depend on the stage alone.
    d.title = levelComplete ? QStringLiteral("LEVEL COMPLETE!")
              : champion    ? QStringLiteral("CHAMPION WIN!")
                            : QStringLiteral("PERFECT MATCH!");
    d.titleIcon = champion ? QStringLiteral("stars") : QStringLiteral("checkCircle");
    d.titleTone = d.titleIconTone = champion ? Tone::champion : Tone::met;

    // This is the limit of the stage just won, not of the one that may have been unlocked by it.
    const double threshold = getScoreThreshold(stage, figures.event);
    // The progress passed in is the one after the win, so once the stage has advanced its streak
    // may no longer belong to the stage shown here. A completed level therefore shows its full
    // count: with 3 required wins the row reads 3/3.
    const int shownStreak = levelComplete ? requiredWins(stage) : progress.currentStreak;
    // Champion wins count towards the olympic level, so the goal is 10 rather than the stage's own
    // required wins. A champion streak of 4 reads "Streak: 4/10 → Olympic".
    const int requiredStreak = champion ? 10 : requiredWins(stage);
    const auto next = nextStage(stage);
    // The test for a missing next stage also guards the dereference, so it has to stay in this
    // condition.
    const QString nextName = champion || !next ? QStringLiteral("Olympic") : displayName(*next);

    // The shot count fills %1 first; the call with two strings then fills %2 and %3 in one pass,
    // so nothing inside the stage name can be taken for a placeholder.
    d.rows = {line(QStringLiteral("All %1 shots met %2 requirement (≥%3)")
                       .arg(figures.totalShots)
                       .arg(displayName(stage), one(threshold))),
              figureBox(QStringLiteral("Score:"),
                        totalText(figures.decimalDisplay, figures.integerTotal, figures.decimalTotal, figures.totalShots),
                        Tone::met),
              iconBox(QStringLiteral("trendingUp"),
                      QStringLiteral("Streak: %1/%2 → %3").arg(shownStreak).arg(requiredStreak).arg(nextName),
                      Tone::progress)};
    // The unlock row needs a stage to name, so the last test guards the dereferences below. Its
    // wins and threshold are those of the next stage, in the same event as the match just shot.
    if (levelComplete && !champion && next) {
        d.rows << iconBox(QStringLiteral("lockOpen"),
                          QStringLiteral("%1 UNLOCKED! %2 wins with ≥%3")
                              .arg(displayName(*next))
                              .arg(requiredWins(*next))
                              .arg(one(getScoreThreshold(*next, figures.event))),
                          Tone::unlocked);
    }
    // The quote belongs to the stage that was won, even when the row above announces the next one.
    d.closing = stageQuote(stage);
    d.button = kBackToAcademy;
    d.buttonIcon = QStringLiteral("school");
    return d;
}

} // namespace TXTrainerResultTexts
