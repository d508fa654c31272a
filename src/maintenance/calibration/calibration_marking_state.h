#pragma once

#include "maintenance/calibration/calibration_shot.h"

#include <QList>
#include <QObject>
#include <QtQml/qqmlregistration.h>

class CalibrationNavigation;
class CalibrationPreparationState;

// The wizard's third step: the operator marks the real hole of each shot received, one shot at a
// time, by a tap, the fine buttons or the keyboard's cross; then the corrections are computed.
class CalibrationMarkingState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A step of the calibration wizard")
    Q_PROPERTY(int markingIndex READ markingIndex NOTIFY markingChanged)
    Q_PROPERTY(QString markingHeading READ markingHeading NOTIFY markingChanged)
    Q_PROPERTY(QString currentLabel READ currentLabel NOTIFY markingChanged)
    Q_PROPERTY(bool currentIsDoppler READ currentIsDoppler NOTIFY markingChanged)
    Q_PROPERTY(bool currentIsMarked READ currentIsMarked NOTIFY markingChanged)
    Q_PROPERTY(QString electronicText READ electronicText NOTIFY markingChanged)
    Q_PROPERTY(QString markedText READ markedText NOTIFY markingChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY markingChanged)
    Q_PROPERTY(QString positionText READ positionText NOTIFY markingChanged)
    Q_PROPERTY(bool canGoPrevious READ canGoPrevious NOTIFY markingChanged)
    Q_PROPERTY(bool canGoNext READ canGoNext NOTIFY markingChanged)
    Q_PROPERTY(bool allMarked READ allMarked NOTIFY markingChanged)
    // The keyboard's cross on the marking view, mm from the centre (y down).
    Q_PROPERTY(double crossX READ crossX NOTIFY markingChanged)
    Q_PROPERTY(double crossY READ crossY NOTIFY markingChanged)

public:
    static constexpr double kNudgeStep = 0.1; // mm per fine-adjust press
    static constexpr int kNoticeMs = 4000;

    CalibrationMarkingState(const CalibrationPreparationState &preparation, CalibrationNavigation &navigation,
                            QObject *parent = nullptr);

    // The shots with their marks, in the order of the sequence.
    const QList<CalibrationShotPair> &shots() const { return m_shots; }
    int markingIndex() const { return m_markingIndex; }
    QString markingHeading() const;
    QString currentLabel() const;
    bool currentIsDoppler() const;
    bool currentIsMarked() const;
    QString electronicText() const;
    QString markedText() const;
    QString errorText() const;
    QString positionText() const;
    bool canGoPrevious() const { return m_markingIndex > 0; }
    bool canGoNext() const;
    bool allMarked() const;
    double crossX() const { return m_crossX; }
    double crossY() const { return m_crossY; }

    Q_INVOKABLE void previousShot();
    Q_INVOKABLE void nextShot();
    // Moves the current shot's mark (from the reported point when there is none yet).
    Q_INVOKABLE void nudgeMark(double dx, double dy);
    // Sets the current shot's mark (mm, y down), replacing any earlier one.
    Q_INVOKABLE void markCurrentShot(double x, double y);
    // The keyboard's way: moves the cross by (dx, dy) mm and marks where it stands.
    Q_INVOKABLE void moveCross(double dx, double dy);
    Q_INVOKABLE void markAtCross();
    // Back to the shooting step: every shot and mark goes.
    Q_INVOKABLE void redoShots();
    // True when every shot is marked (the view then asks for confirmation); else a notice.
    Q_INVOKABLE bool confirmMarkings();
    Q_INVOKABLE void calculateAndShowResults();

    // The shots received, none marked yet, from the first.
    void begin(const QList<CalibrationShotPair> &shots);
    // Back from the review: the marks and the shot being marked stay, the cross goes back to its mark.
    void resume();
    void clear();

signals:
    void markingChanged();

private:
    // The cross back on the current shot's mark, or on its reported point.
    void resetCross();
    CalibrationShotPair *currentShot();
    const CalibrationShotPair *currentShot() const;
    int shotCount() const;
    bool isShown() const;

    const CalibrationPreparationState &m_preparation;
    CalibrationNavigation &m_navigation;
    QList<CalibrationShotPair> m_shots;
    int m_markingIndex = 0;
    double m_crossX = 0.0;
    double m_crossY = 0.0;
};
