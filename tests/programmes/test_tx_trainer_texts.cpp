// What the TX Trainer's badge, result dialogs and scoring-screen figures say, from the values they
// are opened with.

#include "programmes/shared/stage_colors.h"
#include "programmes/tx_trainer/tx_trainer_badge_state.h"
#include "programmes/tx_trainer/tx_trainer_programme.h"
#include "programmes/tx_trainer/tx_trainer_result_texts.h"
#include "scoring_screen/programme_modes.h"

#include <gtest/gtest.h>

namespace {

using namespace TXTrainerResultTexts;

// Builds on newPlayer and overrides just the stage and the streak, so every other field keeps a
// fresh player's value. The event is fixed to the 10 m air rifle; a test about another event has
// to pass that event to the function it calls, as the champion totals do.
TXTrainerProgress progressAt(TXTrainerStage stage, int streak)
{
    TXTrainerProgress progress = TXTrainerProgress::newPlayer(EventType::airRifle10m, QStringLiteral("p1"));
    TXTrainerProgressChanges changes;
    changes.currentStage = stage;
    changes.currentStreak = streak;
    return progress.copyWith(changes);
}

// Joins each row into one string so a test can compare a whole dialog at once. A row without a
// figure gives its text alone, without a trailing space; otherwise text and figure are joined by
// one space, as in "Your Shot:" and "6.4" giving "Your Shot: 6.4". Where a row is split between
// the two parts is therefore not checked.
QStringList texts(const Dialog &dialog)
{
    QStringList all;
    for (const Row &row : dialog.rows)
        all << (row.figure.isEmpty() ? row.text : row.text + QLatin1Char(' ') + row.figure);
    return all;
}

TEST(TXTrainerBadgeTest, StageChipAndStreakOverTheStagesRequirement)
{
    struct Case
    {
        TXTrainerStage stage;
        int streak;
        const char *stageText;
        const char *streakText;
        bool active;
    };
    // The number after the slash is what the stage requires: 1, 3, 5 and 10 wins from beginner to
    // champion. The streak counts as active from the first win on, so both rows at 0 expect false.
    // The last row keeps 12 over 10, since the badge prints the streak as stored.
    const Case cases[] = {
        {TXTrainerStage::beginner, 0, "BEGINNER", "0/1", false}, // a fresh player
        {TXTrainerStage::amateur, 0, "AMATEUR", "0/3", false},   // right after an advancement
        {TXTrainerStage::pro, 2, "PRO", "2/5", true},
        {TXTrainerStage::champion, 12, "CHAMPION", "12/10", true}, // not capped
    };
    for (const Case &c : cases) {
        const TXTrainerBadgeView view = TXTrainerBadgeView::of(progressAt(c.stage, c.streak));
        EXPECT_EQ(view.stageText, QLatin1String(c.stageText));
        EXPECT_EQ(view.streakText, QLatin1String(c.streakText));
        EXPECT_EQ(view.streakActive, c.active) << c.stageText;
        EXPECT_EQ(view.stageColor, stageColor(c.stage));
    }
    // The loop compares the view with stageColor itself, which would still hold if every stage
    // shared one colour. This line makes sure that at least the two end stages differ.
    EXPECT_NE(stageColor(TXTrainerStage::beginner), stageColor(TXTrainerStage::champion));
}

TEST(TXTrainerResultTextsTest, FailureLinesByTheFailedShot)
{
    struct Case
    {
        int shot;
        const char *line;
    };
    // Shots count from one and the line names the perfect shots before the failed one, so shot 30
    // gives 29 and shot 55 gives 54/60. The rows sit on the edges of the ranges: 9 and 10, 29 and
    // 30. Shot 1 has a line of its own, while shot 0, which stands for no known shot, shares the
    // early line with 9.
    const Case cases[] = {
        {0, "Failed early - Focus on your fundamentals! 💪"},
        {1, "First shot failed - Stay focused from the start! 🎯"},
        {9, "Failed early - Focus on your fundamentals! 💪"},
        {10, "Good start! Keep building consistency! 🔥"},
        {29, "Good start! Keep building consistency! 🔥"},
        {30, "So close! You had 29 perfect shots! 🌟"},
        {49, "So close! You had 48 perfect shots! 🌟"},
        {55, "Almost there! 54/60 perfect - Don't give up! ⭐"},
    };
    // The expected lines hold emoji, so they must be decoded as UTF-8; QLatin1String, which serves
    // for the plain ASCII badge texts, would turn each byte into a separate character.
    for (const Case &c : cases)
        EXPECT_EQ(motivationalMessage(c.shot, 60), QString::fromUtf8(c.line)) << c.shot;

    // The required score printed is the argument, not one looked up from the stage: 7.0 comes back
    // as "≥7.0" although the win dialog below gives Beginner as ≥8.0. The streak row likewise
    // takes the 3 passed in and shows its reset to 0.
    const Dialog first = failure(1, TXTrainerStage::beginner, 6.4, 7.0, 3, 60);
    EXPECT_EQ(first.title, QStringLiteral("GAME OVER"));
    EXPECT_EQ(first.titleTone, Tone::failed);
    EXPECT_EQ(texts(first), (QStringList{QStringLiteral("Shot #1 failed to meet Beginner requirement"),
                                         QStringLiteral("Your Shot: 6.4"), QStringLiteral("Required: ≥7.0"),
                                         QStringLiteral("Streak Reset: 3 → 0")}));
    EXPECT_EQ(first.closing, motivationalMessage(1, 60));
    EXPECT_EQ(first.button, QStringLiteral("Back to Academy"));

    // The fall-back of a shot that found no attempt.
    const Dialog fallback = failure(0, std::nullopt, 9.5, 8.0, 0, 60);
    // Without a stage its name is empty, which leaves two spaces in a row between "meet" and
    // "requirement". The expected text needs both.
    EXPECT_EQ(texts(fallback).first(), QStringLiteral("Shot #0 failed to meet  requirement"));
    EXPECT_EQ(texts(fallback).last(), QStringLiteral("Streak Reset: 0 → 0"));
}

TEST(TXTrainerResultTextsTest, TimeExpiredAndShortChampionTotals)
{
    // The unfired count is derived from the two arguments: 60 - 42 = 18. Only these two rows are
    // looked for, so other rows of the dialog may change without breaking the test.
    const Dialog expired = timeExpired(42, 60);
    EXPECT_EQ(expired.title, QStringLiteral("Time Expired"));
    EXPECT_TRUE(texts(expired).contains(QStringLiteral("• Shots fired: 42/60")));
    EXPECT_TRUE(texts(expired).contains(QStringLiteral("• Unfired shots: 18")));
    EXPECT_EQ(expired.button, QStringLiteral("Return to Academy"));
    EXPECT_TRUE(expired.darkButton);

    struct Case
    {
        EventType event;
        double integerTotal;
        double decimalTotal;
        const char *total;
        const char *required;
    };
    // Each row passes both totals, and the event picks the one shown. The pistol uses whole rings,
    // 583 of 60 x 10 = 600, and ignores 597.3; the rifle uses decimals, 630.2 of 60 x 10.9 =
    // 654.0, and ignores 582. The required total follows the same format, 585 against 632.0.
    const Case cases[] = {
        {EventType::airPistol10m, 583.0, 597.3, "Your Total: 583/600", "Required: ≥585"},
        {EventType::airRifle10m, 582.0, 630.2, "Your Total: 630.2/654.0", "Required: ≥632.0"},
    };
    for (const Case &c : cases) {
        const auto criteria = TXTrainerStageExtension::getChampionCriteria(TXTrainerStage::champion, c.event);
        // The criteria come as an optional, so the test must stop here when there are none; the
        // call below dereferences them.
        ASSERT_TRUE(criteria);
        const Dialog d = championTotalFail(*criteria, c.integerTotal, c.decimalTotal, 4);
        EXPECT_EQ(d.title, QStringLiteral("TOTAL TOO LOW"));
        // The first row is skipped by mid(1), so its wording is left open; the total, the
        // requirement and the streak reset must follow it in this order with nothing after them.
        EXPECT_EQ(texts(d).mid(1), (QStringList{QString::fromUtf8(c.total), QString::fromUtf8(c.required),
                                                QStringLiteral("Streak Reset: 4 → 0")}));
    }
}

TEST(TXTrainerResultTextsTest, WinTitlesScoresStreaksAndTheUnlock)
{
    WinFigures figures{EventType::airRifle10m, 60, 571.0, 612.4, true};
    struct Case
    {
        TXTrainerStage stage;
        int streak;
        bool levelComplete;
        bool decimal;
        const char *title;
        Tone tone;
        QStringList rows;
    };
    // Without a completed level the streak row prints the stored streak, 0/1. With one it prints
    // the full requirement, 1/1, although the progress passed in holds 0, and a row announcing the
    // next stage is added. A champion's win has its own title and tone even when the level is not
    // complete.
    const Case cases[] = {
        {TXTrainerStage::beginner, 0, false, true, "PERFECT MATCH!", Tone::met,
         {QStringLiteral("All 60 shots met Beginner requirement (≥8.0)"), QStringLiteral("Score: 612.4/654.0"),
          QStringLiteral("Streak: 0/1 → Amateur")}},
        {TXTrainerStage::beginner, 0, true, false, "LEVEL COMPLETE!", Tone::met,
         {QStringLiteral("All 60 shots met Beginner requirement (≥8.0)"), QStringLiteral("Score: 571/600"),
          QStringLiteral("Streak: 1/1 → Amateur"), QStringLiteral("Amateur UNLOCKED! 3 wins with ≥9.0")}},
        {TXTrainerStage::champion, 4, false, true, "CHAMPION WIN!", Tone::champion,
         {QStringLiteral("All 60 shots met Champion requirement (≥10.0)"), QStringLiteral("Score: 612.4/654.0"),
          QStringLiteral("Streak: 4/10 → Olympic")}},
    };
    for (const Case &c : cases) {
        // The same figures serve every case; only this switch changes, choosing between
        // 612.4/654.0 and 571/600.
        figures.decimalDisplay = c.decimal;
        const Dialog d = win(c.stage, progressAt(c.stage, c.streak), c.levelComplete, figures);
        EXPECT_EQ(d.title, QLatin1String(c.title));
        EXPECT_EQ(d.titleTone, c.tone);
        EXPECT_EQ(texts(d), c.rows) << c.title;
    }
    EXPECT_EQ(win(TXTrainerStage::amateur, progressAt(TXTrainerStage::amateur, 2), false, figures).closing,
              QStringLiteral("Consistency is the mother of mastery."));
}

// The header shows the threshold (one decimal place only for the 10 m air rifle) until the first
// shot, then judges the last shot against it; the caption adds the champion's minimum total; the
// grid's discs are judged by it, all red before the attempt is known; the badge comes with it.
TEST(TXTrainerScreenTest, TheScreenJudgesEachShotAgainstTheAttemptsThreshold)
{
    EXPECT_EQ(TXTrainerProgramme::thresholdText(9.5, EventType::airRifle10m), QStringLiteral("≥9.5"));
    EXPECT_EQ(TXTrainerProgramme::thresholdText(9.0, EventType::airPistol10m), QStringLiteral("≥9"));
    EXPECT_EQ(TXTrainerProgramme::thresholdCaption(QStringLiteral("≥9"), 585), QStringLiteral("Min ≥9 + 585"));
    EXPECT_EQ(TXTrainerProgramme::thresholdCaption(QStringLiteral("≥9"), std::nullopt), QStringLiteral("Min ≥9"));

    // No figures means the attempt is not known yet. The grid must already be of the pass-disc
    // kind, with no threshold to pass, while the score line and the badge stay away.
    const ProgrammeDisplay before = TXTrainerProgramme::display(std::nullopt);
    EXPECT_EQ(before.cells.kind, CellMarking::Kind::passDiscs);
    EXPECT_FALSE(before.cells.passThreshold);
    EXPECT_FALSE(before.scoreLine);
    EXPECT_TRUE(before.headerBadge.isEmpty());

    // The champion's minimum of 585 reaches the caption alone: the score line reads "≥9" and the
    // caption "Min ≥9 + 585". The threshold also travels as the number 9.0, once for judging the
    // last shot and once for the grid, so the two must agree.
    const ProgrammeDisplay running = TXTrainerProgramme::display(TXTrainerProgramme::Figures{9.0, EventType::airPistol10m, 585});
    EXPECT_EQ(running.scoreLine, QStringLiteral("≥9"));
    EXPECT_EQ(running.lastShotThreshold, 9.0);
    EXPECT_EQ(running.caption, QStringLiteral("Min ≥9 + 585"));
    EXPECT_EQ(running.cells.passThreshold, 9.0);
    EXPECT_FALSE(running.headerBadge.isEmpty());
    EXPECT_TRUE(running.rings);
}

} // namespace
