#pragma once

#include "rules/stage_25m.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The modal dialog between two stages of a 25 m match: the finished stage and its total, the
// next stage, and the choice of a sighting series or the first series of the next stage. It is
// closed only by one of its two buttons.
class StageTransition25m : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Belongs to the 25 m events of the scoring screen")
    Q_PROPERTY(bool visible READ isVisible NOTIFY visibleChanged)
    // The content, set together at each showing.
    Q_PROPERTY(QString title READ title NOTIFY contentChanged)
    Q_PROPERTY(QString stageScoreText READ stageScoreText NOTIFY contentChanged)
    Q_PROPERTY(QString nextStageName READ nextStageName NOTIFY contentChanged)
    Q_PROPERTY(QString nextStageLine READ nextStageLine NOTIFY contentChanged)
    Q_PROPERTY(QString hint READ hint NOTIFY contentChanged)
    Q_PROPERTY(QString startLabel READ startLabel NOTIFY contentChanged)

public:
    using QObject::QObject;

    void show(StageType25m finished, StageType25m next, double stageTotal)
    {
        m_finished = finished;
        m_next = next;
        m_stageTotal = stageTotal;
        emit contentChanged();
        if (!m_visible) {
            m_visible = true;
            emit visibleChanged();
        }
    }

    bool isVisible() const { return m_visible; }
    StageType25m finishedStage() const { return m_finished; }
    StageType25m nextStage() const { return m_next; }
    QString title() const { return StageType25mExtension::displayName(m_finished) + QStringLiteral(" Stage Complete"); }
    QString stageScoreText() const { return QString::number(m_stageTotal, 'f', 1); }
    QString nextStageName() const { return StageType25mExtension::displayName(m_next); }
    QString nextStageLine() const
    {
        return QStringLiteral("%1 seconds per series \u2022 %2 shots")
            .arg(StageType25mExtension::greenTimeSeconds(m_next))
            .arg(kShotsPerSeries25m);
    }
    QString hint() const
    {
        return m_next == StageType25m::rapid3s
                   ? QStringLiteral("Take sighting shots on the RAPID FIRE target (larger rings) before starting.")
                   : QStringLiteral("You can take sighting shots before starting the next stage.");
    }
    QString startLabel() const { return QStringLiteral("START ") + StageType25mExtension::shortLabel(m_next); }

    // "SIGHTING" and START: each closes the dialog and opens the start dialog in its form.
    Q_INVOKABLE void chooseSighting() { close(&StageTransition25m::sightingChosen); }
    Q_INVOKABLE void chooseStart() { close(&StageTransition25m::startChosen); }

signals:
    void visibleChanged();
    void contentChanged();
    void sightingChosen();
    void startChosen();

private:
    void close(void (StageTransition25m::*chosen)())
    {
        if (!m_visible)
            return;
        m_visible = false;
        emit visibleChanged();
        emit(this->*chosen)();
    }

    StageType25m m_finished = StageType25m::precision150s;
    StageType25m m_next = StageType25m::precision150s;
    double m_stageTotal = 0.0;
    bool m_visible = false;
};
