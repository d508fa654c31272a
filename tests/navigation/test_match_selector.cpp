// The match selector's state over a directory in memory, and the card texts of every event and mode.

#include "fake_player_directory.h"
#include "test_environment.h"
#include "wait.h"

#include "data/match_config.h"
#include "navigation/match_mode_cards.h"
#include "navigation/match_selector_state.h"
#include "review/review_states.h"
#include "review/session_archive.h"
#include "review/session_resume_state.h"
#include "scoring_screen/scoring_screen_launch.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

using MatchModeCards::getMatchModeConfig;
using Icon = MatchModeIcon;

// Checks the selector in two layers: first the MatchModeCards functions, which turn an event and a
// mode into card texts and decide which modes are on offer, then MatchSelectorState, which shows
// such cards for one player. A selector built with a player is usable at once; one built without
// reads the directory and may get its player later, so those tests wait. A tap sets or clears the
// one selected mode, and starting a match or listing sessions needs both a mode and a player.
// Requests leave as signals caught by QSignalSpy; a launch travels in a QVariant that
// ScoringScreenLaunch::fromVariant() unpacks.
Player playerOf(const QString &id, EventType event, const QDateTime &lastActive = {})
{
    Player player(QStringLiteral("Shooter ") + id, 30, true, true, QStringLiteral("4827"));
    player.id = id;
    player.eventType = event;
    player.lastActive = lastActive;
    return player;
}

// One expected card. An empty event stands for no player; the texts are UTF-8 literals, converted
// when they are compared.
struct CardCase
{
    std::optional<EventType> event;
    MatchMode mode;
    const char *title;
    const char *subtitle;
    Icon icon;
};

} // namespace

TEST(MatchModeCardsTest, EveryEventAndModeReadsAsItsTableSays)
{
    // Takes an optional, unlike the two builders below, because without a player the cards read as
    // they do for the ten metre events.
    const auto ten = [](std::optional<EventType> e) {
        return QList<CardCase>{
            {e, MatchMode::practice, "Practice Mode", "Unlimited Shots\nNo Time Limit", Icon::target},
            {e, MatchMode::match40, "40 Shot Match", "Standard Match\n50 Minutes", Icon::medal},
            {e, MatchMode::match60, "60 Shot Match", "ISSF Competition\n1h 15min", Icon::trophy},
            {e, MatchMode::finals, "Finals Mode", "ISSF Finals Format\n2 x 5 shots + 2-shot series", Icon::stars},
            {e, MatchMode::txAcademy, "Tarvex Academy",
             "Performance Development Hub\nZA Rezoruvevi \u2022 TX Spread \u2022 Rediz Id", Icon::school}};
    };
    // match40 and match60 stand for the half and the full match, not for a fixed number of shots:
    // in this group match40 is titled "30 Shot Match". The four texts passed in are what differs
    // between these events.
    const auto twentyFive = [](EventType e, const char *practice, const char *half, const char *full, const char *finals) {
        return QList<CardCase>{
            {e, MatchMode::practice, "Practice Mode", practice, Icon::target},
            {e, MatchMode::match40, "30 Shot Match", half, Icon::medal},
            {e, MatchMode::match60, "60 Shot Match", full, Icon::trophy},
            {e, MatchMode::finals, "Finals Mode", finals, Icon::stars},
            {e, MatchMode::txAcademy, "Tarvex Academy", "Performance Development\nTraining Programs", Icon::school}};
    };
    // There is no finals row here, as prone rifle and free pistol have no finals; the one for
    // rifle3P50m is added by hand below. The title of the half match differs from event to event,
    // so it is a parameter too.
    const auto fifty = [](EventType e, const char *halfTitle, const char *half, const char *full) {
        return QList<CardCase>{
            {e, MatchMode::practice, "Practice Mode", "Unlimited Shots\nNo Time Limit", Icon::target},
            {e, MatchMode::match40, halfTitle, half, Icon::medal},
            {e, MatchMode::match60, "60 Shot Match", full, Icon::trophy},
            {e, MatchMode::txAcademy, "Tarvex Academy", "Performance Development\n10m Events Only", Icon::school}};
    };

    QList<CardCase> cases;
    // Three ten metre groups of 5 rows, four 25 m groups of 5, three 50 m groups of 4 and the
    // single finals row give 15 + 20 + 12 + 1 = 48 cases.
    cases << ten(std::nullopt) << ten(EventType::airPistol10m) << ten(EventType::airRifle10m)
          << twentyFive(EventType::sportsPistol25m, "5 Shots per Series\nSelect Precision/Rapid",
                        "Sports Pistol Half\n15 Precision + 15 Rapid", "Sports Pistol Full\n30 Precision + 30 Rapid",
                        "Sports Pistol Finals\nRapid Fire Only (3s)")
          << twentyFive(EventType::standardPistol25m, "5 Shots per Series\nSelect 150s/20s/10s",
                        "Standard Pistol Half\n10+10+10 All Stages", "Standard Pistol Full\n20+20+20 All Stages",
                        "25m Finals\nEvent-Specific Format")
          << twentyFive(EventType::centreFire25m, "5 Shots per Series\nSelect Precision/Rapid",
                        "Centre Fire Half\n15 Precision + 15 Rapid", "Centre Fire Full\n30 Precision + 30 Rapid",
                        "Centre Fire Finals\nRapid Fire Only (3s)")
          << twentyFive(EventType::rapidFire25m, "5 Shots per Series\nSelect 8s/6s/4s", "Rapid Fire Half\n1 Round - 8s/6s/4s",
                        "Rapid Fire Full\n2 Rounds - 8s/6s/4s", "Rapid Fire Finals\n4s Stage")
          << fifty(EventType::rifleProne50m, "40 Shot Match", "Rifle Prone\n15min Sight + 35min Match",
                   "Rifle Prone\n15min Sight + 50min Match")
          << fifty(EventType::rifle3P50m, "Half Match", "3P Half (3\u00d710)\n15min Sight + 45min Match",
                   "3P Match (3\u00d720)\n15min Sight + 90min Match")
          << CardCase{EventType::rifle3P50m, MatchMode::finals, "Finals Mode", "3P Finals (35 Shots)\n10K + 10P + 10S + Elim",
                      Icon::stars}
          << fifty(EventType::freePistol50m, "30 Shot Match", "Free Pistol Half\n30 Shots - 45min",
                   "Free Pistol\n1h 30min (ISSF EST)");

    for (const CardCase &c : cases) {
        // Names the failing row, since all rows run through the same expectations.
        SCOPED_TRACE((c.event ? valueName(*c.event) : QStringLiteral("no player")).toStdString() + " " +
                     valueName(c.mode).toStdString());
        const MatchModeConfig config = getMatchModeConfig(c.mode, c.event);
        // fromUtf8() turns the bullet and the multiplication sign, several bytes each in the
        // literals, back into one character.
        EXPECT_EQ(config.title, QString::fromUtf8(c.title));
        EXPECT_EQ(config.subtitle, QString::fromUtf8(c.subtitle));
        // One line break means two lines on the card. It is checked apart from the table, so a new
        // row with a third line fails even if the code agrees with it.
        EXPECT_EQ(config.subtitle.count(QLatin1Char('\n')), 1);
        EXPECT_EQ(config.icon, c.icon);
    }
    // Every other mode takes its group's academy texts.
    for (MatchMode other : {MatchMode::catchMe, MatchMode::txSpread, MatchMode::rankMe}) {
        // Compared for a 25 m event and for no player, because the academy subtitle differs
        // between the groups and these modes have to take the one of their own group.
        EXPECT_EQ(getMatchModeConfig(other, EventType::rapidFire25m), getMatchModeConfig(MatchMode::txAcademy, EventType::rapidFire25m));
        EXPECT_EQ(getMatchModeConfig(other, std::nullopt), getMatchModeConfig(MatchMode::txAcademy, std::nullopt));
    }
}

TEST(MatchModeCardsTest, TheModesOnOfferAndTheAcademyFollowTheEvent)
{
    using M = MatchMode;
    const QList<M> withFinals{M::practice, M::match40, M::match60, M::finals, M::txAcademy};
    const QList<M> withoutFinals{M::practice, M::match40, M::match60, M::txAcademy};
    for (EventType event : allEventTypes()) {
        SCOPED_TRACE(valueName(event).toStdString());
        // The same two events that have no finals row in the card table above.
        const bool noFinals = event == EventType::rifleProne50m || event == EventType::freePistol50m;
        // Comparing whole lists also fixes the order in which the modes are offered.
        EXPECT_EQ(MatchModeCards::availableMatchModes(event), noFinals ? withoutFinals : withFinals);
        const bool tenMetre = event == EventType::airPistol10m || event == EventType::airRifle10m;
        EXPECT_EQ(MatchModeCards::isTXAcademyAvailable(playerOf(QStringLiteral("p"), event)), tenMetre);
    }
    // No player means no academy, although the card texts for no player are the ten metre ones.
    EXPECT_FALSE(MatchModeCards::isTXAcademyAvailable(std::nullopt));
    for (MatchMode mode : allMatchModes()) {
        // Defined by exclusion: a mode added to allMatchModes() is expected to be an academy mode
        // unless it joins these four.
        const bool academy = mode != M::practice && mode != M::match40 && mode != M::match60 && mode != M::finals;
        EXPECT_EQ(MatchModeCards::isAcademyMode(mode), academy) << valueName(mode).toStdString();
    }
}

namespace {

class MatchSelectorStateTest : public TempHomeTest
{
protected:
    // Names only the directory among the services, so the session list test builds a selector of
    // its own with reviews. Given std::nullopt, the selector reads the directory, whose players or
    // error therefore have to be set before the call.
    std::unique_ptr<MatchSelectorState> make(std::optional<Player> player)
    {
        return std::make_unique<MatchSelectorState>(MatchSelectorState::Services{.directory = &directory}, std::move(player));
    }
    // Reads the modes through the model's role, as a view does, and keeps them as plain numbers in
    // row order.
    static QList<int> cardModes(const MatchSelectorState &selector)
    {
        QList<int> modes;
        for (int row = 0; row < selector.cards()->rowCount(); ++row)
            modes << selector.cards()->data(selector.cards()->index(row), MatchModeCardModel::ModeRole).toInt();
        return modes;
    }
    // Finds the row by mode, so callers need not know the card order. For a mode that is not on
    // offer, such as finals with rifleProne50m, indexOf() gives -1 and there is no valid index to
    // read, so ask only for modes the event has.
    static QVariant card(const MatchSelectorState &selector, MatchMode mode, int role)
    {
        const int row = int(selector.cards()->modes().indexOf(mode));
        return selector.cards()->data(selector.cards()->index(row), role);
    }

    // Belongs to the fixture and so outlives the selectors made in a test body, which are given
    // its address.
    FakePlayerDirectory directory;
};

} // namespace

TEST_F(MatchSelectorStateTest, ACardTapSelectsASecondTapClearsAndStartOpensTheScoringScreenWithTheModesPreset)
{
    Player anna = playerOf(QStringLiteral("a"), EventType::airRifle10m);
    anna.name = QStringLiteral("Anna Berg");
    // Set as well because playerOf() fills eventType alone.
    anna.activeEventType = EventType::airRifle10m;
    auto selector = make(anna);
    EXPECT_TRUE(selector->hasPlayer()) << "shown at once";
    EXPECT_EQ(selector->playerName(), QStringLiteral("Anna Berg"));
    EXPECT_EQ(selector->playerLine(), anna.categoryDisplay() + QStringLiteral(" \u2022 ") + anna.eventDisplay());
    // The display order is not the order of the enum values: match40 has the value 2 and match60
    // the value 1, so 40 shots before 60 reads 0, 2, 1, 3, 4.
    EXPECT_EQ(cardModes(*selector), (QList<int>{0, 2, 1, 3, 4})) << "practice, 40, 60, finals, academy";
    QSignalSpy launches(selector.get(), &MatchSelectorState::scoringScreenRequested);

    selector->startNewMatch();
    EXPECT_EQ(launches.count(), 0) << "nothing without a selected mode";
    EXPECT_FALSE(selector->hasSelection());

    selector->handleMatchSelection(int(MatchMode::match40));
    EXPECT_TRUE(card(*selector, MatchMode::match40, MatchModeCardModel::SelectedRole).toBool());
    selector->handleMatchSelection(int(MatchMode::match60));
    EXPECT_FALSE(card(*selector, MatchMode::match40, MatchModeCardModel::SelectedRole).toBool()) << "the selection moves";
    EXPECT_TRUE(card(*selector, MatchMode::match60, MatchModeCardModel::SelectedRole).toBool());
    // Loading sessions is offered while an ordinary mode is selected and goes away again with the
    // selection.
    EXPECT_TRUE(selector->showLoadSessions());
    selector->handleMatchSelection(int(MatchMode::match60));
    EXPECT_FALSE(selector->hasSelection()) << "a second tap clears it";
    EXPECT_FALSE(selector->showLoadSessions());

    // The second tap has emptied the selection, so the mode must be chosen again before the start.
    selector->handleMatchSelection(int(MatchMode::match60));
    selector->startNewMatch();
    ASSERT_EQ(launches.count(), 1);
    // The signal carries the launch as its one QVariant. fromVariant() gives an optional, so
    // has_value() is asserted before it is dereferenced.
    const std::optional<ScoringScreenLaunch> launch = ScoringScreenLaunch::fromVariant(launches.at(0).at(0));
    ASSERT_TRUE(launch.has_value());
    // A new match brings no session; a resumed one, in the last test, does.
    EXPECT_FALSE(launch->session.has_value());
    // The expected number of shots comes from the preset function itself, so the test holds
    // whatever number the preset sets.
    const MatchConfig expected = MatchConfig::fromMode(MatchMode::match60, anna);
    EXPECT_EQ(launch->config.mode, MatchMode::match60);
    EXPECT_EQ(launch->config.totalShots, expected.totalShots);
    EXPECT_EQ(launch->config.eventType, EventType::airRifle10m);
    ASSERT_TRUE(launch->config.player.has_value());
    EXPECT_EQ(launch->config.player->id, QStringLiteral("a"));

    // The academy: only "Start Match", which opens the hub.
    QSignalSpy academy(selector.get(), &MatchSelectorState::academyRequested);
    selector->handleMatchSelection(int(MatchMode::txAcademy));
    EXPECT_TRUE(selector->hasSelection());
    EXPECT_FALSE(selector->showLoadSessions());
    selector->startNewMatch();
    // The academy leaves by a signal of its own; the launch count is still the 1 from the 60-shot
    // match.
    EXPECT_EQ(academy.count(), 1);
    EXPECT_EQ(launches.count(), 1);

    // The chip with a player opens the options; a back request leads to the player list.
    QSignalSpy options(selector.get(), &MatchSelectorState::playerOptionsRequested);
    QSignalSpy list(selector.get(), &MatchSelectorState::playerListRequested);
    QSignalSpy profile(selector.get(), &MatchSelectorState::profileRequested);
    // With a player the chip must not ask for the player list: the one list request counted below
    // belongs to goBack().
    selector->tapPlayerChip();
    selector->showPlayerProfile();
    selector->goBack();
    EXPECT_EQ(options.count(), 1);
    EXPECT_EQ(list.count(), 1);
    ASSERT_EQ(profile.count(), 1);
    EXPECT_EQ(profile.at(0).at(0).toString(), QStringLiteral("a"));
}

TEST_F(MatchSelectorStateTest, AnAcademyCardOutsideTheTenMetreEventsIsComingSoonAndInert)
{
    // One 25 m and two 50 m events speak for the groups outside ten metres.
    for (EventType event : {EventType::standardPistol25m, EventType::rifleProne50m, EventType::freePistol50m}) {
        SCOPED_TRACE(valueName(event).toStdString());
        auto selector = make(playerOf(QStringLiteral("p"), event));
        // The card stays in the list and is marked unavailable instead of being left out.
        EXPECT_TRUE(card(*selector, MatchMode::txAcademy, MatchModeCardModel::UnavailableRole).toBool());
        EXPECT_TRUE(card(*selector, MatchMode::txAcademy, MatchModeCardModel::AcademyRole).toBool()) << "the PRO badge";
        QSignalSpy academy(selector.get(), &MatchSelectorState::academyRequested);
        // The tap is refused, so nothing is selected and the start that follows has no mode to
        // open.
        selector->handleMatchSelection(int(MatchMode::txAcademy));
        EXPECT_FALSE(selector->hasSelection());
        selector->startNewMatch();
        EXPECT_EQ(academy.count(), 0);
        // Of these three events only standard pistol has finals, so the comparison yields the
        // expected answer for each.
        EXPECT_EQ(selector->cards()->modes().contains(MatchMode::finals), event == EventType::standardPistol25m);
    }
    // The opposite case: at ten metres the academy card is available, and an ordinary mode does
    // not count as academy.
    auto selector = make(playerOf(QStringLiteral("p"), EventType::airPistol10m));
    EXPECT_FALSE(card(*selector, MatchMode::txAcademy, MatchModeCardModel::UnavailableRole).toBool());
    EXPECT_FALSE(card(*selector, MatchMode::practice, MatchModeCardModel::AcademyRole).toBool());
}

TEST_F(MatchSelectorStateTest, WithoutAPlayerItShowsTheMostRecentlyActiveOrThePrompt)
{
    const QDateTime base(QDate(2026, 6, 1), QTime(9, 0));
    // "old" was active on 1 June, "new" on 4 June and "mid" on 2 June. The latest sits in the
    // middle of the list, so taking simply the first or the last player would fail.
    directory.players = {playerOf(QStringLiteral("old"), EventType::airPistol10m, base),
                         playerOf(QStringLiteral("new"), EventType::rapidFire25m, base.addDays(3)),
                         playerOf(QStringLiteral("mid"), EventType::airRifle10m, base.addDays(1))};
    auto selector = make(std::nullopt);
    // The read is asynchronous, so the player may not be there yet when make() returns.
    ASSERT_TRUE(waitUntil([&] { return selector->hasPlayer(); }));
    EXPECT_EQ(selector->currentPlayer()->id, QStringLiteral("new"));
    // The cards have to follow the loaded player's event; the finals card for no player would
    // begin with "ISSF Finals Format".
    EXPECT_EQ(card(*selector, MatchMode::finals, MatchModeCardModel::SubtitleRole).toString(),
              QStringLiteral("Rapid Fire Finals\n4s Stage"));

    // No players: the prompt; the chip leads to the player list, analysis and start do nothing.
    directory.players.clear();
    // A new selector is needed, as the first one already has its player from the earlier list.
    auto empty = make(std::nullopt);
    // hasPlayer() is expected to stay false, so there is no change to wait for. Running the
    // pending events gives the read its chance to act before the check.
    QCoreApplication::processEvents();
    EXPECT_FALSE(empty->hasPlayer());
    EXPECT_EQ(empty->playerName(), QStringLiteral("Select Player"));
    QSignalSpy list(empty.get(), &MatchSelectorState::playerListRequested);
    QSignalSpy analysis(empty.get(), &MatchSelectorState::analysisRequested);
    QSignalSpy sessions(empty.get(), &MatchSelectorState::sessionListRequested);
    QSignalSpy launches(empty.get(), &MatchSelectorState::scoringScreenRequested);
    empty->tapPlayerChip();
    empty->openAnalysis();
    // A mode is tapped before start and session list are asked for, so the missing player alone
    // has to hold both back.
    empty->handleMatchSelection(int(MatchMode::practice));
    empty->startNewMatch();
    empty->openSessionList();
    EXPECT_EQ(list.count(), 1);
    EXPECT_EQ(analysis.count(), 0);
    EXPECT_EQ(sessions.count(), 0);
    EXPECT_EQ(launches.count(), 0);
    // Without a player there is nothing to analyse and the result is null, which callers have to
    // expect.
    EXPECT_EQ(empty->createAnalysisState(nullptr), nullptr);

    // A failed read: the notice, and no player.
    directory.listError = QStringLiteral("database is locked");
    auto failed = make(std::nullopt);
    // Connected after construction, so this relies on the notice coming later: one sent from
    // inside the constructor would be missed and the wait below would fail.
    QSignalSpy notices(failed.get(), &MatchSelectorState::notice);
    ASSERT_TRUE(waitUntil([&] { return notices.count() == 1; }));
    // The player list is still empty here, so the notice is what tells a failed read from an empty
    // directory.
    EXPECT_EQ(notices.at(0).at(0).toString(), QStringLiteral("Error loading last active player: database is locked"));
    EXPECT_TRUE(notices.at(0).at(1).toBool());
    EXPECT_FALSE(failed->hasPlayer());
}

namespace {

// The stored sessions of one player: an unfinished 60-shot match.
class OneSessionArchive final : public SessionArchive
{
public:
    // The arguments come by value because a coroutine can outlive the call that started it, and a
    // reference could then dangle.
    QCoro::Task<QList<Session>> sessionsWithRecovery(QString playerId, MatchMode mode) override
    {
        QList<Session> sessions;
        // Answers for one player and one mode only, so finding "s1" later proves that the selector
        // passed on both correctly.
        if (playerId == QStringLiteral("a") && mode == MatchMode::match60) {
            Session session;
            session.id = QStringLiteral("s1");
            session.playerId = playerId;
            session.matchType = mode;
            session.currentPhase = MatchPhase::match;
            sessions.append(session);
        }
        // Completes without waiting for anything; callers still have to treat the result as a
        // task.
        co_return sessions;
    }
    QCoro::Task<QList<Session>> recoverOrphanedSessions() override { co_return QList<Session>(); }
    QCoro::Task<> deleteSession(QString) override { co_return; }
};

} // namespace

TEST_F(MatchSelectorStateTest, LoadSessionsListsThePlayersSessionsOfTheModeAndAResumeLaunchesThatSession)
{
    OneSessionArchive archive;
    ReviewStates reviews({.archive = &archive});
    // Each object is declared after the one it is given, so destruction in reverse order removes
    // the user before what it uses.
    MatchSelectorState selector({.directory = &directory, .reviews = &reviews}, playerOf(QStringLiteral("a"), EventType::airRifle10m));
    QObject owner;
    EXPECT_EQ(selector.createSessionListState(&owner), nullptr) << "no list without a selected mode";
    QSignalSpy requests(&selector, &MatchSelectorState::sessionListRequested);
    // Without a mode the list is refused both ways: the call above gives null, and this one emits
    // no request.
    selector.openSessionList();
    EXPECT_EQ(requests.count(), 0);

    selector.handleMatchSelection(int(MatchMode::match60));
    // Opening only emits the request; the state behind the list is made by the separate call
    // below, which takes an owner.
    selector.openSessionList();
    EXPECT_EQ(requests.count(), 1);
    SessionResumeState *list = selector.createSessionListState(&owner);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->mode(), MatchMode::match60);
    EXPECT_EQ(list->playerId(), QStringLiteral("a"));
    // The sessions arrive through a coroutine, and an id can be resumed only once the list has
    // been loaded.
    ASSERT_TRUE(waitUntil([&] { return !list->loading(); }));

    const std::optional<ScoringScreenLaunch> launch = ScoringScreenLaunch::fromVariant(selector.resumeLaunch(list, QStringLiteral("s1")));
    ASSERT_TRUE(launch.has_value());
    ASSERT_TRUE(launch->session.has_value());
    EXPECT_EQ(launch->session->id, QStringLiteral("s1"));
    EXPECT_EQ(launch->config.mode, MatchMode::match60);
    // An id that is not in the list and a missing list both give an invalid QVariant, so a caller
    // can test isValid() before launching.
    EXPECT_FALSE(selector.resumeLaunch(list, QStringLiteral("unknown")).isValid());
    EXPECT_FALSE(selector.resumeLaunch(nullptr, QStringLiteral("s1")).isValid());
}
