// The programme seam: the moments a programme receives from the match flow, in their order and
// number, through a whole match and through a disposal mid-match; the shots it holds back.

#include "match_test_support.h"

#include "match/programme.h"

namespace {

// Writes down every moment it is given; holds target shots back while `holding` is set.
class RecordingProgramme final : public Programme
{
public:
    explicit RecordingProgramme(QStringList &moments) : m_moments(moments) {}

    bool holding = false;

    bool admitsShot(const ShotSource &source) const override
    {
        m_moments << QStringLiteral("admit");
        return !holding || source.isVirtualShot;
    }
    QCoro::Task<> matchShotFiled(Shot, bool isVirtualShot) override
    {
        m_moments << (isVirtualShot ? QStringLiteral("filed virtual") : QStringLiteral("filed"));
        co_return;
    }
    bool sightingEnded() override
    {
        m_moments << QStringLiteral("sighting ended");
        return false;
    }
    void seriesCompleted(int seriesIndex) override { m_moments << QStringLiteral("series %1").arg(seriesIndex + 1); }
    bool matchEnded() override
    {
        m_moments << QStringLiteral("match ended");
        return true;
    }
    QCoro::Task<> complete(ProgrammeCompletion how) override
    {
        m_moments << (how == ProgrammeCompletion::afterLastShot ? QStringLiteral("complete after last shot")
                      : how == ProgrammeCompletion::byFallback  ? QStringLiteral("complete by fallback")
                                                                : QStringLiteral("complete at match end"));
        co_return;
    }
    MatchCompleteView matchCompleteView() const override
    {
        m_moments << QStringLiteral("view");
        return {.overlay = true, .certificateTimer = false, .skippedLine = QStringLiteral("programme keeps the end")};
    }
    void dispose() override { m_moments << QStringLiteral("dispose"); }

private:
    QStringList &m_moments;
};

QStringList times(int count, const QStringList &moments)
{
    QStringList all;
    for (int i = 0; i < count; ++i)
        all << moments;
    return all;
}

} // namespace

class ProgrammeMomentsTest : public MatchFlowTest
{
protected:
    // Two series of ten after sighting, for a player (a player's match tells its programme).
    MatchFlow &startWithProgramme()
    {
        MatchConfig config = configFor(MatchMode::txSpread);
        config.player = Player(QStringLiteral("Ada"), 30, false, false, QString());
        config.totalShots = 20;
        config.includeSightingTime = true;
        MatchFlow &f = start(config);
        auto owned = std::make_unique<RecordingProgramme>(moments);
        programme = owned.get();
        f.setProgramme(std::move(owned));
        return f;
    }

    QStringList moments;
    RecordingProgramme *programme = nullptr;
};

TEST_F(ProgrammeMomentsTest, AWholeMatchGivesEachMomentInTheShotRoadsOrder)
{
    MatchFlow &f = startWithProgramme();
    ASSERT_EQ(f.clock()->currentPhase(), MatchPhase::sighting);
    fire(hit(8.0));
    fire(hit(9.0));
    f.skipPhase();
    for (int i = 0; i < 10; ++i)
        fire(hit(9.5));

    // While the programme holds shots, a target shot drops and a virtual one passes.
    programme->holding = true;
    fire(hit(10.0));
    fire(hit(10.0), {.isVirtualShot = true});
    programme->holding = false;
    for (int i = 0; i < 9; ++i)
        fire(hit(9.5));

    QStringList expected = times(2, {QStringLiteral("admit")});
    expected << QStringLiteral("sighting ended");
    expected << times(10, {QStringLiteral("admit"), QStringLiteral("filed")});
    expected.insert(expected.size() - 1, QStringLiteral("series 1")); // the series completes as the shot is filed
    expected << QStringLiteral("admit");                                    // the held target shot
    expected << QStringLiteral("admit") << QStringLiteral("filed virtual");
    expected << times(8, {QStringLiteral("admit"), QStringLiteral("filed")});
    // The twentieth shot fills the match: the match ends while it is filed, and the programme
    // completes once that shot's own moment has run.
    expected << QStringLiteral("admit") << QStringLiteral("series 2") << QStringLiteral("match ended")
             << QStringLiteral("view") << QStringLiteral("filed") << QStringLiteral("complete after last shot");
    EXPECT_EQ(moments, expected);
    EXPECT_EQ(f.book()->matchShotsFired(), 20);
    EXPECT_EQ(f.book()->series()[0].sightingShots.size(), 2);
    EXPECT_EQ(f.clock()->currentPhase(), MatchPhase::complete);
    EXPECT_FALSE(f.clock()->clockRunning());

    // The fallback finds the completion done; the view kept its overlay without the certificate.
    moments.clear();
    clock->advance(MatchEnd::kCompletionFallbackMs + MatchEnd::kCertificateDelayMs);
    EXPECT_TRUE(moments.isEmpty()) << moments.join(u',').toStdString();
    EXPECT_TRUE(f.end()->showMatchCompleteView());

    f.dispose();
    f.dispose();
    EXPECT_EQ(moments, QStringList{QStringLiteral("dispose")});
}

TEST_F(ProgrammeMomentsTest, AMatchEndedByTheClockCompletesByTheFallbackAndADisposalEndsTheMoments)
{
    MatchFlow &f = startWithProgramme();
    f.skipPhase();
    fire(hit(9.0));
    runTask(f.handleMatchComplete());
    EXPECT_EQ(moments.mid(moments.size() - 2), (QStringList{QStringLiteral("match ended"), QStringLiteral("view")}));
    clock->advance(MatchEnd::kCompletionFallbackMs);
    EXPECT_EQ(moments.last(), QStringLiteral("complete by fallback"));
    EXPECT_EQ(moments.count(QStringLiteral("complete by fallback")), 1);

    // Mid-match: the disposal is the last moment, and nothing reaches the programme after it.
    moments.clear();
    MatchFlow &g = startWithProgramme();
    g.skipPhase();
    fire(hit(9.0));
    g.dispose();
    fire(hit(9.0));
    clock->advance(MatchEnd::kCompletionFallbackMs);
    EXPECT_EQ(moments, (QStringList{QStringLiteral("sighting ended"), QStringLiteral("admit"), QStringLiteral("filed"),
                                    QStringLiteral("dispose")}));
}
