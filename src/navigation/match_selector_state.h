#pragma once

#include "data/enums.h"
#include "data/player.h"

#include <QAbstractListModel>
#include <QCoroTask>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

class AnalysisDashboardState;
class AnalysisStates;
class PlayerDirectory;
class ReviewStates;
class SessionResumeState;

// The cards of the match selector, one per mode on offer, left to right: the texts for the
// player's event, the selection and the academy's availability. A change of selection changes
// the two rows concerned.
class MatchModeCardModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Part of the match selector's state")
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)

public:
    enum Role { ModeRole = Qt::UserRole + 1, TitleRole, SubtitleRole, IconRole, UnavailableRole, SelectedRole, AcademyRole };

    explicit MatchModeCardModel(QObject *parent = nullptr) : QAbstractListModel(parent) {}

    // The cards for `player` (none: the 10 m texts, the academy unavailable).
    void setPlayer(const std::optional<Player> &player);
    void setSelected(std::optional<MatchMode> mode);
    const QList<MatchMode> &modes() const { return m_modes; }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void countChanged();

private:
    void emitRowChanged(std::optional<MatchMode> mode);

    QList<MatchMode> m_modes;
    std::optional<EventType> m_event;
    bool m_academyAvailable = false;
    std::optional<MatchMode> m_selected;
};

// The match selector: the player's match modes as cards, the selection, and the way on to the
// scoring screen, the academy hub, the session list, the analysis, the profile and the player
// list. Opened with a player, or without one, when it shows the most recently active player.
//
// It leaves itself only by replacement (scoring screen, academy, player list), which its signals
// ask the window for; the sub-screens it opens on top (session list, analysis, profile, help)
// return to it unchanged. After its one wait (the player load) it checks that it is still shown.
class MatchSelectorState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by NavigationStates")
    Q_MOC_INCLUDE("analysis/analysis_dashboard_state.h")
    Q_MOC_INCLUDE("review/session_resume_state.h")

    Q_PROPERTY(bool hasPlayer READ hasPlayer NOTIFY playerChanged)
    // The player chip: the name ("Select Player" without a player), the category and event line.
    Q_PROPERTY(QString playerName READ playerName NOTIFY playerChanged)
    Q_PROPERTY(QString playerLine READ playerLine NOTIFY playerChanged)
    Q_PROPERTY(QString photoSource READ photoSource NOTIFY playerChanged)
    Q_PROPERTY(MatchModeCardModel *cards READ cards CONSTANT)
    // The selected mode (a MatchMode value), -1 when no card is selected.
    Q_PROPERTY(int selectedMode READ selectedMode NOTIFY selectionChanged)
    Q_PROPERTY(bool hasSelection READ hasSelection NOTIFY selectionChanged)
    // "Load Sessions" beside "Start Match": any selected mode but the academy's.
    Q_PROPERTY(bool showLoadSessions READ showLoadSessions NOTIFY selectionChanged)

public:
    struct Services
    {
        PlayerDirectory *directory = nullptr;
        // The session list's and the analysis dashboard's factories (none: those buttons do nothing).
        ReviewStates *reviews = nullptr;
        AnalysisStates *analysis = nullptr;
    };

    // With a player it shows that player at once; without one it loads the most recently active.
    MatchSelectorState(Services services, std::optional<Player> player, QObject *parent = nullptr);
    ~MatchSelectorState() override;

    const std::optional<Player> &currentPlayer() const { return m_player; }
    std::optional<MatchMode> selected() const { return m_selected; }
    bool hasPlayer() const { return m_player.has_value(); }
    QString playerName() const;
    QString playerLine() const;
    QString photoSource() const;
    MatchModeCardModel *cards() const { return m_cards; }
    int selectedMode() const { return m_selected ? int(*m_selected) : -1; }
    bool hasSelection() const { return m_selected.has_value(); }
    bool showLoadSessions() const;

    // A tap on a card: selects the mode, or clears the selection when it was selected. An
    // unavailable academy card does nothing.
    Q_INVOKABLE void handleMatchSelection(int mode);
    // "Start Match": the scoring screen with the mode's preset for the player, or the academy.
    Q_INVOKABLE void startNewMatch();
    // "Load Sessions": the stored sessions of the player and the selected mode.
    Q_INVOKABLE void openSessionList();
    // "Analysis": only with a player.
    Q_INVOKABLE void openAnalysis();
    // A tap on the player chip: the player list without a player, the player options with one.
    Q_INVOKABLE void tapPlayerChip();
    // The player options' "View Profile" and "Change Player".
    Q_INVOKABLE void showPlayerProfile();
    Q_INVOKABLE void showPlayerSelector();
    // A back request never pops the selector: the player list takes its place.
    Q_INVOKABLE void goBack() { showPlayerSelector(); }

    // The states of the sub-screens, for the player and the selected mode, owned by `owner`.
    Q_INVOKABLE SessionResumeState *createSessionListState(QObject *owner);
    Q_INVOKABLE AnalysisDashboardState *createAnalysisState(QObject *owner);
    // The launch of a session the session list resumes (a ScoringScreenLaunch value).
    Q_INVOKABLE QVariant resumeLaunch(SessionResumeState *list, const QString &sessionId) const;
    // The player as a value the views hand on (invalid without a player).
    Q_INVOKABLE QVariant playerValue() const;

signals:
    void playerChanged();
    void selectionChanged();
    // A short notice at the bottom of the screen (red when `isError`).
    void notice(const QString &text, bool isError);
    // The scoring screen is to replace the selector, opened with `launch` (a ScoringScreenLaunch).
    void scoringScreenRequested(const QVariant &launch);
    // The academy hub is to replace the selector.
    void academyRequested();
    void sessionListRequested();
    void analysisRequested();
    void playerOptionsRequested();
    void profileRequested(const QString &playerId);
    // The player list is to replace the selector.
    void playerListRequested();

private:
    void setPlayer(std::optional<Player> player);
    static QCoro::Task<> loadLastActivePlayer(MatchSelectorState *self, std::shared_ptr<bool> shown);

    Services m_services;
    std::optional<Player> m_player;
    std::optional<MatchMode> m_selected;
    MatchModeCardModel *m_cards;
    std::shared_ptr<bool> m_shown = std::make_shared<bool>(true);
};
