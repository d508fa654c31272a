#pragma once

#include "announce/tabata_state.h"

#include "core/clock.h"

#include <QObject>
#include <QPointer>

#include <chrono>
#include <memory>

// The observable holder of the rhythm countdown's state: `changed` fires whenever a value that
// differs from the held one is set.
class TabataStateNotifier : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    const TabataState &value() const { return m_value; }
    void setValue(const TabataState &value);

signals:
    void changed(const TabataState &value);

private:
    TabataState m_value;
};

// The rhythm drill's one-second countdown: rest (its last seconds are the alert window), firing,
// rest again, until the next start or dispose. Runs on the clock seam.
class TabataService : public QObject
{
    Q_OBJECT
public:
    explicit TabataService(QObject *parent = nullptr);
    ~TabataService() override;

    // Starts or restarts the countdown at the beginning of a rest phase.
    void startTimer(std::chrono::milliseconds alertDuration, std::chrono::milliseconds firingDuration,
                    std::chrono::milliseconds restDuration);
    // Stops the tick and releases the holder; the service is not used afterwards.
    void dispose();

    // The published state; nullptr after dispose().
    TabataStateNotifier *stateNotifier() const { return m_stateNotifier.data(); }
    bool isCounting() const { return m_timer != nullptr; }

private:
    void startCountdown();
    void tick();

    QPointer<TabataStateNotifier> m_stateNotifier;
    std::unique_ptr<TimerHandle> m_timer;
    qint64 m_remainingSeconds = 0;
    bool m_isRestPhase = false;
};
