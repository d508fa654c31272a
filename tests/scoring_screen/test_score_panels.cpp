// The score column's panels as state: every text they show, from the examples of their design,
// and the match-complete overlay's countdown and certificate hand-over on the virtual clock.

#include "scoring_screen/match_completion.h"

#include "match/match_flow.h"

#include "../match/match_test_support.h"

#include <QSignalSpy>

TEST(ScorePanelTexts, TheFinalScoreIsShownAgainstTheMaximumOfTheConfiguredShots)
{
    struct Case { bool decimal; double decimalTotal; double integerTotal; int shots; const char *text; };
    const Case cases[] = {
        {true, 612.4, 571, 60, "612.4/654.0"},
        {false, 612.4, 571, 60, "571/600"},
        {true, 250.15, 240, 24, "250.2/261.6"},
        {true, 0.0, 0, 35, "0.0/381.5"},
        {true, 401.0, 380, 40, "401.0/436.0"},
        {false, 401.0, 380, 40, "380/400"},
        // An integer total held as a real is rounded, never shown with decimals.
        {false, 0.0, 570.6, 60, "571/600"},
        {false, 0.0, 0.0, 0, "0/0"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(finalScoreText(c.decimal, c.decimalTotal, c.integerTotal, c.shots), QString::fromUtf8(c.text))
            << c.text;
}

TEST(ScorePanelTexts, TheContinueButtonCountsDownToItsPlainLabel)
{
    EXPECT_EQ(continueToCertificateText(15), QStringLiteral("Continue to Certificate (15)"));
    EXPECT_EQ(continueToCertificateText(1), QStringLiteral("Continue to Certificate (1)"));
    EXPECT_EQ(continueToCertificateText(0), QStringLiteral("Continue to Certificate"));
    EXPECT_EQ(continueToCertificateText(-1), QStringLiteral("Continue to Certificate"));
}

class MatchCompletionTest : public MatchFlowTest
{
protected:
    // A 40-shot match without sighting time, fired to its end with 9.5 each.
    MatchFlow &completeMatch(std::optional<Player> player = std::nullopt)
    {
        MatchConfig config = configFor(MatchMode::match40);
        config.includeSightingTime = false;
        config.player = std::move(player);
        MatchFlow &f = start(config);
        completion = std::make_unique<MatchCompletion>(f);
        for (int i = 0; i < 40; ++i)
            fire(hit(9.5));
        return f;
    }
    void TearDown() override
    {
        completion.reset();
        MatchFlowTest::TearDown();
    }
    std::unique_ptr<MatchCompletion> completion;
};

TEST_F(MatchCompletionTest, TheOverlayCountsDownOncePerSecondAndTheFlowsTimerOpensTheCertificateOnce)
{
    MatchFlow &f = completeMatch();
    ASSERT_TRUE(completion->overlayVisible());
    EXPECT_EQ(completion->shooterName(), QStringLiteral("Shooter"));
    EXPECT_EQ(completion->scoreText(), QStringLiteral("380.0/436.0"));
    EXPECT_EQ(completion->buttonText(), QStringLiteral("Continue to Certificate (15)"));

    QList<int> counts;
    QObject::connect(completion.get(), &MatchCompletion::countdownChanged, [&] { counts << completion->countdown(); });
    clock->advance(14 * 1000);
    EXPECT_EQ(counts, (QList<int>{14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1}));
    EXPECT_EQ(completion->buttonText(), QStringLiteral("Continue to Certificate (1)"));
    EXPECT_FALSE(completion->certificateOpen());

    clock->advance(1000);
    EXPECT_FALSE(completion->overlayVisible());
    ASSERT_TRUE(completion->certificateOpen());
    EXPECT_EQ(completion->certificatesOpened(), 1);
    EXPECT_EQ(completion->certificateScoreText(), QStringLiteral("380.0/436.0"));
    EXPECT_EQ(completion->certificateName(), QStringLiteral("Shooter"));
    EXPECT_EQ(completion->certificateModeLabel(), QStringLiteral("40 Shot Match"));

    clock->advance(60 * 1000);
    EXPECT_EQ(completion->certificatesOpened(), 1);
    completion->closeCertificate();
    EXPECT_FALSE(completion->certificateOpen());
    EXPECT_FALSE(completion->overlayVisible()) << "back from the certificate: the completed screen, no overlay";
    EXPECT_EQ(f.currentPhase(), MatchPhase::complete);
}

TEST_F(MatchCompletionTest, PressingTheButtonEarlyOpensTheCertificateOnceAndStopsTheCountdown)
{
    Player player(QStringLiteral("Ada Lovelace"), 31, false, false, QStringLiteral("1234"));
    player.id = QStringLiteral("p-1");
    MatchFlow &f = completeMatch(player);
    f.setShowDecimalScores(false);
    EXPECT_EQ(completion->scoreText(), QStringLiteral("360/400"));
    EXPECT_EQ(completion->shooterName(), QStringLiteral("Ada Lovelace"));

    clock->advance(4000);
    EXPECT_EQ(completion->countdown(), 11);
    QSignalSpy counts(completion.get(), &MatchCompletion::countdownChanged);
    completion->continueToCertificate();
    completion->continueToCertificate(); // a second press finds the overlay down
    ASSERT_TRUE(completion->certificateOpen());
    EXPECT_EQ(completion->certificatesOpened(), 1);
    EXPECT_EQ(completion->certificateScoreText(), QStringLiteral("360/400"));
    EXPECT_EQ(completion->certificateName(), QStringLiteral("Ada Lovelace"));
    EXPECT_EQ(completion->certificateAge(), 31);

    clock->advance(30 * 1000);
    EXPECT_EQ(completion->certificatesOpened(), 1) << "the automatic timer was cancelled";
    EXPECT_EQ(counts.count(), 0) << "the countdown stopped with the overlay";
}

TEST_F(MatchCompletionTest, WithoutAnAutomaticCertificateTheCountReachesItsPlainLabelAndTheOverlayStays)
{
    MatchConfig config = configFor(MatchMode::catchMe);
    MatchFlow &f = start(config);
    completion = std::make_unique<MatchCompletion>(f);
    f.showMatchComplete();
    ASSERT_TRUE(completion->overlayVisible());
    clock->advance(20 * 1000);
    EXPECT_EQ(completion->countdown(), 0);
    EXPECT_EQ(completion->buttonText(), QStringLiteral("Continue to Certificate"));
    EXPECT_TRUE(completion->overlayVisible());
    EXPECT_EQ(completion->certificatesOpened(), 0);
    completion->continueToCertificate();
    EXPECT_EQ(completion->certificatesOpened(), 1);
}
