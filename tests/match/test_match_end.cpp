// The end of a match on its own: which completion a programme gets and when, the overlay and its
// certificate timer by the programme's view, the certificate's texts, a practice session's
// completion in the store, and a disposal that silences both timers.

#include "match_test_support.h"

#include "match/match_end.h"

namespace {

// Records the completions it receives; its end is shaped by the test.
class EndingProgramme final : public Programme
{
public:
    // Returned from matchEnded. True makes the match end hold the programme's completion back for
    // the last shot's hooks or the fallback; false completes it at once.
    bool waitsForLastShot = false;
    // Left at its defaults, this is the generic end with both the overlay and the certificate.
    MatchCompleteView view;
    QStringList completions;

    bool matchEnded() override { return waitsForLastShot; }
    // Contains no co_await; the co_return is what makes the function a coroutine. The reason is
    // noted as text, so a test can compare both the cause and the number of completions.
    QCoro::Task<> complete(ProgrammeCompletion how) override
    {
        completions << (how == ProgrammeCompletion::afterLastShot ? QStringLiteral("after last shot")
                        : how == ProgrammeCompletion::byFallback  ? QStringLiteral("by fallback")
                                                                  : QStringLiteral("at match end"));
        co_return;
    }
    MatchCompleteView matchCompleteView() const override { return view; }
};

MatchConfig playerConfig(int age = 30)
{
    MatchConfig config = configFor(MatchMode::match40);
    config.player = Player(QStringLiteral("Ada"), age, false, false, QString());
    // The id, not the name, is what the completion tests find in the store's record, as in "s1 p1
    // 381.4".
    config.player->id = QStringLiteral("p1");
    // Basis of the highest possible score on the certificate: 40 shots give 400 in whole rings or
    // 436.0 in decimals.
    config.totalShots = 40;
    return config;
}

} // namespace

class MatchEndTest : public TempHomeTest
{
protected:
    void SetUp() override
    {
        TempHomeTest::SetUp();
        AppLogger::initialize();
    }

    MatchEnd &make(MatchConfig config)
    {
        // The score is passed as a function that reads the fixture's member when called, so a test
        // can change it after the match end was built. Assigning here also destroys the previous
        // round's object.
        end = std::make_unique<MatchEnd>(std::move(config), store, nullptr, [this] { return score; });
        // Needed for each new object, as the programme is not part of the constructor call.
        end->setProgramme(&programme);
        QObject::connect(end.get(), &MatchEnd::certificateRequested,
                         [this](const CertificateRequest &request) { certificates << request; });
        return *end;
    }

    ScopedVirtualClock clock;
    FakeMatchStore store;
    EndingProgramme programme;
    // Holds the whole-ring total, the decimal total, which of the two is shown, and the start of
    // the match.
    MatchEnd::FinalScore score{372, 381.4, true, QDateTime(QDate(2026, 3, 1), QTime(9, 30))};
    QList<CertificateRequest> certificates;
    // Declared last so that it is destroyed first, while the store, the programme and the score it
    // works with are still alive.
    std::unique_ptr<MatchEnd> end;
};

TEST_F(MatchEndTest, TheProgrammeCompletesOnceAtTheMomentItsEndAsksFor)
{
    struct Case
    {
        const char *name;
        bool waits;
        bool lastShotCounted; // the hooks of the shot that ended the match ran before the fallback
        QStringList beforeFallback;
        QStringList afterFallback;
    };
    // Covers the three ways to a completion: immediately, through the fallback timer, and through
    // the last shot, where the fallback must add nothing.
    const Case cases[] = {
        {"at once", false, false, {QStringLiteral("at match end")}, {QStringLiteral("at match end")}},
        {"no shot ended it", true, false, {}, {QStringLiteral("by fallback")}},
        {"the last shot's hooks", true, true, {QStringLiteral("after last shot")}, {QStringLiteral("after last shot")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh object clears the completions noted in the previous round as well as its
        // settings.
        programme = EndingProgramme{};
        programme.waitsForLastShot = c.waits;
        MatchEnd &e = make(playerConfig());
        runTask(e.complete(QStringLiteral("s1"), 381.4));
        EXPECT_TRUE(e.showMatchCompleteView());
        // The store's record is waited for in real time, since running the task does not move the
        // virtual clock and the fallback must stay untouched.
        ASSERT_TRUE(waitUntil([&] { return store.completed.size() == 1; }));
        // Taking the record out empties the list, so the next round's wait for one entry cannot be
        // met by this one.
        EXPECT_EQ(store.completed.takeFirst(), QStringLiteral("s1 p1 381.4"));
        if (c.lastShotCounted) {
            // Plays the part of the last shot's hooks: whoever takes the pending completion has to
            // carry it out. Once taken, the flag is gone, and the fallback finds nothing left to
            // do.
            ASSERT_TRUE(e.takePendingCompletion());
            runTask(e.completeProgramme(ProgrammeCompletion::afterLastShot));
            EXPECT_FALSE(e.takePendingCompletion()) << "the pending completion is taken only once";
        }
        // Stops one millisecond short and then adds it, which pins the fallback to its exact
        // delay.
        clock->advance(MatchEnd::kCompletionFallbackMs - 1);
        EXPECT_EQ(programme.completions, c.beforeFallback);
        clock->advance(1);
        EXPECT_EQ(programme.completions, c.afterFallback);
    }
}

TEST_F(MatchEndTest, TheProgrammesViewDecidesTheOverlayAndItsCertificate)
{
    struct Case
    {
        const char *name;
        MatchCompleteView view;
        bool overlayStays;
        bool certificate;
    };
    // The last row asks for a certificate timer but no overlay and gets no certificate: the timer
    // depends on the overlay being shown.
    const Case cases[] = {
        {"the generic end", {}, true, true},
        {"no certificate", {.overlay = true, .certificateTimer = false}, true, false},
        {"the programme's own result", {.overlay = false, .certificateTimer = true}, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        certificates.clear();
        programme.view = c.view;
        MatchEnd &e = make(playerConfig());
        e.showMatchComplete();
        // Checked before time moves, because the certificate later closes the overlay.
        EXPECT_EQ(e.showMatchCompleteView(), c.overlayStays);
        clock->advance(MatchEnd::kCertificateDelayMs - 1);
        EXPECT_TRUE(certificates.isEmpty());
        // The certificate is due at exactly its delay; a view without one must still have produced
        // nothing by then.
        clock->advance(1);
        EXPECT_EQ(certificates.size(), c.certificate ? 1 : 0);
        EXPECT_FALSE(e.showMatchCompleteView() && c.certificate) << "the certificate takes the overlay's place";
    }
}

TEST_F(MatchEndTest, TheCertificateReadsTheScoreWhenItOpens)
{
    struct Case
    {
        const char *name;
        std::optional<int> age; // none: no player
        bool decimal;
        const char *shooter;
        int shownAge;
        const char *scoreText;
    };
    // An age of 0 counts as not given and shows as 25, as does a missing player, who is also named
    // "Shooter". The decimal maximum is 40 × 10.9 = 436.0, the whole-ring one 40 × 10 = 400.
    const Case cases[] = {
        {"a player in decimals", 31, true, "Ada", 31, "381.4/436.0"},
        {"a player without an age", 0, false, "Ada", 25, "372/400"},
        {"practice without a player", std::nullopt, false, "Shooter", 25, "372/400"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A missing age stands for a missing player, so the 0 used here is a placeholder that goes
        // away with the player on the next lines.
        MatchConfig config = playerConfig(c.age.value_or(0));
        if (!c.age)
            config.player.reset();
        MatchEnd &e = make(config);
        // Decimal while the overlay opens, then switched. The two whole-ring rows would show 381.4
        // if the score were read too early.
        score.decimal = true;
        e.showMatchComplete();
        score.decimal = c.decimal; // changed after the overlay: the certificate reads it at the end
        certificates.clear();
        clock->advance(MatchEnd::kCertificateDelayMs);
        ASSERT_EQ(certificates.size(), 1);
        const CertificateRequest &r = certificates.first();
        EXPECT_EQ(r.shooterName, QString::fromUtf8(c.shooter));
        EXPECT_EQ(r.age, c.shownAge);
        EXPECT_EQ(r.scoreText, QString::fromUtf8(c.scoreText));
        EXPECT_EQ(r.modeLabel, QStringLiteral("40 Shot Match"));
        EXPECT_EQ(r.matchStartTime, score.matchStartTime);
    }
}

TEST_F(MatchEndTest, PracticeCompletesInTheStoreUnderItsOwnNameAndShowsTheOverlayEvenWhenTheStoreFails)
{
    for (const bool fails : {false, true}) {
        SCOPED_TRACE(fails ? "the store fails" : "the store completes");
        store.completed.clear();
        store.failCompletion = fails;
        MatchEnd &e = make(configFor(MatchMode::practice));
        runTask(e.complete(QStringLiteral("s1"), 95.5));
        // A practice session is stored under the word "practice" where a match has the player's
        // id. When the store fails no record remains, but the overlay is still shown.
        EXPECT_EQ(store.completed, fails ? QStringList{} : QStringList{QStringLiteral("s1 practice 95.5")});
        EXPECT_TRUE(e.showMatchCompleteView());
        EXPECT_TRUE(programme.completions.isEmpty()) << "practice has no programme to complete";
    }
}

TEST_F(MatchEndTest, DisposalSilencesTheFallbackAndTheCertificate)
{
    // Makes complete leave the programme pending, so that the fallback timer is running alongside
    // the certificate's when disposal comes.
    programme.waitsForLastShot = true;
    MatchEnd &e = make(playerConfig());
    runTask(e.complete(QStringLiteral("s1"), 381.4));
    e.dispose();
    // The sum of both delays lies past each of them, whichever is longer, so a timer still alive
    // would have fired.
    clock->advance(MatchEnd::kCertificateDelayMs + MatchEnd::kCompletionFallbackMs);
    EXPECT_TRUE(programme.completions.isEmpty());
    EXPECT_TRUE(certificates.isEmpty());
}
