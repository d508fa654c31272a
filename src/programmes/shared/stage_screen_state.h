#pragma once

#include "data/match_config.h"
#include "data/player.h"
#include "data/player_variant.h"

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

// A programme's stage-selection screen as its view shows it: loading, then an error or the
// stage cards. Every card of an unlocked stage starts the same match (the programme's mode, the
// player's current event): the scoring screen opens the attempt at the player's current stage.
// The player's progress is read once, when the screen is made.
class ProgrammeStageScreenState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the programmes' screen factory")
    Q_PROPERTY(bool loading READ loading NOTIFY loadedChanged)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY loadedChanged)
    // One map per stage, in ladder order; the keys are each screen's own.
    Q_PROPERTY(QVariantList cards READ cards NOTIFY loadedChanged)
    Q_PROPERTY(QString playerName READ playerName CONSTANT)

public:
    // `totalShots`: the match's shots when they differ from the mode's preset.
    ProgrammeStageScreenState(Player player, MatchMode mode, std::optional<int> totalShots, QObject *parent = nullptr);
    ~ProgrammeStageScreenState() override;

    bool loading() const { return m_loading; }
    QString errorMessage() const { return m_errorMessage; }
    QVariantList cards() const { return m_cards; }
    QString playerName() const { return m_player.name; }
    const Player &player() const { return m_player; }

    // Starts the load (not awaited); the view shows the spinner meanwhile.
    void load();
    // The match every unlocked card starts.
    MatchConfig matchConfig() const;
    // A card's tap: for an unlocked stage, asks for the scoring screen (launchRequested).
    Q_INVOKABLE void startStage(int index);

    // "13%": wins over sessions, no decimals, halves away from zero; "0%" without sessions.
    static QString winRateText(int wins, int sessions);

signals:
    void loadedChanged();
    // The scoring screen's launch (a ScoringScreenLaunch in a QVariant).
    void launchRequested(const QVariant &launch);

protected:
    // Loads the progress: true on success, false when the service answered false; an error
    // thrown becomes "<errorPrefix><text>".
    virtual QCoro::Task<bool> loadProgress() = 0;
    // The cards and header figures from the loaded progress.
    virtual void build() = 0;
    virtual QString failedText() const = 0;
    virtual QString errorPrefix() const = 0;

    // The cards, and for each whether its stage is unlocked.
    void setCards(QVariantList cards, QList<bool> unlocked)
    {
        m_cards = std::move(cards);
        m_unlocked = std::move(unlocked);
    }
    EventType event() const { return m_player.currentEventType(); }
    // Loads the player's progress in the event through a programme's service: true only when the
    // service loaded the progress of this player and event.
    template<typename Service>
    QCoro::Task<bool> loadThrough(Service &service)
    {
        auto loading = service.initializeForPlayer(m_player.id, event());
        const bool loaded = co_await std::move(loading);
        co_return loaded && service.progress() && service.progress()->playerId == m_player.id
            && service.progress()->eventType == event();
    }

private:
    QCoro::Task<> run();

    Player m_player;
    MatchMode m_mode;
    std::optional<int> m_totalShots;
    bool m_loading = true;
    QString m_errorMessage;
    QVariantList m_cards;
    QList<bool> m_unlocked;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

// The stage screen `State` of a programme over its `service` for a player value (as the views
// carry it), loading at once; null without a player.
template <typename State, typename Service>
State *stageScreenFor(Service &service, const QVariant &player, QObject *parent = nullptr)
{
    const std::optional<Player> value = playerFromVariant(player);
    if (!value)
        return nullptr;
    auto *state = new State(service, *value, parent);
    state->load();
    return state;
}
