#pragma once

#include "data/enums.h"
#include "data/shot.h"
#include "match/programme.h"

#include <QObject>
#include <QList>
#include <QUrl>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

// What the scoring header and the Rediz Id overlays read of a running programme session, as the
// programmes publish them through the screen's ProgrammeModes.
struct TXSpreadFigures
{
    double spreadThreshold = 0.0; // mm
    double currentSpread = 0.0;   // mm, the group of the session's shots
    bool operator==(const TXSpreadFigures &) const = default;
};

struct CatchMeFigures
{
    double targetScore = 0.0;
    int virtualShotCount = 0;
    // The sum of every generated virtual shot, played or not.
    double virtualTotalAll = 0.0;
    std::optional<EventType> event;
    bool operator==(const CatchMeFigures &) const = default;
};

struct TXTrainerFigures
{
    double scoreThreshold = 0.0; // per shot
    std::optional<EventType> event;
    // At the champion stage: the minimum total of its criteria.
    std::optional<int> championMinimumTotal;
    bool operator==(const TXTrainerFigures &) const = default;
};

// The scoring screen's "programmes, simulations and developer tools" fields, as the views read
// them (the screen state's `programme`): the kind of the session's programme (the mode it was
// registered for; none in a plain match), from which every mode flag follows, the programme's own
// state object and panel, and what the programmes publish for the header and the Rediz Id
// overlays. It also holds the developer shot simulator's firing flag, and as the match flow's
// shot gate drops every other shot while it is set.
class ProgrammeModes : public QObject, public ShotGate
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Belongs to the scoring screen's state")
    Q_PROPERTY(bool isTXTrainerMode READ isTXTrainerMode NOTIFY modeChanged)
    Q_PROPERTY(bool isTXSpreadMode READ isTXSpreadMode NOTIFY modeChanged)
    Q_PROPERTY(bool isCatchMeMode READ isCatchMeMode NOTIFY modeChanged)
    Q_PROPERTY(bool isShadowMatchMode READ isShadowMatchMode NOTIFY modeChanged)
    Q_PROPERTY(bool isChampionshipSimMode READ isChampionshipSimMode NOTIFY modeChanged)
    Q_PROPERTY(bool isRankMeMode READ isRankMeMode NOTIFY modeChanged)
    Q_PROPERTY(bool isTXFinalsCompMode READ isTXFinalsCompMode NOTIFY modeChanged)
    Q_PROPERTY(bool isPlayingVirtualShots READ isPlayingVirtualShots NOTIFY isPlayingVirtualShotsChanged)
    Q_PROPERTY(bool awaitingChallengeStart READ awaitingChallengeStart NOTIFY awaitingChallengeStartChanged)
    Q_PROPERTY(bool isDevToolFiring READ isDevToolFiring NOTIFY isDevToolFiringChanged)
    // Rediz Id's playback: the 1-based number of the virtual shot being played.
    Q_PROPERTY(int catchMePlaybackShot READ catchMePlaybackShot NOTIFY catchMePlaybackShotChanged)
    // The active programme's state object and its panel (a QML file); null and empty when none.
    Q_PROPERTY(QObject *state READ state NOTIFY modeChanged)
    Q_PROPERTY(QUrl panel READ panel NOTIFY modeChanged)
    // The programme's badge in the scoring header, under the player's name (a QML file given the
    // programme's state); empty when it has none.
    Q_PROPERTY(QUrl headerBadge READ headerBadge NOTIFY modeChanged)

public:
    using QObject::QObject;

    // The session's programme: the mode it was registered for, its state and its panel.
    void setActive(std::optional<MatchMode> kind, QObject *state, const QUrl &panel);
    // The kind of the active programme, if any.
    std::optional<MatchMode> activeMode() const { return m_mode; }
    QObject *state() const { return m_state; }
    QUrl panel() const { return m_panel; }
    QUrl headerBadge() const { return m_headerBadge; }
    void setHeaderBadge(const QUrl &badge);

    bool isTXTrainerMode() const { return m_mode == MatchMode::txAcademy; }
    bool isTXSpreadMode() const { return m_mode == MatchMode::txSpread; }
    bool isCatchMeMode() const { return m_mode == MatchMode::catchMe; }
    bool isShadowMatchMode() const { return m_mode == MatchMode::shadowMatch; }
    bool isChampionshipSimMode() const { return m_mode == MatchMode::championshipSim; }
    bool isRankMeMode() const { return m_mode == MatchMode::rankMe; }
    bool isTXFinalsCompMode() const { return m_mode == MatchMode::txFinalsComp; }
    bool isPlayingVirtualShots() const { return m_isPlayingVirtualShots; }
    void setPlayingVirtualShots(bool on);
    bool awaitingChallengeStart() const { return m_awaitingChallengeStart; }
    void setAwaitingChallengeStart(bool on);
    bool isDevToolFiring() const { return m_isDevToolFiring; }
    void setDevToolFiring(bool on);

    int catchMePlaybackShot() const { return m_catchMePlaybackShot; }
    void setCatchMePlaybackShot(int shot);

    // The running programme sessions as their programmes publish them, none while none runs.
    const std::optional<TXSpreadFigures> &txSpreadSession() const { return m_txSpread; }
    void setTXSpreadSession(const std::optional<TXSpreadFigures> &session);
    const std::optional<CatchMeFigures> &catchMeSession() const { return m_catchMe; }
    void setCatchMeSession(const std::optional<CatchMeFigures> &session);
    const std::optional<TXTrainerFigures> &txTrainerSession() const { return m_txTrainer; }
    void setTXTrainerSession(const std::optional<TXTrainerFigures> &session);
    bool catchMeTargetReached() const { return m_catchMeTargetReached; }
    void setCatchMeTargetReached(bool reached);
    // An opponent's revealed shots, one list per series page, drawn over the shooter's on the
    // target pages (the duel); none in every other programme.
    const std::optional<QList<QList<Shot>>> &opponentShotsBySeries() const { return m_opponentShots; }
    void setOpponentShotsBySeries(const std::optional<QList<QList<Shot>>> &shots);
    // The target pages move to the first series page (the duel's first reveal).
    void requestFirstSeriesPage() { emit firstSeriesPageRequested(); }
    // The programme's result for the views (a simulation's result screen in the scoring screen's
    // place, or a certificate over it): `resultReady` follows from the event loop, once the
    // programme's moment has returned to the match flow.
    void showResult(const QVariant &result);
    // The one way out of a programme's match, once its result has been read: the screen saves,
    // lets go of the target and closes, uncovering the screen it was opened over (the academy).
    void leaveScreen() { emit leaveRequested(); }

    // Rediz Id plays its virtual shots or waits at its Challenge Set prompt.
    bool virtualPlaybackActive() const { return m_isPlayingVirtualShots || m_awaitingChallengeStart; }
    // ShotGate: while the simulator fires, only its own shots pass.
    bool admitsShot(const ShotSource &source) const override { return !m_isDevToolFiring || source.isDevToolShot; }
    // VO Doridu's standings: counted here; the popup itself comes with the simulation.
    void showTXFinalsLeaderboardPopup() { ++m_txFinalsLeaderboardCount; }
    int txFinalsLeaderboardCount() const { return m_txFinalsLeaderboardCount; }

signals:
    void modeChanged();
    void isPlayingVirtualShotsChanged();
    void awaitingChallengeStartChanged();
    void isDevToolFiringChanged();
    void catchMePlaybackShotChanged();
    void txSpreadSessionChanged();
    void catchMeSessionChanged();
    void txTrainerSessionChanged();
    void catchMeTargetReachedChanged();
    void opponentShotsChanged();
    void firstSeriesPageRequested();
    // A programme's result (a value its screen reads), for the view that opens that screen.
    void resultReady(const QVariant &result);
    // The programme asks the screen to close (leaveScreen).
    void leaveRequested();

private:
    std::optional<MatchMode> m_mode;
    QObject *m_state = nullptr;
    QUrl m_panel;
    QUrl m_headerBadge;
    bool m_isPlayingVirtualShots = false;
    bool m_awaitingChallengeStart = false;
    bool m_isDevToolFiring = false;
    int m_txFinalsLeaderboardCount = 0;
    int m_catchMePlaybackShot = 0;
    std::optional<TXSpreadFigures> m_txSpread;
    std::optional<CatchMeFigures> m_catchMe;
    std::optional<TXTrainerFigures> m_txTrainer;
    bool m_catchMeTargetReached = false;
    std::optional<QList<QList<Shot>>> m_opponentShots;
};
