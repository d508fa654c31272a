// Every stop of the main road as a new user meets it, at a phone's, a desktop's and a TV's size,
// through the application as main() starts it (its composition root, the real window under Xvfb,
// the fake target on the target's own address in the test network): the safety guidelines, the
// player list, the add-player dialog with its calendar and its event list, the PIN, the match
// selector, the scoring screen from the first sighting shot to the match-complete view and the
// certificate (in both themes), the exit question, and back to the selector. At each stop the
// window is audited as drawn: no controls or texts over each other, nothing over a page that
// covers the screen, no text cut where the layout gives it room, no tooltip left behind, every
// text legible on its background (WCAG AA), and no toolkit warning caught by the error boundary.
// TARVEX_SCREENSHOT_DIR keeps a picture of each stop.

#include "fake_shot_series.h"
#include "fake_target.h"
#include "quick_view_support.h"
#include "running_application.h"
#include "screen_audit.h"
#include "wait.h"

#include "scoring_screen/link_supervision.h"
#include "match/match_flow.h"
#include "scoring_screen/home_screen_state.h"
#include "scoring_screen/match_completion.h"
#include "ui/app_error_boundary.h"
#include "ui/theme_service.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

using namespace quick_view;

namespace {

// Where the layout cuts a text on purpose: the player chip beyond its share of the window; on a phone,
// the lines it drops to one (the cards, the list's rows, the bars' titles), each still read whole
// in the tip of the control that holds it.
bool cutByDesign(const QQuickItem *text)
{
    const QSize window = text->window()->size();
    if (std::min(window.width(), window.height()) < 600)
        return screen_audit::readableWholeInItsTip(text);
    for (const QQuickItem *up = text; up; up = up->parentItem())
        if (up->objectName() == QLatin1String("playerChip"))
            return true;
    return false;
}

// The calendar dims the days of other months and those that cannot be picked.
bool dayNotToPick(const QQuickItem *text)
{
    const QQuickItem *day = text->parentItem();
    return day && day->property("inMonth").isValid()
        && !(day->property("inMonth").toBool() && day->property("selectable").toBool());
}

class RoadScreensTest : public RunningApplicationTest, public ::testing::WithParamInterface<QSize>
{
protected:
    // The view named `name` once it shows, and the state it was given as `property`.
    QObject *stateOf(const QString &name, const char *property)
    {
        QQuickItem *view = nullptr;
        if (!waitUntil([&] { return (view = findShown(window, name)) != nullptr; }))
            return nullptr;
        return view->property(property).value<QObject *>();
    }

    // The navigator has stopped moving, no popup is in its transition, no tooltip is left over
    // from a control that has let it go (it fades out) and the target status box is not pulsing.
    bool still() const
    {
        for (QObject *o : window->findChildren<QObject *>())
            if ((o->inherits("QQuickStackView") && o->property("busy").toBool())
                || (o->inherits("QQuickPopup") && o->property("opened").toBool() != o->property("visible").toBool()))
                return false;
        if (!screen_audit::Scene(window).strayToolTips().isEmpty())
            return false;
        QQuickItem *box = findShown(window, QStringLiteral("targetStatusBox"));
        return !box || box->opacity() == 1.0;
    }

    // Every fold, fade and transition has ended, and none began while the scene came to rest (a
    // notice's own timer can close it at any moment: its fade is then waited for as well).
    void settle()
    {
        EXPECT_TRUE(waitUntil([&] { return still() && quick_view::atRest(window) && still(); }))
            << "the scene kept moving";
    }

    // What is wrong at this stop of the road; a picture of it when TARVEX_SCREENSHOT_DIR is set.
    // `mayElide` names the texts the layout cuts, `inactive` the ones it dims as not to be used
    // (exempt from the contrast rule, as WCAG has it).
    void audit(const QString &stop, const std::function<bool(const QQuickItem *)> &mayElide = cutByDesign,
               const std::function<bool(const QQuickItem *)> &inactive = {})
    {
        settle();
        // Read before the picture: no event runs between the settled check and this reading.
        const screen_audit::Scene scene(window);
        const QString name = stop + QLatin1Char('-') + sizeName(window->size());
        const QByteArray folder = qgetenv("TARVEX_SCREENSHOT_DIR");
        if (!folder.isEmpty())
            window->grabWindow().save(QString::fromLocal8Bit(folder) + QStringLiteral("/stop-") + name + QStringLiteral(".png"));
        const QStringList faults = scene.layoutFaults(mayElide) + scene.lowContrast(inactive);
        EXPECT_TRUE(faults.isEmpty()) << name.toStdString() << ":\n  " << faults.join(QStringLiteral("\n  ")).toStdString();
        const QString warning = boundary->lastWarning();
        EXPECT_TRUE(warning.isEmpty()) << name.toStdString() << ": " << warning.toStdString();
    }

};

} // namespace

TEST_P(RoadScreensTest, EveryStopIsLaidOutLegiblyAndRaisesNoWarning)
{
    FakeTarget target;
    ASSERT_TRUE(target.listen(QHostAddress(QString::fromLatin1(FakeTarget::kDefaultAddress)), FakeTarget::kDefaultPort))
        << "run inside scripts/netns-run.sh";
    target.answerIdentification(QByteArrayLiteral(R"("MODEL":1,"NAME":"Lane 1")"), QByteArrayLiteral("Lane 1"));
    ASSERT_TRUE(start(std::nullopt, GetParam()));

    // The safety guidelines, CONTINUE still locked; then accepted.
    QObject *safety = stateOf(QStringLiteral("safetyGuidelinesScreen"), "safety");
    ASSERT_NE(safety, nullptr);
    audit(QStringLiteral("safety"));
    QMetaObject::invokeMethod(safety, "onScroll", Q_ARG(double, 100.0), Q_ARG(double, 100.0));
    QMetaObject::invokeMethod(safety, "setAccepted", Q_ARG(bool, true));
    QMetaObject::invokeMethod(safety, "continuePressed");

    // The empty player list, the add-player dialog filled in, its calendar and its event list.
    QObject *list = stateOf(QStringLiteral("playerManagementScreen"), "list");
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(waitUntil([&] { return findShown(window, QStringLiteral("playerListEmpty")) != nullptr; }));
    audit(QStringLiteral("player-list"));
    ASSERT_TRUE(tabTo(window, QStringLiteral("addPlayerButton")));
    press(window, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return dialogOpen(window, QStringLiteral("addPlayerDialog")); }));
    auto *form = list->property("addPlayer").value<QObject *>();
    ASSERT_NE(form, nullptr);
    audit(QStringLiteral("add-player-empty"));
    ASSERT_TRUE(tabTo(window, QStringLiteral("dobField")));
    press(window, Qt::Key_Space);
    ASSERT_TRUE(waitUntil([&] { return dialogOpen(window, QStringLiteral("dobCalendar")); }));
    ASSERT_TRUE(waitUntil([&] { return focusIsIn(window, QStringLiteral("calendarGrid")); }));
    audit(QStringLiteral("dob-calendar"), cutByDesign, dayNotToPick);
    press(window, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return !dialogOpen(window, QStringLiteral("dobCalendar")); }));
    ASSERT_TRUE(waitUntil([&] { return focusIsIn(window, QStringLiteral("dobField")); }));
    const QList<std::pair<const char *, QString>> fields = {
        {"name", QStringLiteral("Anna Berg")}, {"pin", QStringLiteral("4827")}, {"mobile", QStringLiteral("+49 170 1234567")},
        {"email", QStringLiteral("anna@club.de")}, {"club", QStringLiteral("SV Nord")}, {"state", QStringLiteral("Hamburg")},
        {"country", QStringLiteral("Germany")}};
    for (const auto &[field, value] : fields)
        form->setProperty(field, value);
    form->setProperty("selectedEvent", int(EventType::airRifle10m));
    ASSERT_TRUE(tabTo(window, QStringLiteral("eventBox")));
    press(window, Qt::Key_Space);
    ASSERT_TRUE(waitUntil([&] {
        auto *box = findShown(window, QStringLiteral("eventBox"));
        return box && box->property("popup").value<QObject *>()->property("opened").toBool();
    }));
    audit(QStringLiteral("add-player-events"));
    press(window, Qt::Key_Escape);
    ASSERT_TRUE(dialogOpen(window, QStringLiteral("addPlayerDialog"))) << "Escape closes the list alone";
    ASSERT_TRUE(tabTo(window, QStringLiteral("addPlayerConfirmButton")));
    audit(QStringLiteral("add-player-filled"));
    press(window, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return !dialogOpen(window, QStringLiteral("addPlayerDialog")); }));

    // Chosen with the PIN.
    ASSERT_TRUE(waitUntil([&] { return findShown(window, QStringLiteral("playerCard_Anna Berg")) != nullptr; }));
    audit(QStringLiteral("player-list-one"));
    ASSERT_TRUE(tabTo(window, QStringLiteral("playerCard_Anna Berg")));
    press(window, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return dialogOpen(window, QStringLiteral("pinDialog")); }));
    audit(QStringLiteral("pin"));
    type(window, QStringLiteral("4827"));
    press(window, Qt::Key_Return);

    // The match selector, then the 60-shot match chosen.
    QObject *selector = stateOf(QStringLiteral("matchSelectorScreen"), "selector");
    ASSERT_NE(selector, nullptr);
    audit(QStringLiteral("selector"));
    QMetaObject::invokeMethod(selector, "handleMatchSelection", Q_ARG(int, int(MatchMode::match60)));
    audit(QStringLiteral("selector-chosen"));
    QMetaObject::invokeMethod(selector, "startNewMatch");

    // The scoring screen, connected by itself; sighting shots; the skip by the keyboard.
    auto *state = qobject_cast<HomeScreenState *>(stateOf(QStringLiteral("homeScreen"), "screen"));
    ASSERT_NE(state, nullptr);
    MatchFlow &flow = *state->matchFlow();
    ASSERT_TRUE(waitUntil([&] { return state->linkSupervision()->isConnected(); }));
    ASSERT_TRUE(target.waitForClient());
    audit(QStringLiteral("scoring-ready"));
    for (int i = 0; i < 3; ++i) {
        const QPointF p = FakeShotSeries::sightingShot(i);
        target.sendShot(p.x(), p.y());
        ASSERT_TRUE(waitUntil([&] { return !flow.book()->series().isEmpty() && int(flow.book()->series()[0].sightingShots.size()) == i + 1; }));
    }
    ASSERT_TRUE(tabTo(window, QStringLiteral("skipPhaseButton"), 120));
    audit(QStringLiteral("scoring-sighting"));
    press(window, Qt::Key_Space);
    ASSERT_TRUE(waitUntil([&] { return flow.clock()->currentPhase() == MatchPhase::match; }));

    // The match: after the first series, and once all six series are shot.
    for (int i = 0; i < 60; ++i) {
        const QPointF p = FakeShotSeries::matchShot(i);
        target.sendShot(p.x(), p.y());
        ASSERT_TRUE(waitUntil([&] { return flow.book()->matchShotsFired() == i + 1; })) << "match shot " << i;
        if (i == 9)
            audit(QStringLiteral("scoring-match"));
    }
    ASSERT_TRUE(waitUntil([&] { return findShown(window, QStringLiteral("matchCompleteOverlay")) != nullptr; }));
    audit(QStringLiteral("match-complete"));

    // In the other theme as well; the certificate, from which Escape goes back to the completed
    // match; that again in the first theme.
    ThemeService &theme = *root->services().theme;
    const bool dark = theme.isDarkMode();
    theme.pressToggleButton();
    ASSERT_TRUE(waitUntil([&] { return theme.isDarkMode() != dark; }));
    audit(QStringLiteral("match-complete-other-theme"));
    MatchCompletion *completion = state->matchComplete();
    completion->continueToCertificate();
    ASSERT_TRUE(waitUntil([&] { return completion->certificateOpen(); }));
    ASSERT_TRUE(waitUntil([&] { return focusIsIn(window, QStringLiteral("matchCertificateScreen")); }));
    audit(QStringLiteral("certificate"));
    press(window, Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return !completion->certificateOpen(); })) << "Escape goes back from the certificate";
    EXPECT_FALSE(dialogOpen(window, QStringLiteral("exitDialog"))) << "and does not ask to exit";
    audit(QStringLiteral("scoring-complete-other-theme"));
    theme.pressToggleButton();
    ASSERT_TRUE(waitUntil([&] { return theme.isDarkMode() == dark; }));
    audit(QStringLiteral("scoring-complete"));

    // The exit question, answered Cancel; then the mode change leads back to the selector.
    press(window, Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return dialogOpen(window, QStringLiteral("exitDialog")); }));
    audit(QStringLiteral("exit-question"));
    press(window, Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return !dialogOpen(window, QStringLiteral("exitDialog")); }));
    state->changeMode();
    ASSERT_NE(stateOf(QStringLiteral("matchSelectorScreen"), "selector"), nullptr);
    ASSERT_TRUE(waitUntil([&] { return allNamed(window, QStringLiteral("homeScreen")).isEmpty(); }));
    audit(QStringLiteral("selector-again"));
}

INSTANTIATE_TEST_SUITE_P(Sizes, RoadScreensTest, ::testing::Values(QSize(400, 800), QSize(1280, 800), QSize(1920, 1080)),
                         [](const ::testing::TestParamInfo<QSize> &info) {
                             return QStringLiteral("W%1xH%2").arg(info.param.width()).arg(info.param.height()).toStdString();
                         });
