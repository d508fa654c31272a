#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

class MatchFlow;

// What the score column's timer bar and sighting toggle show: the bar empties once the match is
// complete, and the "Show Sighting Shots" switch is offered in the match phase while the current
// series holds sighting shots. The clock's own values and actions are the match flow's.
class PhaseControls : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Belongs to the scoring screen's state")
    Q_PROPERTY(bool timerBarVisible READ timerBarVisible NOTIFY timerBarVisibleChanged)
    Q_PROPERTY(bool sightingToggleVisible READ sightingToggleVisible NOTIFY sightingToggleVisibleChanged)
    Q_PROPERTY(bool showSightingShots READ showSightingShots NOTIFY showSightingShotsChanged)

public:
    explicit PhaseControls(MatchFlow &match, QObject *parent = nullptr);

    bool timerBarVisible() const { return m_timerBarVisible; }
    bool sightingToggleVisible() const { return m_sightingToggleVisible; }
    bool showSightingShots() const;
    Q_INVOKABLE void setShowSightingShots(bool show);

signals:
    void timerBarVisibleChanged();
    void sightingToggleVisibleChanged();
    void showSightingShotsChanged();

private:
    void refresh();

    MatchFlow &m_match;
    bool m_timerBarVisible = true;
    bool m_sightingToggleVisible = false;
};
