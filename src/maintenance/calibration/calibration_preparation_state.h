#pragma once

#include "data/enums.h"

#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

class CalibrationLink;
class CalibrationNavigation;

// The wizard's first step: the requirements, the choice of doppler (5 or 9 shots), how it works,
// and the start, which resets the target's calibration. Also the factory reset, which stays here.
class CalibrationPreparationState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A step of the calibration wizard")
    Q_PROPERTY(bool isConnected READ isConnected CONSTANT)
    Q_PROPERTY(bool includeDoppler READ includeDoppler WRITE setIncludeDoppler NOTIFY includeDopplerChanged)
    Q_PROPERTY(int shotCount READ shotCount NOTIFY includeDopplerChanged)
    Q_PROPERTY(QString modeSubtitle READ modeSubtitle NOTIFY includeDopplerChanged)
    Q_PROPERTY(QStringList howItWorks READ howItWorks NOTIFY includeDopplerChanged)
    Q_PROPERTY(double currentDoppler READ currentDoppler NOTIFY currentDopplerChanged)
    Q_PROPERTY(QString currentDopplerText READ currentDopplerText NOTIFY currentDopplerChanged)

public:
    static constexpr int kStartNoticeMs = 2000;
    static constexpr int kResetNoticeMs = 4000;

    CalibrationPreparationState(EventType eventType, CalibrationLink &link, CalibrationNavigation &navigation,
                                QObject *parent = nullptr);

    bool isConnected() const;
    bool includeDoppler() const { return m_includeDoppler; }
    void setIncludeDoppler(bool include);
    int shotCount() const;
    QString modeSubtitle() const;
    QStringList howItWorks() const;
    double currentDoppler() const { return m_currentDoppler; }
    QString currentDopplerText() const;

    // Sends the reset, then waits for shot 1.
    Q_INVOKABLE void startCalibration();
    // After the operator confirmed: sends the reset and stays on this step.
    Q_INVOKABLE void resetToFactory();

signals:
    void includeDopplerChanged();
    void currentDopplerChanged();

private:
    // The target's own value, else the event's default (55 at 10 m, 70 otherwise).
    void readCurrentDoppler();

    EventType m_eventType;
    CalibrationLink &m_link;
    CalibrationNavigation &m_navigation;
    bool m_includeDoppler = false;
    double m_currentDoppler = 55.0;
};
