#pragma once

#include "maintenance/calibration/calibration_calculator.h"
#include "maintenance/calibration/calibration_shot.h"

#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

class CalibrationLink;
class CalibrationMarkingState;
class CalibrationNavigation;

// The wizard's last step: each marked shot's error, the corrections and the doppler estimate with
// their warnings; applying writes them to the target and ends the wizard. With the link down it
// stays here and says so.
class CalibrationReviewState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A step of the calibration wizard")
    Q_PROPERTY(bool hasResult READ hasResult NOTIFY resultChanged)
    Q_PROPERTY(QVariantList sensorErrorRows READ sensorErrorRows NOTIFY resultChanged)
    Q_PROPERTY(QVariantList dopplerErrorRows READ dopplerErrorRows NOTIFY resultChanged)
    Q_PROPERTY(QString resultMessage READ resultMessage NOTIFY resultChanged)
    Q_PROPERTY(bool sensorSpecific READ sensorSpecific NOTIFY resultChanged)
    // key, value (text), isZero, separatorBefore; CAL_X and CAL_Y, then the eight per-sensor rows
    // when sensor-specific.
    Q_PROPERTY(QVariantList correctionRows READ correctionRows NOTIFY resultChanged)
    Q_PROPERTY(Warning correctionWarning READ correctionWarning NOTIFY resultChanged)
    Q_PROPERTY(QString correctionWarningText READ correctionWarningText NOTIFY resultChanged)
    Q_PROPERTY(bool hasDoppler READ hasDoppler NOTIFY resultChanged)
    Q_PROPERTY(QString dopplerMessage READ dopplerMessage NOTIFY resultChanged)
    Q_PROPERTY(bool dopplerAdjusted READ dopplerAdjusted NOTIFY resultChanged)
    Q_PROPERTY(QString dopplerCurrentText READ dopplerCurrentText NOTIFY resultChanged)
    Q_PROPERTY(QString dopplerNewText READ dopplerNewText NOTIFY resultChanged)
    Q_PROPERTY(QString dopplerDeltaText READ dopplerDeltaText NOTIFY resultChanged)
    Q_PROPERTY(Warning dopplerWarning READ dopplerWarning NOTIFY resultChanged)
    Q_PROPERTY(QString dopplerWarningText READ dopplerWarningText NOTIFY resultChanged)
    Q_PROPERTY(QString applyError READ applyError NOTIFY applyErrorChanged)

public:
    static constexpr int kNoticeMs = 4000;

    // How far a correction is from what software should correct.
    enum class Warning { None, Large, Excessive };
    Q_ENUM(Warning)

    CalibrationReviewState(const CalibrationMarkingState &marking, CalibrationLink &link,
                           CalibrationNavigation &navigation, QObject *parent = nullptr);

    const std::optional<CalibrationResult> &result() const { return m_result; }
    bool hasResult() const { return m_result.has_value(); }
    QVariantList sensorErrorRows() const { return errorRows(CalibrationShotType::sensorOffset); }
    QVariantList dopplerErrorRows() const { return errorRows(CalibrationShotType::doppler); }
    QString resultMessage() const { return m_result ? m_result->message : QString(); }
    bool sensorSpecific() const { return m_result && m_result->sensorSpecific; }
    QVariantList correctionRows() const;
    Warning correctionWarning() const;
    QString correctionWarningText() const;
    bool hasDoppler() const { return m_result && m_result->hasDoppler; }
    QString dopplerMessage() const { return m_result ? m_result->dopplerMessage : QString(); }
    bool dopplerAdjusted() const;
    QString dopplerCurrentText() const;
    QString dopplerNewText() const;
    QString dopplerDeltaText() const;
    Warning dopplerWarning() const;
    QString dopplerWarningText() const;
    QString applyError() const { return m_applyError; }

    // Back to the marking step; the marks stay.
    Q_INVOKABLE void redoMarking();
    // Sends the corrections and closes; with the link down it stays on this step and says so.
    Q_INVOKABLE void applyCalibration();

    void show(const CalibrationResult &result);
    void clear();

signals:
    void resultChanged();
    void applyErrorChanged();

private:
    void setResult(std::optional<CalibrationResult> result);
    void setApplyError(const QString &error);
    bool isShown() const;
    QVariantList errorRows(CalibrationShotType type) const;

    const CalibrationMarkingState &m_marking;
    CalibrationLink &m_link;
    CalibrationNavigation &m_navigation;
    std::optional<CalibrationResult> m_result;
    QString m_applyError;
};
