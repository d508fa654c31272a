#pragma once

#include "maintenance/calibration/calibration_shot.h"

#include <QList>
#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

class CalibrationNavigation;
class CalibrationPreparationState;

// The wizard's second step: the zone to fire at next and the shots of the sequence as the link
// hands them over, until the preparation's count is complete.
class CalibrationShootingState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A step of the calibration wizard")
    Q_PROPERTY(int nextShotIndex READ nextShotIndex NOTIFY shotsChanged)
    Q_PROPERTY(bool allShotsReceived READ allShotsReceived NOTIFY shotsChanged)
    Q_PROPERTY(QString shootingHeading READ shootingHeading NOTIFY shotsChanged)
    Q_PROPERTY(QString phaseTag READ phaseTag NOTIFY shotsChanged)
    Q_PROPERTY(bool nextIsDoppler READ nextIsDoppler NOTIFY shotsChanged)
    Q_PROPERTY(QString aimText READ aimText NOTIFY shotsChanged)
    Q_PROPERTY(QString aimHint READ aimHint NOTIFY shotsChanged)
    // One row per entry of the sequence: shotNumber, text, received, isDoppler.
    Q_PROPERTY(QVariantList shotRows READ shotRows NOTIFY shotsChanged)

public:
    CalibrationShootingState(const CalibrationPreparationState &preparation, CalibrationNavigation &navigation,
                             QObject *parent = nullptr);

    const QList<CalibrationShotPair> &shots() const { return m_shots; }
    int nextShotIndex() const { return int(m_shots.size()); }
    bool allShotsReceived() const;
    QString shootingHeading() const;
    QString phaseTag() const;
    bool nextIsDoppler() const;
    QString aimText() const;
    QString aimHint() const;
    QVariantList shotRows() const;

    Q_INVOKABLE void resetAllShots();
    // With every shot received: on to marking the holes.
    Q_INVOKABLE void goToMarking();

    // A shot the target reported while this step is shown (mm, y down); extra shots are ignored.
    void takeShot(double x, double y);
    void clear();

signals:
    void shotsChanged();

private:
    int shotCount() const;

    const CalibrationPreparationState &m_preparation;
    CalibrationNavigation &m_navigation;
    QList<CalibrationShotPair> m_shots;
};
