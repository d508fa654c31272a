// What TX Spread and Rediz Id say and show: the dialogs, the tracker, the covers, the stage
// screens' figures and what each gives the scoring screen's header and score sheet, as tables of
// the cases that decide them.

#include "programmes/rediz_id/catch_me_overlays.h"
#include "programmes/rediz_id/catch_me_programme.h"
#include "programmes/rediz_id/catch_me_screen_state.h"
#include "programmes/rediz_id/catch_me_texts.h"
#include "programmes/tx_spread/tx_spread_programme.h"
#include "programmes/tx_spread/tx_spread_result_texts.h"
#include "programmes/tx_spread/tx_spread_screen_state.h"
#include "scoring_screen/programme_modes.h"

#include "core/clock.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

using TXTrainerResultTexts::Tone;

TXSpreadProgress spreadProgress(int streak)
{
    // The virtual clock stands in for the real one while the progress is made and copied, so the
    // result does not depend on when the test runs.
    ScopedVirtualClock clock;
    // The event is 10 m air pistol for every caller, the air-rifle cases below included. Those
    // cases get their event from the figures passed beside the progress, so the texts under test
    // must follow the figures and not this progress.
    TXSpreadProgress p = TXSpreadProgress::newPlayer(EventType::airPistol10m, QStringLiteral("p"));
    TXSpreadProgressChanges c;
    // Only the streak is replaced; the rest stays as a new player has it, stage included. That is
    // why the win dialog is handed its stage as a separate argument.
    c.currentStreak = streak;
    return p.copyWith(c);
}

TEST(TXSpreadTextsTest, TheGameOverDialogNamesTheShotAndItsHint)
{
    // The counts sit on both sides of each change of wording: 9 is the last of the first hint, 10
    // the first of the second, 29 its last, and 30 brings the hint that quotes the count itself.
    const std::pair<int, const char *> hints[] = {{2, "Control your group from the first shots!"},
                                                  {9, "Control your group from the first shots!"},
                                                  {10, "Good start! Tighten your group!"},
                                                  {29, "Good start! Tighten your group!"},
                                                  {30, "So close! 30/60 shots clean!"}};
    for (const auto &[shots, hint] : hints)
        EXPECT_EQ(TXSpreadResultTexts::gameOverHint(shots), QString::fromUtf8(hint)) << shots;
    // A missing count is not treated as a low one. It skips the hint for fewer than 10 shots and
    // gives the last wording with 0 in place of the number.
    EXPECT_EQ(TXSpreadResultTexts::gameOverHint(std::nullopt), QStringLiteral("So close! 0/60 shots clean!"));

    // The two positions count differently: seriesIndex starts at 0 and shotInSeries at 1, so 3 and
    // 1 must come out as "Series 4, Shot 1". That is shot 31 of the match (3 × 10 + 1), the number
    // handed to gameOver as its last argument.
    TXSpreadShotResult breach;
    breach.currentSpread = 3.56;
    breach.exceededThreshold = true;
    breach.seriesIndex = 3;
    breach.shotInSeries = 1;
    breach.threshold = 3.5; // pro, 10 m air rifle
    breach.sessionEnded = true;
    // The 4 is the streak that was lost, shown in the last row as "4 → 0". The spread keeps one
    // decimal, 3.56 to 3.6mm, while the limit is rounded to a whole number, 3.5 to 4mm. The dialog
    // can therefore show a spread below the printed limit, because the breach was judged on the
    // unrounded values.
    const auto d = TXSpreadResultTexts::gameOver(breach, 4, 31);
    EXPECT_EQ(d.title, QStringLiteral("GAME OVER"));
    EXPECT_EQ(d.rows.at(0).text, QStringLiteral("Spread exceeded threshold at Series 4, Shot 1"));
    EXPECT_EQ(d.rows.at(1).figure, QStringLiteral("3.6mm"));
    EXPECT_EQ(d.rows.at(2).figure, QStringLiteral("4mm"));
    EXPECT_EQ(d.rows.at(3).text, QStringLiteral("Streak Reset: 4 → 0"));
    EXPECT_EQ(d.button, QStringLiteral("Back to Academy"));
}

TEST(TXSpreadTextsTest, TheWinDialogSaysLevelCompleteOnlyWithTheAdvance)
{
    using TXSpreadResultTexts::WinFigures;
    struct Case
    {
        TXSpreadStage stage;
        // The streak as it stands in the progress after the win. An advance has already set it
        // back to 0, so a case with the advance holds 0 here and yet expects a full count such as
        // 3/3.
        int streak;
        // The limit just played, the event, and whether this win brought the advance. The last one
        // decides the title, the way the streak is counted and whether there is an unlock row.
        WinFigures figures;
        const char *title;
        const char *streakLine;
        const char *unlock; // "" for none
        Tone tone;
    };
    // Amateur with streak 1 and no advance reads 1/3, the plain count. With the advance the stored
    // 0 must not appear, so the line shows the stage's full requirement, 3/3 or 5/5. The unlock
    // row names the next stage's limit for the event in the figures: 30mm for pistol at pro, 2mm
    // for rifle at champion. A champion win has its own title and tone and counts towards ten.
    const Case cases[] = {
        {TXSpreadStage::amateur, 1, {45.0, EventType::airPistol10m, false}, "MATCH PASSED!", "Streak: 1/3 → Pro", "",
         Tone::met},
        {TXSpreadStage::amateur, 0, {45.0, EventType::airPistol10m, true}, "LEVEL COMPLETE!", "Streak: 3/3 → Pro",
         "Pro UNLOCKED! 5 wins with ≤30mm", Tone::met},
        {TXSpreadStage::pro, 0, {3.5, EventType::airRifle10m, true}, "LEVEL COMPLETE!", "Streak: 5/5 → Champion",
         "Champion UNLOCKED! 10 wins with ≤2mm", Tone::met},
        {TXSpreadStage::champion, 4, {20.0, EventType::airPistol10m, false}, "CHAMPION WIN!",
         "Streak: 4/10 → Olympic Grouper", "", Tone::champion},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.title);
        const auto d = TXSpreadResultTexts::win(c.stage, spreadProgress(c.streak), c.figures);
        EXPECT_EQ(d.title, QString::fromUtf8(c.title));
        EXPECT_EQ(d.titleTone, c.tone);
        EXPECT_EQ(d.rows.at(2).text, QString::fromUtf8(c.streakLine));
        // The unlock row exists only with an advance, and at(3) on a shorter list is out of range,
        // so a missing row is read as an empty string. This matches the "" in the cases without an
        // unlock.
        EXPECT_EQ(d.rows.size() > 3 ? d.rows.at(3).text : QString(), QString::fromUtf8(c.unlock));
    }
    // The 3.5mm limit is printed as 4mm in both rows, rounded in the same way as in the game over
    // dialog.
    const auto pro = TXSpreadResultTexts::win(TXSpreadStage::pro, spreadProgress(2), {3.5, EventType::airRifle10m, false});
    EXPECT_EQ(pro.rows.at(0).text, QStringLiteral("All 6 series stayed under 4mm spread!"));
    EXPECT_EQ(pro.rows.at(1).figure, QStringLiteral("≤4mm"));
}

// TX Spread shows its group against the limit in place of the total (red only over it), discs by
// the series' group without series totals, and faces without rings; the limit comes with the
// attempt.
TEST(TXSpreadTextsTest, TheScreenShowsTheGroupAgainstTheLimit)
{
    EXPECT_EQ(TXSpreadProgramme::spreadLine(31.24, 30.0), QStringLiteral("31.2 / 30mm"));
    // Without a limit the line still has both halves and prints 0 for the limit.
    EXPECT_EQ(TXSpreadProgramme::spreadLine(0.0, std::nullopt), QStringLiteral("0.0 / 0mm"));

    // display takes the limit first and the spread second, the reverse of spreadLine. Both are
    // plain numbers, so swapped arguments would compile.
    const ProgrammeDisplay before = TXSpreadProgramme::display(std::nullopt, 0.0);
    EXPECT_EQ(before.scoreLine, QStringLiteral("0.0 / 0mm"));
    EXPECT_EQ(before.scoreTone, ProgrammeDisplay::Tone::plain) << "never red without an attempt";
    EXPECT_TRUE(before.compactScoreLine);
    EXPECT_EQ(before.caption, QStringLiteral("Spread / Threshold"));
    EXPECT_EQ(before.cells.kind, CellMarking::Kind::groupDiscs);
    EXPECT_FALSE(before.cells.spreadThreshold);
    EXPECT_FALSE(before.rings);
    EXPECT_FALSE(before.seriesTotals);

    // The tone is judged on the measured spread, 31.24 against 30, and the limit is also passed on
    // to the cells, so that the discs can be marked by the same value as the header.
    const ProgrammeDisplay over = TXSpreadProgramme::display(30.0, 31.24);
    EXPECT_EQ(over.scoreLine, QStringLiteral("31.2 / 30mm"));
    EXPECT_EQ(over.scoreTone, ProgrammeDisplay::Tone::bad);
    EXPECT_EQ(over.cells.spreadThreshold, 30.0);
    EXPECT_EQ(TXSpreadProgramme::display(30.0, 30.0).scoreTone, ProgrammeDisplay::Tone::plain) << "at the limit is not over it";
}

// Rediz Id's caption: the target in the score form shown, orange until reached, then green.
TEST(CatchMeTextsTest, TheHeaderCaptionsTheTargetInEachScoreForm)
{
    EXPECT_EQ(CatchMeTexts::targetCaption(628.0, true), QStringLiteral("Target: 628.0"));
    // The whole-number form cuts the fraction off: 628.7 gives 628, where rounding would give 629.
    EXPECT_EQ(CatchMeTexts::targetCaption(628.7, false), QStringLiteral("Target: 628")) << "the whole part";
    // The flag here tells whether the target has been reached, not which score form to use as in
    // targetCaption. Both forms come back together, as caption and integerCaption, so the header
    // can switch between them without asking the programme again.
    const ProgrammeDisplay chasing = CatchMeProgramme::display(628.7, false);
    EXPECT_EQ(chasing.caption, QStringLiteral("Target: 628.7"));
    EXPECT_EQ(chasing.integerCaption, QStringLiteral("Target: 628"));
    EXPECT_EQ(chasing.captionTone, ProgrammeDisplay::Tone::warning);
    EXPECT_TRUE(chasing.captionBold);
    EXPECT_FALSE(chasing.scoreLine) << "the running total stays";
    // Rediz Id leaves the cells with their default marking, unlike TX Spread with its group discs.
    EXPECT_EQ(chasing.cells, CellMarking{});
    EXPECT_EQ(CatchMeProgramme::display(628.7, true).captionTone, ProgrammeDisplay::Tone::good);
}

// The playback cover counts the virtual shots; the prompt shows their total against the target and
// the shots to catch up, only with an attempt; START takes the prompt down and hands over.
TEST(CatchMeTextsTest, TheCoversShowThePlaybackThenTheChallengeUntilStart)
{
    // The event picks the score form: air rifle keeps the tenths, air pistol drops them from both
    // numbers, so 312.6 becomes 312.
    EXPECT_EQ(CatchMeTexts::challengeScore(312.6, 628.0, EventType::airRifle10m), QStringLiteral("312.6 / 628.0"));
    EXPECT_EQ(CatchMeTexts::challengeScore(312.6, 628.0, EventType::airPistol10m), QStringLiteral("312 / 628"));
    EXPECT_EQ(CatchMeTexts::shotsToCatchUp(30), QStringLiteral("30 shots to catch up"));
    EXPECT_EQ(CatchMeTexts::playbackShot(1, 30), QStringLiteral("Shot 1 of 30"));

    CatchMeOverlays covers;
    // Waiting for the start is not enough to show the prompt. Without an attempt there are no
    // figures to put in it, so the texts must stay empty and the shot count 0.
    covers.setAwaitingStart(true);
    EXPECT_FALSE(covers.challengeVisible()) << "no attempt, no prompt";
    EXPECT_EQ(covers.shotsToFire(), 0);
    EXPECT_EQ(covers.catchUpText(), QString());
    // The flag is taken back so that the playback below starts with only the attempt and the
    // playing state set.
    covers.setAwaitingStart(false);

    // The values are the target, the number of virtual shots, their total and the event. The
    // playback text takes its "of 30" from the second, the prompt combines the third and first as
    // "312 / 628".
    covers.setAttempt(CatchMeOverlays::Attempt{628.0, 30, 312.6, EventType::airPistol10m});
    covers.setPlaying(true);
    covers.setPlaybackShot(1);
    EXPECT_TRUE(covers.playbackVisible());
    EXPECT_TRUE(covers.holdsTarget());
    EXPECT_EQ(covers.playbackShotText(), QStringLiteral("Shot 1 of 30"));
    covers.setPlaybackShot(2);
    EXPECT_EQ(covers.playbackShotText(), QStringLiteral("Shot 2 of 30"));

    // Waiting is switched on before playing is switched off. In this order one of the two is set
    // throughout the change, so there is no moment between the covers in which neither applies.
    covers.setAwaitingStart(true);
    covers.setPlaying(false);
    EXPECT_FALSE(covers.playbackVisible());
    ASSERT_TRUE(covers.challengeVisible());
    EXPECT_TRUE(covers.holdsTarget());
    EXPECT_EQ(covers.challengeScoreText(), QStringLiteral("312 / 628"));
    EXPECT_EQ(covers.catchUpText(), QStringLiteral("30 shots to catch up"));
    EXPECT_EQ(covers.shotsToFire(), 30);

    // A signal spy records only what is emitted after it is connected, so it has to exist before
    // startChallenge is called.
    QSignalSpy started(&covers, &CatchMeOverlays::challengeStarted);
    covers.startChallenge();
    EXPECT_EQ(started.count(), 1);
    EXPECT_FALSE(covers.challengeVisible());
    // With the prompt gone nothing holds the target any more, and the shooter's own shots can
    // begin.
    EXPECT_FALSE(covers.holdsTarget());
}

TEST(StageScreenTextsTest, WinRatesAgesAndRemarks)
{
    // Rates are rounded to the nearest whole percent, halves upwards: 1 of 8 is 12.5 and shows
    // 13%. No sessions at all must give 0% and not a division by zero.
    EXPECT_EQ(ProgrammeStageScreenState::winRateText(1, 8), QStringLiteral("13%"));
    EXPECT_EQ(ProgrammeStageScreenState::winRateText(2, 3), QStringLiteral("67%"));
    EXPECT_EQ(ProgrammeStageScreenState::winRateText(0, 0), QStringLiteral("0%"));

    // The current time is passed to ageText as an argument, so these cases need no virtual clock.
    const QDateTime now(QDate(2026, 3, 20), QTime(18, 0));
    // Units are whole and the remainder is dropped: 8 days are 1 week, 14 days 2 weeks, 45 days 1
    // month. The first date is eight hours earlier, at 10:00 on the same day.
    const std::pair<QDateTime, const char *> ages[] = {{now.addSecs(-8 * 3600), "Today"},
                                                       {now.addDays(-1), "Yesterday"},
                                                       {now.addDays(-3), "3 days ago"},
                                                       {now.addDays(-8), "1 week ago"},
                                                       {now.addDays(-14), "2 weeks ago"},
                                                       {now.addDays(-45), "1 month ago"},
                                                       {now.addDays(-95), "3 months ago"}};
    for (const auto &[date, text] : ages)
        EXPECT_EQ(TXSpreadScreenState::ageText(date, now), QString::fromUtf8(text)) << text;

    // The pairs are the current and the best streak. 3 of 4 and 6 of 8 are both 75%, yet the first
    // is a single win short, and that remark takes precedence over "Approaching". At 2 of 8 the
    // best is too far off and the remark is empty.
    const std::tuple<int, int, const char *> remarks[] = {{4, 4, "You're at your personal best!"},
                                                          {3, 4, "One win away from tying your record!"},
                                                          {6, 8, "Approaching your personal best!"},
                                                          {2, 8, ""}};
    for (const auto &[current, best, text] : remarks)
        EXPECT_EQ(TXSpreadScreenState::remark(current, best), QString::fromUtf8(text)) << current << "/" << best;
}

TEST(StageScreenTextsTest, RedizIdStageLinesForBothTenMetreEvents)
{
    struct Case
    {
        EventType event;
        CatchMeStage stage;
        const char *target;
        const char *deficit;
        const char *need;
    };
    // Pistol targets are whole numbers and rifle targets keep a decimal. The number of virtual
    // shots depends on the stage alone, 7-12 for the first two and 3-7 for the last two, while the
    // averages also depend on the event. Target ranges are written with an en dash and shot ranges
    // with a hyphen; the comparison is exact, so the difference matters.
    const Case cases[] = {
        {EventType::airPistol10m, CatchMeStage::beginner, "Target: 465–475 / 60 shots", "7-12 virtual deficit shots at ~6 avg",
         "Need ~8.0 avg to catch up"},
        {EventType::airPistol10m, CatchMeStage::amateur, "Target: 495–505 / 60 shots", "7-12 virtual deficit shots at ~7 avg",
         "Need ~8.5 avg to catch up"},
        {EventType::airPistol10m, CatchMeStage::pro, "Target: 555–565 / 60 shots", "3-7 virtual deficit shots at ~8 avg",
         "Need ~9.4 avg to catch up"},
        {EventType::airPistol10m, CatchMeStage::champion, "Target: 575–585 / 60 shots", "3-7 virtual deficit shots at ~9 avg",
         "Need ~9.7 avg to catch up"},
        {EventType::airRifle10m, CatchMeStage::beginner, "Target: 500.0–510.0 / 60 shots",
         "7-12 virtual deficit shots at ~7.9 avg", "Need ~8.5 avg to catch up"},
        {EventType::airRifle10m, CatchMeStage::amateur, "Target: 530.0–540.0 / 60 shots",
         "7-12 virtual deficit shots at ~8.4 avg", "Need ~9.0 avg to catch up"},
        {EventType::airRifle10m, CatchMeStage::pro, "Target: 603.0–613.0 / 60 shots", "3-7 virtual deficit shots at ~9.8 avg",
         "Need ~10.2 avg to catch up"},
        {EventType::airRifle10m, CatchMeStage::champion, "Target: 622.0–632.0 / 60 shots",
         "3-7 virtual deficit shots at ~10.3 avg", "Need ~10.5 avg to catch up"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.target);
        // The three lines are compared as one value. The extra parentheses are needed because the
        // macro would otherwise take the commas inside the braces as separators between its own
        // arguments.
        EXPECT_EQ(CatchMeScreenState::stageLines(c.stage, c.event),
                  (CatchMeScreenState::StageLines{QString::fromUtf8(c.target), QString::fromUtf8(c.deficit),
                                                  QString::fromUtf8(c.need)}));
    }
}

// An attempt of `shooterScores` on 10 m air pistol at beginner (target 470), no virtual shots.
CatchMeSession attemptOf(const QList<double> &shooterScores, double target = 470.0, EventType event = EventType::airPistol10m)
{
    ScopedVirtualClock clock;
    CatchMeSession s = CatchMeSession::create(event, QStringLiteral("p"), QStringLiteral("s"), CatchMeStage::beginner, target,
                                              {}, {});
    // The counts and the scores are set together and must agree, since the tracker works out the
    // remaining shots and averages from them. Total and shooter's shots are equal because no
    // virtual shot is included. Nothing here sets isTargetReached, even when the scores add up to
    // more than the target.
    CatchMeSessionChanges c;
    c.totalShots = int(shooterScores.size());
    c.shooterShots = int(shooterScores.size());
    c.shotScores = shooterScores;
    return s.copyWith(c);
}

TEST(CatchMeTextsTest, TheTrackerTurnsWithTheAverageStillNeeded)
{
    // 50 shots, 10 left: 385 points (need 8.5), 384 (8.6), 375 (9.5) and 374 (9.6) short of 470.
    auto fifty = [](int total) {
        // Fifty sevens make 350, and each further point raises one shot from 7 to 8: a total of
        // 385 gives 35 eights and 15 sevens. The total must lie between 350 and 400, because above
        // that the loop would run past the fifty shots.
        QList<double> scores(50, 7.0);
        for (int i = 0; i < total - 350; ++i)
            scores[i] += 1.0;
        return scores;
    };
    // With ten shots left the average needed is a tenth of the missing points. Up to and including
    // 8.5 the status is met, from there up to and including 9.5 it is reset, and above that
    // failed. The four totals lie directly on either side of the two limits.
    const std::pair<int, Tone> needs[] = {{385, Tone::met}, {384, Tone::reset}, {375, Tone::reset}, {374, Tone::failed}};
    for (const auto &[total, tone] : needs) {
        const CatchMeTexts::Tracker t = CatchMeTexts::tracker(attemptOf(fifty(total)));
        EXPECT_EQ(t.status, tone) << total;
        EXPECT_EQ(t.left, QStringLiteral("10 left"));
    }
    EXPECT_EQ(CatchMeTexts::tracker(attemptOf(fifty(385))).need, QStringLiteral("Need: 8.5 avg"));

    // With no shots fired the whole target is spread over the match: 470 / 60 is 7.83, shown as
    // 7.8.
    const CatchMeTexts::Tracker fresh = CatchMeTexts::tracker(attemptOf({}));
    EXPECT_EQ(fresh.middle, QStringLiteral("Total: 0 / 470"));
    EXPECT_EQ(fresh.left, QStringLiteral("60 left"));
    EXPECT_EQ(fresh.progress, 0.0);
    EXPECT_EQ(fresh.need, QStringLiteral("Need: 7.8 avg"));
    EXPECT_EQ(fresh.shooterAverage, QString()) << "no shot of the shooter's yet";

    // Forty-eight tens make 480, past the target of 470 with 12 shots still to fire. The flag has
    // to be set by hand, since attemptOf leaves it alone.
    CatchMeSession reached = attemptOf(QList<double>(48, 10.0));
    CatchMeSessionChanges flag;
    flag.isTargetReached = true;
    reached = reached.copyWith(flag);
    const CatchMeTexts::Tracker done = CatchMeTexts::tracker(reached);
    EXPECT_EQ(done.middle, QStringLiteral("TARGET REACHED!"));
    EXPECT_EQ(done.status, Tone::met);
    // The points would give 480 / 470, more than 1, but the bar stops at exactly full, and no
    // needed average is shown.
    EXPECT_EQ(done.progress, 1.0);
    EXPECT_EQ(done.need, QString());

    // An air rifle attempt keeps the tenths in both totals, and with a single shot the average is
    // that shot.
    const CatchMeTexts::Tracker rifle = CatchMeTexts::tracker(attemptOf({10.4}, 606.0, EventType::airRifle10m));
    EXPECT_EQ(rifle.middle, QStringLiteral("Total: 10.4 / 606.0"));
    EXPECT_EQ(rifle.shooterAverage, QStringLiteral("Your avg: 10.4"));
}

TEST(CatchMeTextsTest, TheResultDialogs)
{
    ScopedVirtualClock clock;
    CatchMeProgress progress = CatchMeProgress::newPlayer(EventType::airPistol10m, QStringLiteral("p"));
    // Sixty eights make 480 against the target of 470, the figure expected in the second row.
    const CatchMeSession won = attemptOf(QList<double>(60, 8.0));
    // The progress is still a new player's, with no win counted in it, and the advance makes the
    // line show the full requirement of 1/1. The unlock row then names the next stage.
    const auto first = CatchMeTexts::win(won, progress, {true, EventType::airPistol10m});
    EXPECT_EQ(first.title, QStringLiteral("LEVEL COMPLETE!"));
    EXPECT_EQ(first.rows.at(1).figure, QStringLiteral("480 / 470"));
    EXPECT_EQ(first.rows.at(2).text, QStringLiteral("Streak: 1/1 → Amateur"));
    EXPECT_EQ(first.rows.at(3).text, QStringLiteral("Amateur UNLOCKED! 3 wins with target ~500"));
    // Only the event in the figures changes; the attempt and the progress stay on air pistol. The
    // target named must follow the figures, and 535 is the middle of the rifle range 530.0–540.0
    // in the stage lines, as 500 is for pistol.
    EXPECT_EQ(CatchMeTexts::win(won, progress, {true, EventType::airRifle10m}).rows.at(3).text,
              QStringLiteral("Amateur UNLOCKED! 3 wins with target ~535"));

    const auto plain = CatchMeTexts::win(won, progress.copyWith(2, clock->now(), 2, clock->now()),
                                         {false, EventType::airPistol10m});
    EXPECT_EQ(plain.title, QStringLiteral("YOU CAUGHT IT!"));
    EXPECT_EQ(plain.rows.size(), 3) << "no unlock without an advance";

    // Sixty sevens make 420, short of 470. The lost streak is passed in separately, because the
    // attempt does not hold it.
    const auto lost = CatchMeTexts::fail(attemptOf(QList<double>(60, 7.0)), 4);
    EXPECT_EQ(lost.title, QStringLiteral("NOT THIS TIME"));
    EXPECT_EQ(lost.rows.at(1).figure, QStringLiteral("420 / 470"));
    EXPECT_EQ(lost.rows.at(2).text, QStringLiteral("Streak Reset: 4 → 0"));
}

} // namespace
