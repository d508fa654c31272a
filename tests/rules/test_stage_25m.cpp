// The 25 m stage tables: stage of each series, the series of each stage, series per match, first
// stages and the stages the start dialog offers.

#include "rules/stage_25m.h"
#include "rules/target_scorer.h"

#include <gtest/gtest.h>

namespace {

// Tests how a 25 m match is divided into timed stages. A match mode gives a format; event and
// format give the number of series and the stage of each one, and a stage with a series number
// gives back the range it covers. The first test checks these functions against each other over
// whole courses, and the others pin single results, including the practice format, which has no
// fixed course. The last test follows the stage into target scoring, where it can change the face.
constexpr auto match60 = MatchMode25mStandard::match60;
// The 25 m format that goes with MatchMode::match40; the numbers in the two names differ.
constexpr auto match30 = MatchMode25mStandard::match30;
// Also the format of finals and rankMe, so the format alone does not tell that a match is
// open-ended.
constexpr auto practice = MatchMode25mStandard::practice;

// The stage of every series 1..n, with the series range each one reports, read as a course.
struct Course
{
    EventType event;
    MatchMode25mStandard format;
    QList<StageType25m> stages; // series 1, 2, ...
};

TEST(Stage25m, EachFormatWalksItsStagesAndEveryStageEndsAtTheLastSeriesOfItsRange)
{
    using S = StageType25m;
    const Course courses[] = {
        {EventType::sportsPistol25m, match60,
         {S::precision240s, S::precision240s, S::precision240s, S::precision240s, S::precision240s, S::precision240s,
          S::rapid3s, S::rapid3s, S::rapid3s, S::rapid3s, S::rapid3s, S::rapid3s}},
        {EventType::centreFire25m, match30,
         {S::precision240s, S::precision240s, S::precision240s, S::rapid3s, S::rapid3s, S::rapid3s}},
        {EventType::standardPistol25m, match60,
         {S::precision150s, S::precision150s, S::precision150s, S::precision150s, S::timed20s, S::timed20s,
          S::timed20s, S::timed20s, S::rapid10s, S::rapid10s, S::rapid10s, S::rapid10s}},
        {EventType::standardPistol25m, match30,
         {S::precision150s, S::precision150s, S::timed20s, S::timed20s, S::rapid10s, S::rapid10s}},
        // Rapid fire: 8 s, 6 s and 4 s in pairs of series, once per course of 30 shots.
        {EventType::rapidFire25m, match60,
         {S::rapidFire8s, S::rapidFire8s, S::rapidFire6s, S::rapidFire6s, S::rapidFire4s, S::rapidFire4s,
          S::rapidFire8s, S::rapidFire8s, S::rapidFire6s, S::rapidFire6s, S::rapidFire4s, S::rapidFire4s}},
        {EventType::rapidFire25m, match30,
         {S::rapidFire8s, S::rapidFire8s, S::rapidFire6s, S::rapidFire6s, S::rapidFire4s, S::rapidFire4s}},
    };
    for (const Course &course : courses) {
        // The mode stays match60 even for the match30 courses, so the 6 or 12 series must come
        // from the format.
        const int total = totalSeriesFor25mMatch(course.event, course.format, MatchMode::match60);
        // Must stop the test on a mismatch, since the loop below indexes the stage list up to this
        // total.
        ASSERT_EQ(total, course.stages.size()) << std::to_string(int(course.event));
        for (int n = 1; n <= total; ++n) {
            // Sighting is passed as the current stage because no course contains it: a function
            // that merely kept the current stage would fail at once.
            const StageType25m stage = stageFor25mSeries(course.event, course.format, n, S::sighting);
            SCOPED_TRACE(std::to_string(int(course.event)) + " series " + std::to_string(n));
            EXPECT_EQ(stage, course.stages[n - 1]);
            // The series number is needed as well as the stage, since a 60-shot rapid fire match
            // shoots each stage twice: 8 s covers series 1 to 2 and again 7 to 8.
            const SeriesRange25m range = seriesRangeForStage(course.event, course.format, stage, n);
            EXPECT_LE(range.first, n);
            EXPECT_GE(range.last, n);
            // The stage ends exactly where the next series is shot at another stage, or the match ends.
            const bool stageEnds = n == total || course.stages[n] != stage;
            // The list counts from 0, so stages[n] is the stage of series n + 1. For the sport
            // pistol at n = 6 that is the first rapid series, so the range must end at 6; at n = 5
            // it must not.
            EXPECT_EQ(range.last == n, stageEnds);
            // Catches a range that reaches into a neighbouring stage, which the bounds checks
            // around n would let through.
            for (int i = range.first; i <= range.last; ++i)
                EXPECT_EQ(course.stages[i - 1], stage) << "series " << i << " in the range";
        }
    }
}

TEST(Stage25m, TheSeriesRangeTableByStage)
{
    struct Case {
        EventType event;
        std::optional<MatchMode25mStandard> format;
        StageType25m stage;
        SeriesRange25m range;
    };
    // A stage that is not part of the course gets the range of the first stage: sighting gives 1
    // to 6 for the sport pistol, and the 240 s stage gives 1 to 4 for the standard pistol.
    // Practice and a missing format give 1 to 999 whatever the stage.
    const Case cases[] = {
        {EventType::sportsPistol25m, match60, StageType25m::rapid3s, {7, 12}},
        {EventType::sportsPistol25m, match60, StageType25m::sighting, {1, 6}},
        {EventType::centreFire25m, match30, StageType25m::rapid3s, {4, 6}},
        {EventType::centreFire25m, match30, StageType25m::precision240s, {1, 3}},
        {EventType::standardPistol25m, match60, StageType25m::timed20s, {5, 8}},
        {EventType::standardPistol25m, match60, StageType25m::rapid10s, {9, 12}},
        {EventType::standardPistol25m, match60, StageType25m::precision240s, {1, 4}},
        {EventType::standardPistol25m, match30, StageType25m::timed20s, {3, 4}},
        {EventType::standardPistol25m, match30, StageType25m::rapid10s, {5, 6}},
        {EventType::standardPistol25m, match30, StageType25m::precision150s, {1, 2}},
        {EventType::sportsPistol25m, practice, StageType25m::rapid3s, {1, 999}},
        {EventType::rapidFire25m, std::nullopt, StageType25m::rapidFire4s, {1, 999}},
    };
    for (const Case &c : cases) {
        // Series 1 is passed throughout, yet later stages such as 7 to 12 are still found, so for
        // these events the stage decides the range.
        EXPECT_EQ(seriesRangeForStage(c.event, c.format, c.stage, 1), c.range)
            << std::to_string(int(c.event)) << " " << valueName(c.stage).toStdString();
    }
}

TEST(Stage25m, PracticeAndNoFormatKeepTheCurrentStageAndRunNineHundredNinetyNineSeries)
{
    for (const std::optional<MatchMode25mStandard> format : {std::optional(practice), std::optional<MatchMode25mStandard>()}) {
        // Series 9 is chosen because a 60-shot match would have moved on by then, to the 3 s stage
        // here and to the 10 s stage for the standard pistol. Without a course the stage passed in
        // has to come back unchanged.
        EXPECT_EQ(stageFor25mSeries(EventType::sportsPistol25m, format, 9, StageType25m::precision240s),
                  StageType25m::precision240s);
        EXPECT_EQ(stageFor25mSeries(EventType::standardPistol25m, format, 9, StageType25m::timed20s), StageType25m::timed20s);
        EXPECT_EQ(totalSeriesFor25mMatch(EventType::standardPistol25m, format, MatchMode::practice), 999);
    }
    // A final runs its own course in the practice format: 12 series in rapid fire, 6 (its preset's
    // 30 shots) in every other 25 m event, so that it ends.
    EXPECT_EQ(totalSeriesFor25mMatch(EventType::rapidFire25m, practice, MatchMode::finals), 12);
    for (const EventType event : {EventType::sportsPistol25m, EventType::standardPistol25m, EventType::centreFire25m})
        EXPECT_EQ(totalSeriesFor25mMatch(event, practice, MatchMode::finals), 6) << int(event);
}

TEST(Stage25m, FormatsFirstStagesAndOfferedStages)
{
    EXPECT_EQ(format25mForMode(MatchMode::practice), practice);
    EXPECT_EQ(format25mForMode(MatchMode::match60), match60);
    EXPECT_EQ(format25mForMode(MatchMode::match40), match30);
    EXPECT_EQ(format25mForMode(MatchMode::finals), practice);
    EXPECT_EQ(format25mForMode(MatchMode::rankMe), practice);

    struct Case {
        EventType event;
        MatchMode mode;
        StageType25m first;
    };
    // A final opens on the last stage of the event's course, such as 4 s in rapid fire, where a
    // match opens on the first, 8 s. txFinalsComp is not treated like finals here: it starts the
    // standard pistol at 150 s, not at 10 s.
    const Case cases[] = {
        {EventType::sportsPistol25m, MatchMode::finals, StageType25m::rapid3s},
        {EventType::centreFire25m, MatchMode::finals, StageType25m::rapid3s},
        {EventType::rapidFire25m, MatchMode::finals, StageType25m::rapidFire4s},
        {EventType::standardPistol25m, MatchMode::finals, StageType25m::rapid10s},
        {EventType::rapidFire25m, MatchMode::match60, StageType25m::rapidFire8s},
        {EventType::sportsPistol25m, MatchMode::practice, StageType25m::precision240s},
        {EventType::standardPistol25m, MatchMode::txFinalsComp, StageType25m::precision150s},
    };
    for (const Case &c : cases)
        EXPECT_EQ(initialStage25m(c.event, c.mode), c.first) << std::to_string(int(c.event));

    // The dialog's choice: practice (or no format), never a final (its format is practice all the
    // same) nor a match format.
    EXPECT_TRUE(startDialogOffersChoice25m(practice, MatchMode::practice));
    // A missing format offers the choice outside practice mode too, so the mode need not be
    // practice itself.
    EXPECT_TRUE(startDialogOffersChoice25m(std::nullopt, MatchMode::txSpread));
    EXPECT_FALSE(startDialogOffersChoice25m(practice, MatchMode::finals));
    EXPECT_FALSE(startDialogOffersChoice25m(std::nullopt, MatchMode::finals));
    EXPECT_FALSE(startDialogOffersChoice25m(match60, MatchMode::match60));

    // List equality compares order as well as content, so the stages must be offered in the order
    // in which they are shot.
    EXPECT_EQ(stagesOffered25m(EventType::rapidFire25m),
              (QList<StageType25m>{StageType25m::rapidFire8s, StageType25m::rapidFire6s, StageType25m::rapidFire4s}));
    EXPECT_EQ(stagesOffered25m(EventType::centreFire25m),
              (QList<StageType25m>{StageType25m::precision240s, StageType25m::rapid3s}));
    EXPECT_EQ(stagesOffered25m(EventType::standardPistol25m),
              (QList<StageType25m>{StageType25m::precision150s, StageType25m::timed20s, StageType25m::rapid10s}));
}

TEST(Stage25m, StageTableAndTextForms)
{
    EXPECT_EQ(StageType25mExtension::displayName(StageType25m::precision240s), "Precision (4 min)");
    EXPECT_EQ(StageType25mExtension::shortLabel(StageType25m::precision240s), "240s");
    EXPECT_EQ(StageType25mExtension::greenTimeSeconds(StageType25m::precision240s), 240);
    EXPECT_EQ(StageType25mExtension::colour(StageType25m::rapid3s), 0xEC4899u);
    // Sighting has a green time of its own, 300 s, although its short label carries no seconds as
    // that of the 240 s stage does.
    EXPECT_EQ(StageType25mExtension::greenTimeSeconds(StageType25m::sighting), 300);
    EXPECT_EQ(StageType25mExtension::shortLabel(StageType25m::sighting), "SIG");
    EXPECT_EQ(StageType25mExtension::displayName(StageType25m::rapidFire6s), "6 Seconds");
    // The text form is the type name, a dot and the value's name, so renaming an enum or one of
    // its values must not change this text unnoticed.
    EXPECT_EQ(textForm(StageType25m::rapid3s), "StageType25m.rapid3s");
    EXPECT_EQ(textForm(CompetitionPhase25m::seriesComplete), "CompetitionPhase25m.seriesComplete");
    EXPECT_EQ(textForm(MatchMode25mStandard::match30), "MatchMode25mStandard.match30");
    EXPECT_EQ(formatLabel(match30), "30-Shot Match");
    EXPECT_EQ(formatLabel(match60), "60-Shot Match");
    EXPECT_EQ(formatLabel(practice), "Practice");
}

TEST(Stage25m, TheSportPistolsRapidStageIsScoredOnTheRapidFireFace)
{
    EXPECT_EQ(faceForEvent(EventType::sportsPistol25m, StageType25m::rapid3s), ScoringFace::rapidFirePistol25m);
    EXPECT_EQ(faceForEvent(EventType::sportsPistol25m, StageType25m::precision240s), ScoringFace::standardPistol);
    // The same 3 s stage leaves centre fire on the standard face, so the face follows from event
    // and stage together and not from the stage alone.
    EXPECT_EQ(faceForEvent(EventType::centreFire25m, StageType25m::rapid3s), ScoringFace::standardPistol);
    // Rapid fire needs no stage to find its face, so an empty stage is valid input.
    EXPECT_EQ(faceForEvent(EventType::rapidFire25m, std::nullopt), ScoringFace::rapidFirePistol25m);
    EXPECT_EQ(faceForEvent(EventType::standardPistol25m, StageType25m::rapid10s), ScoringFace::standardPistol);
}

} // namespace
