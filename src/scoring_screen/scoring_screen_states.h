#pragma once

#include "data/match_config.h"
#include "data/session.h"
#include "scoring_screen/home_screen_state.h"
#include "scoring_screen/match_completion.h"
#include "scoring_screen/match_selector_navigation.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>

class AnnouncementService;
class HomeScreenState;
class ProgrammeScreens;

// The factory of the scoring screen's state over the composition root's services: each scoring
// screen gets a HomeScreenState (with its score sheet) made here, initialised and owned by the
// view that shows it. Exiting from the screen ends the application once the session is saved;
// changing the mode asks the window, through matchSelectorRequested, for the match selector.
class ScoringScreenStates : public QObject, public MatchSelectorNavigation
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the composition root")
    Q_MOC_INCLUDE("scoring_screen/programme_screens.h")
    // A match to open at start instead of the player list (the developer's command-line option).
    Q_PROPERTY(bool hasStartMatch READ hasStartMatch CONSTANT)
    // The screens the programmes and simulations registered, for the window to open by name.
    Q_PROPERTY(ProgrammeScreens *screens READ screens CONSTANT)

public:
    // `screens`: the composition root's services every scoring screen is made with, the ones a
    // screen runs without included: the application's screens run with all of them, and a missing
    // one is a fault of the composition root (the constructor throws std::invalid_argument naming
    // it, so the application does not start with a screen that quietly does without). This
    // factory is the screens' navigation, and `announcer` (the one announcer, made on first use)
    // their voice. `quit` is called once the exit's save has finished (the application's quit).
    ScoringScreenStates(HomeScreenState::Services screens, std::function<AnnouncementService &()> announcer,
                        std::function<void()> quit, std::optional<MatchConfig> startMatch = std::nullopt,
                        QObject *parent = nullptr);
    ~ScoringScreenStates() override;

    // A scoring screen's state, initialised, owned by `owner`.
    HomeScreenState *createHomeScreenState(MatchConfig config, std::optional<Session> session, QObject *owner) const;
    // What each scoring screen is made with (the services above, this factory as its navigation,
    // the announcer).
    HomeScreenState::Services screenServices() const;
    // The state of the match given at start.
    Q_INVOKABLE HomeScreenState *createStartMatchState(QObject *owner) const;
    // The state of a ScoringScreenLaunch handed through the views (null for any other value).
    Q_INVOKABLE HomeScreenState *createLaunchedState(QObject *owner, const QVariant &launch) const;
    bool hasStartMatch() const { return m_startMatch.has_value(); }
    ProgrammeScreens *screens() const;
    // The window's close while a scoring screen stands goes the way of the screen's Exit: the
    // session is saved first, then the application ends; while its saves fail the screen asks
    // first, as Exit does. True when a screen took the close (the window then stays until the
    // save has ended, or the question was answered), false when no scoring screen stands.
    Q_INVOKABLE bool takeWindowClose();
    // A request to end from outside (SIGTERM, SIGINT): the scoring screen that stands saves its
    // session once more, for a bounded time, asks nothing, and ends the application. False when no
    // scoring screen stands: nothing is to be saved.
    bool takeEndRequest();

    // The command-line form of a match: "<mode>" or "<mode>:<event>", with the names the records
    // store ("match60:airPistol10m", "finals:airRifle10m", "practice"). Nothing for anything else.
    static std::optional<MatchConfig> matchFromOption(const QString &option);

    // A scoring screen's mode change: the match selector is to replace it.
    void showMatchSelector(const std::optional<Player> &player) override;
    void closeScoringScreen(const std::optional<Player> &player) override;

signals:
    // The match selector is to replace the scoring screen, for `player` (a player value as
    // playerVariant makes it; invalid when the match had no player).
    void matchSelectorRequested(const QVariant &player);
    // The scoring screen is to go, uncovering the screen beneath it (the academy of `player`
    // when there is none).
    void scoringScreenCloseRequested(const QVariant &player);
    // A scoring screen's match-complete view opened its certificate: the window shows it over the
    // screen, and closes it through `completion` when the shooter goes back.
    void matchCertificateRequested(MatchCompletion *completion);

private:
    // The scoring screen that stands and has not yet asked the application to end; null when none.
    HomeScreenState *shownScreen() const;

    HomeScreenState::Services m_screens;
    std::function<AnnouncementService &()> m_announcer;
    std::function<void()> m_quit;
    std::optional<MatchConfig> m_startMatch;
    // The scoring screens made, the newest last; a screen's entry empties when its view goes.
    mutable QList<QPointer<HomeScreenState>> m_made;
};
