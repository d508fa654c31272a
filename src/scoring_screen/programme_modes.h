#pragma once

#include "data/enums.h"
#include "match/programme_hooks.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <optional>

// What the scoring header and the Rediz Id overlays read of a running programme session. The
// programmes will publish them; until then the stand-in setters below hold them.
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

// The scoring screen's "programmes, simulations and developer tools" fields: which programme or
// simulation runs in the session, Rediz Id's playback state and the developer shot simulator.
// It is the programme hooks of the match flow; until the programmes arrive their hooks do nothing.
class ProgrammeModes : public QObject, public ProgrammeHooks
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

public:
    using QObject::QObject;

    // Initialisation step 21: sets the flag of the session's programme or simulation and writes
    // its log line. Their initialisers come with the programmes.
    void activate(MatchMode mode);
    // The single mode flag set, if any.
    std::optional<MatchMode> activeMode() const { return m_mode; }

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

    // The running programme sessions, none while none runs (stand-ins until the programmes come).
    const std::optional<TXSpreadFigures> &txSpreadSession() const { return m_txSpread; }
    void setTXSpreadSession(const std::optional<TXSpreadFigures> &session);
    const std::optional<CatchMeFigures> &catchMeSession() const { return m_catchMe; }
    void setCatchMeSession(const std::optional<CatchMeFigures> &session);
    const std::optional<TXTrainerFigures> &txTrainerSession() const { return m_txTrainer; }
    void setTXTrainerSession(const std::optional<TXTrainerFigures> &session);
    bool catchMeTargetReached() const { return m_catchMeTargetReached; }
    void setCatchMeTargetReached(bool reached);
    // Rozozi Deziv's active flag.
    bool shadowMatchActive() const { return m_shadowMatchActive; }
    void setShadowMatchActive(bool active);

    // ProgrammeHooks.
    bool virtualPlaybackActive() const override { return m_isPlayingVirtualShots || m_awaitingChallengeStart; }
    bool devToolFiring() const override { return m_isDevToolFiring; }
    // VO Doridu's standings: counted here; the popup itself comes with the simulation.
    void showTXFinalsLeaderboardPopup() override { ++m_txFinalsLeaderboardCount; }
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
    void shadowMatchActiveChanged();

private:
    std::optional<MatchMode> m_mode;
    bool m_isPlayingVirtualShots = false;
    bool m_awaitingChallengeStart = false;
    bool m_isDevToolFiring = false;
    int m_txFinalsLeaderboardCount = 0;
    int m_catchMePlaybackShot = 0;
    std::optional<TXSpreadFigures> m_txSpread;
    std::optional<CatchMeFigures> m_catchMe;
    std::optional<TXTrainerFigures> m_txTrainer;
    bool m_catchMeTargetReached = false;
    bool m_shadowMatchActive = false;
};
