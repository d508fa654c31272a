// The score column's panels and the overlays over the scoring screen, over a real screen state
// under Xvfb: each panel in the states its design lists. With TARVEX_SCREENSHOT_DIR set, each is
// photographed at 400x800, 1280x800 and 1920x1080.

#include "home_screen_view_fixture.h"

#include "scoring_screen/match_completion.h"

Q_IMPORT_QML_PLUGIN(Tarvex_UiPlugin)
Q_IMPORT_QML_PLUGIN(Tarvex_TargetPlugin)
Q_IMPORT_QML_PLUGIN(Tarvex_ScoringScreenPlugin)

class ScorePanelViewsTest : public HomeScreenViewsTest
{
protected:
    void fireShots(int count, double score)
    {
        for (int i = 0; i < count; ++i)
            runTask(state->matchFlow()->handleShot(hit(score)));
        waitUntil([this] { return !state->matchFlow()->saver().isSaving(); });
        smoke->settle(60);
    }
    QString text(const char *name) const
    {
        QQuickItem *found = item(name);
        return found ? found->property("text").toString() : QStringLiteral("<missing %1>").arg(QLatin1String(name));
    }
};

TEST_F(ScorePanelViewsTest, TheMatchCompleteOverlayShowsTheTotalCountsDownAndHandsOverToTheCertificateOnce)
{
    for (QSize size : kSizes) {
        SCOPED_TRACE(sizeName(size).toStdString());
        MatchConfig config = configFor(MatchMode::match60, EventType::airRifle10m);
        config.includeSightingTime = false;
        HomeScreenState &s = make(config);
        show(size, false);
        QQuickItem *overlay = item("matchCompleteOverlay");
        ASSERT_NE(overlay, nullptr);
        EXPECT_FALSE(overlay->isVisible());

        fireShots(60, 10.2);
        ASSERT_TRUE(overlay->isVisible());
        EXPECT_EQ(overlay->property("totalText").toString(), QStringLiteral("612.0/654.0"));
        EXPECT_EQ(text("matchCompleteScore"), QStringLiteral("612.0/654.0"));
        EXPECT_EQ(text("matchCompleteShooter"), QStringLiteral("Shooter"));
        EXPECT_EQ(text("continueToCertificateText"), QStringLiteral("Continue to Certificate (15)"));
        expectInside({"matchCompleteCard", "continueToCertificateButton"});
        clock->advance(3000);
        smoke->settle(30);
        EXPECT_EQ(text("continueToCertificateText"), QStringLiteral("Continue to Certificate (12)"));
        screenshot(QStringLiteral("match-complete-%1").arg(sizeName(size)));

        click(item("continueToCertificateButton"));
        EXPECT_FALSE(overlay->isVisible());
        ASSERT_TRUE(item("certificatePage")->isVisible());
        EXPECT_EQ(text("certificateScore"), QStringLiteral("612.0/654.0"));
        screenshot(QStringLiteral("certificate-%1").arg(sizeName(size)));
        clock->advance(MatchFlow::kCertificateDelayMs);
        EXPECT_EQ(s.matchComplete()->certificatesOpened(), 1);

        click(item("certificateBackButton"));
        EXPECT_FALSE(item("certificatePage")->isVisible());
        EXPECT_FALSE(overlay->isVisible());
        expectNoProblems();
    }
}
