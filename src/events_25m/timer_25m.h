#pragma once

#include "rules/stage_25m.h"

#include <QColor>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class SeriesBook;

// A 25 m series as the target reports it, and the timer section that shows it: the target's
// phase and countdown, the series number and the shots in it, the sighting flag and the stage,
// the chips' texts and colours, and whether START (in its sighting or its series form) or STOP
// shows. The 25 m events write it from the target's messages and from their own moves; the
// series book tells it whether the match has begun, which decides START's form.
class Timer25m : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Belongs to the scoring screen's 25 m events")
    Q_PROPERTY(QString phaseLabel READ phaseLabel NOTIFY phase25mChanged)
    Q_PROPERTY(QColor phaseColor READ phaseColor NOTIFY phase25mChanged)
    // The chips: the countdown ("07s", "02:30") on its phase's colour, the series and stage
    // ("S3 • 150s", "SIGHT") and the shots of the series ("2/5").
    Q_PROPERTY(QString countdownText READ countdownText NOTIFY countdown25mChanged)
    Q_PROPERTY(QColor countdownColor READ countdownColor NOTIFY phase25mChanged)
    Q_PROPERTY(QString seriesChipText READ seriesChipText NOTIFY seriesChipChanged)
    Q_PROPERTY(QString shotsChipText READ shotsChipText NOTIFY shots25mChanged)
    // The buttons: START while the target waits for a series, STOP while one runs.
    Q_PROPERTY(bool startButtonVisible READ startButtonVisible NOTIFY controlsChanged)
    Q_PROPERTY(QString startButtonText READ startButtonText NOTIFY controlsChanged)
    // START opens a sighting series ("SIGHT", with an eye) rather than a match series.
    Q_PROPERTY(bool startIsSighting READ startIsSighting NOTIFY controlsChanged)
    Q_PROPERTY(bool stopButtonVisible READ stopButtonVisible NOTIFY controlsChanged)

public:
    // The book is the match flow's and outlives the timer.
    explicit Timer25m(const SeriesBook &book, QObject *parent = nullptr);

    // --- The target's series ------------------------------------------------------------------------
    CompetitionPhase25m phase25m() const { return m_phase25m; }
    void setPhase25m(CompetitionPhase25m phase);
    // The rapid-fire layout's green light: the target's phase is green.
    bool greenLight() const { return m_phase25m == CompetitionPhase25m::green; }
    int countdown25m() const { return m_countdown25m; }
    void setCountdown25m(int seconds);
    int series25m() const { return m_series25m; }
    void setSeries25m(int series);
    int shots25m() const { return m_shots25m; }
    void setShots25m(int shots);
    bool isSighting25m() const { return m_isSighting25m; }
    void setSighting25m(bool on);
    StageType25m stage25m() const { return m_stage25m; }
    void setStage25m(StageType25m stage);
    // The session already holds a match shot.
    bool hasStartedMatch25m() const;

    // --- What the timer section shows -------------------------------------------------------------
    QString phaseLabel() const;
    QColor phaseColor() const;
    QString countdownText() const;
    QColor countdownColor() const;
    QString seriesChipText() const;
    QString shotsChipText() const;
    bool startButtonVisible() const;
    QString startButtonText() const;
    bool startIsSighting() const;
    bool stopButtonVisible() const;
    // Emits controlsChanged when what the buttons show has moved (each change of the series
    // above does by itself; the 25 m events after opening or resuming a session).
    void publishControls();

signals:
    void phase25mChanged();
    void countdown25mChanged();
    void series25mChanged();
    void shots25mChanged();
    void isSighting25mChanged();
    void stage25mChanged();
    void controlsChanged();
    void seriesChipChanged();

private:
    const SeriesBook &m_book;
    CompetitionPhase25m m_phase25m = CompetitionPhase25m::idle;
    int m_countdown25m = 0;
    int m_series25m = 1;
    int m_shots25m = 0;
    bool m_isSighting25m = false;
    StageType25m m_stage25m = StageType25m::precision150s;

    struct Controls
    {
        bool startVisible = false;
        QString startText;
        bool stopVisible = false;
        bool operator==(const Controls &) const = default;
    };
    Controls m_controls;
};
