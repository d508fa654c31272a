#pragma once

#include <QMetaType>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

// The competition-lane state of the scoring screen: an immutable record, replaced whole on every
// change. Inactive until the target reports that the range's controller has locked it.
class CompetitionState
{
    Q_GADGET
    QML_ANONYMOUS
    Q_PROPERTY(bool isActive READ isActive CONSTANT)
    Q_PROPERTY(int lane READ lane CONSTANT)
    Q_PROPERTY(bool controllerVerified READ controllerVerified CONSTANT)
    Q_PROPERTY(QString shooterName READ shooterNameText CONSTANT)
    Q_PROPERTY(QString shooterClub READ shooterClubText CONSTANT)
    Q_PROPERTY(bool isSessionActive READ isSessionActive CONSTANT)
    Q_PROPERTY(bool isPaused READ isPaused CONSTANT)
    Q_PROPERTY(int elapsedSeconds READ elapsedSeconds CONSTANT)
    Q_PROPERTY(QString currentPhase READ currentPhaseText CONSTANT)

public:
    // The fields a copy may change; a field not given (or given as none) keeps its value.
    struct Changes
    {
        std::optional<bool> controllerVerified;
        std::optional<QString> shooterName;
        std::optional<QString> shooterClub;
        std::optional<QString> eventTypeName;
        std::optional<QString> sessionTypeName;
        std::optional<bool> isSessionActive;
        std::optional<bool> isPaused;
        std::optional<int> elapsedSeconds;
        std::optional<QString> currentPhase;
    };

    // The inactive state.
    CompetitionState() = default;
    // The state when competition mode begins on `lane`.
    static CompetitionState active(int lane);

    CompetitionState copyWith(const Changes &changes) const;

    bool isActive() const { return m_isActive; }
    int lane() const { return m_lane; }
    bool controllerVerified() const { return m_controllerVerified; }
    const std::optional<QString> &shooterName() const { return m_shooterName; }
    const std::optional<QString> &shooterClub() const { return m_shooterClub; }
    const std::optional<QString> &eventTypeName() const { return m_eventTypeName; }
    const std::optional<QString> &sessionTypeName() const { return m_sessionTypeName; }
    bool isSessionActive() const { return m_isSessionActive; }
    bool isPaused() const { return m_isPaused; }
    int elapsedSeconds() const { return m_elapsedSeconds; }
    const std::optional<QString> &currentPhase() const { return m_currentPhase; }

    // "CompetitionState(inactive)", else "CompetitionState(lane: 3, verified: true, session:
    // false, phase: null, paused: false)".
    QString toString() const;

    bool operator==(const CompetitionState &other) const = default;

private:
    QString shooterNameText() const { return m_shooterName.value_or(QString()); }
    QString shooterClubText() const { return m_shooterClub.value_or(QString()); }
    QString currentPhaseText() const { return m_currentPhase.value_or(QString()); }

    bool m_isActive = false;
    int m_lane = 0;
    bool m_controllerVerified = false;
    std::optional<QString> m_shooterName;
    std::optional<QString> m_shooterClub;
    std::optional<QString> m_eventTypeName;
    std::optional<QString> m_sessionTypeName;
    bool m_isSessionActive = false;
    bool m_isPaused = false;
    int m_elapsedSeconds = 0;
    std::optional<QString> m_currentPhase;
};

Q_DECLARE_METATYPE(CompetitionState)
