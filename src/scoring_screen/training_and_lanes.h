#pragma once

#include "data/training_state.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <optional>

class AnnouncementService;
class StaminaProgressionDriver;
class TabataService;

// The scoring screen's "target settings, training aids and competition lanes" fields: the rhythm
// countdown made at initialisation, the shared announcer, the session's training aids. The
// competition-lane state and its request timer join with the competition relay.
class TrainingAndLanes : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Belongs to the scoring screen's state")
    Q_PROPERTY(bool followThrough READ followThrough NOTIFY sessionTrainingStateChanged)
    Q_PROPERTY(bool rhythm READ rhythm NOTIFY sessionTrainingStateChanged)

public:
    explicit TrainingAndLanes(AnnouncementService *announcer, QObject *parent = nullptr);
    ~TrainingAndLanes() override;

    AnnouncementService *announcementService() const { return m_announcer; }
    TabataService *tabataService() const { return m_tabata; }
    // Initialisation step 2: a stopped rhythm countdown.
    void createTabataService();
    void disposeTabataService();

    const SessionTrainingState &sessionTrainingState() const { return m_sessionTrainingState; }
    void setSessionTrainingState(const SessionTrainingState &state);
    bool followThrough() const { return m_sessionTrainingState.followThroughActive; }
    bool rhythm() const { return m_sessionTrainingState.rhythmActive; }
    StaminaMode staminaMode() const { return m_sessionTrainingState.staminaMode; }
    // The running progressive or pyramid drill (none when no such drill runs); the driver
    // advances it at each end of cycle the target reports.
    StaminaProgressionDriver *staminaDriver() const { return m_staminaDriver; }
    const std::optional<StaminaProgressionState> &staminaProgressionState() const;

signals:
    void sessionTrainingStateChanged();

private:
    AnnouncementService *m_announcer;
    TabataService *m_tabata = nullptr;
    SessionTrainingState m_sessionTrainingState;
    StaminaProgressionDriver *m_staminaDriver;
};
