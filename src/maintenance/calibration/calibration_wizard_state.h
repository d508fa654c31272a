#pragma once

#include "maintenance/calibration/calibration_calculator.h"
#include "maintenance/calibration/calibration_shot.h"

#include "data/enums.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

class ConnectionHandler;
struct ConnectionStatus;
struct Shot;

// The calibration wizard: resets the target's calibration, collects the electronic position of
// each shot of the calibration sequence from the link, takes the operator's mark of each real
// hole, computes the corrections and sends them to the target. Four steps: preparation (0),
// shooting (1), marking (2), review (3). Nothing about a calibration is stored: the corrections
// live on the target.
//
// `isConnected` is the scoring screen's flag when the wizard was opened; it gates every command.
// Applying also checks the link itself, so corrections are never reported as applied when they
// could not be written.
class CalibrationWizardState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Opened by the command console")
    Q_PROPERTY(bool isConnected READ isConnected CONSTANT)
    Q_PROPERTY(int step READ step NOTIFY stepChanged)
    Q_PROPERTY(QString stepText READ stepText NOTIFY stepChanged)
    // Preparation.
    Q_PROPERTY(bool includeDoppler READ includeDoppler WRITE setIncludeDoppler NOTIFY includeDopplerChanged)
    Q_PROPERTY(int shotCount READ shotCount NOTIFY includeDopplerChanged)
    Q_PROPERTY(QString modeSubtitle READ modeSubtitle NOTIFY includeDopplerChanged)
    Q_PROPERTY(QStringList howItWorks READ howItWorks NOTIFY includeDopplerChanged)
    Q_PROPERTY(double currentDoppler READ currentDoppler NOTIFY currentDopplerChanged)
    Q_PROPERTY(QString currentDopplerText READ currentDopplerText NOTIFY currentDopplerChanged)
    // Shooting.
    Q_PROPERTY(int nextShotIndex READ nextShotIndex NOTIFY shotsChanged)
    Q_PROPERTY(bool allShotsReceived READ allShotsReceived NOTIFY shotsChanged)
    Q_PROPERTY(QString shootingHeading READ shootingHeading NOTIFY shotsChanged)
    Q_PROPERTY(QString phaseTag READ phaseTag NOTIFY shotsChanged)
    Q_PROPERTY(bool nextIsDoppler READ nextIsDoppler NOTIFY shotsChanged)
    Q_PROPERTY(QString aimText READ aimText NOTIFY shotsChanged)
    Q_PROPERTY(QString aimHint READ aimHint NOTIFY shotsChanged)
    // One row per entry of the sequence: shotNumber, text, received, isDoppler.
    Q_PROPERTY(QVariantList shotRows READ shotRows NOTIFY shotsChanged)
    // Marking.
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
    // Review.
    Q_PROPERTY(bool hasResult READ hasResult NOTIFY resultChanged)
    Q_PROPERTY(QVariantList sensorErrorRows READ sensorErrorRows NOTIFY resultChanged)
    Q_PROPERTY(QVariantList dopplerErrorRows READ dopplerErrorRows NOTIFY resultChanged)
    Q_PROPERTY(QString resultMessage READ resultMessage NOTIFY resultChanged)
    Q_PROPERTY(bool sensorSpecific READ sensorSpecific NOTIFY resultChanged)
    // key, value (text), isZero; CAL_X and CAL_Y, then the eight per-sensor rows when sensor-specific.
    Q_PROPERTY(QVariantList correctionRows READ correctionRows NOTIFY resultChanged)
    // "" / "large" / "excessive", with its text.
    Q_PROPERTY(QString correctionWarningLevel READ correctionWarningLevel NOTIFY resultChanged)
    Q_PROPERTY(QString correctionWarningText READ correctionWarningText NOTIFY resultChanged)
    Q_PROPERTY(bool hasDoppler READ hasDoppler NOTIFY resultChanged)
    Q_PROPERTY(QString dopplerMessage READ dopplerMessage NOTIFY resultChanged)
    Q_PROPERTY(bool dopplerAdjusted READ dopplerAdjusted NOTIFY resultChanged)
    Q_PROPERTY(QString dopplerCurrentText READ dopplerCurrentText NOTIFY resultChanged)
    Q_PROPERTY(QString dopplerNewText READ dopplerNewText NOTIFY resultChanged)
    Q_PROPERTY(QString dopplerDeltaText READ dopplerDeltaText NOTIFY resultChanged)
    Q_PROPERTY(QString dopplerWarningLevel READ dopplerWarningLevel NOTIFY resultChanged)
    Q_PROPERTY(QString dopplerWarningText READ dopplerWarningText NOTIFY resultChanged)
    Q_PROPERTY(QString applyError READ applyError NOTIFY applyErrorChanged)
    // Pictures.
    Q_PROPERTY(double zoomLevel READ zoomLevel NOTIFY zoomLevelChanged)
    Q_PROPERTY(QString zoomText READ zoomText NOTIFY zoomLevelChanged)
    Q_PROPERTY(bool canZoomIn READ canZoomIn NOTIFY zoomLevelChanged)
    Q_PROPERTY(bool canZoomOut READ canZoomOut NOTIFY zoomLevelChanged)
    Q_PROPERTY(bool disconnectDialogOpen READ disconnectDialogOpen NOTIFY disconnectDialogOpenChanged)

public:
    static constexpr double kNudgeStep = 0.1;   // mm per fine-adjust press
    static constexpr double kZoomStep = 0.25;
    static constexpr double kMinZoom = 0.5;
    static constexpr double kMaxZoom = 4.0;
    static constexpr int kStartNoticeMs = 2000;
    static constexpr int kResetNoticeMs = 4000;

    // `link` must outlive the wizard or the wizard must be disposed first (it stops listening then).
    CalibrationWizardState(EventType eventType, ConnectionHandler *link, bool isConnected, QObject *parent = nullptr);
    ~CalibrationWizardState() override;

    bool isConnected() const { return m_isConnected; }
    EventType eventType() const { return m_eventType; }
    int step() const { return m_step; }
    QString stepText() const;

    bool includeDoppler() const { return m_includeDoppler; }
    void setIncludeDoppler(bool include);
    int shotCount() const { return calibrationShotCount(m_includeDoppler); }
    QString modeSubtitle() const;
    QStringList howItWorks() const;
    double currentDoppler() const { return m_currentDoppler; }
    QString currentDopplerText() const;

    const QList<CalibrationShotPair> &shots() const { return m_shots; }
    int nextShotIndex() const { return m_nextShotIndex; }
    bool allShotsReceived() const { return m_nextShotIndex >= shotCount(); }
    QString shootingHeading() const;
    QString phaseTag() const;
    bool nextIsDoppler() const;
    QString aimText() const;
    QString aimHint() const;
    QVariantList shotRows() const;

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
    bool canGoNext() const { return m_markingIndex < shotCount() - 1; }
    bool allMarked() const;
    double crossX() const { return m_crossX; }
    double crossY() const { return m_crossY; }

    const std::optional<CalibrationResult> &result() const { return m_result; }
    bool hasResult() const { return m_result.has_value(); }
    QVariantList sensorErrorRows() const { return errorRows(CalibrationShotType::sensorOffset); }
    QVariantList dopplerErrorRows() const { return errorRows(CalibrationShotType::doppler); }
    QString resultMessage() const { return m_result ? m_result->message : QString(); }
    bool sensorSpecific() const { return m_result && m_result->sensorSpecific; }
    QVariantList correctionRows() const;
    QString correctionWarningLevel() const;
    QString correctionWarningText() const;
    bool hasDoppler() const { return m_result && m_result->hasDoppler; }
    QString dopplerMessage() const { return m_result ? m_result->dopplerMessage : QString(); }
    bool dopplerAdjusted() const;
    QString dopplerCurrentText() const;
    QString dopplerNewText() const;
    QString dopplerDeltaText() const;
    QString dopplerWarningLevel() const;
    QString dopplerWarningText() const;
    QString applyError() const { return m_applyError; }

    double zoomLevel() const { return m_zoomLevel; }
    QString zoomText() const;
    bool canZoomIn() const { return m_zoomLevel < kMaxZoom; }
    bool canZoomOut() const { return m_zoomLevel > kMinZoom; }
    bool disconnectDialogOpen() const { return m_disconnectDialogOpen; }

    // Preparation: sends the reset, then waits for shot 1.
    Q_INVOKABLE void startCalibration();
    // After the operator confirmed: sends the reset and stays on the preparation step.
    Q_INVOKABLE void resetToFactory();
    // Shooting.
    Q_INVOKABLE void resetAllShots();
    Q_INVOKABLE void goToMarking();
    // Marking.
    Q_INVOKABLE void previousShot();
    Q_INVOKABLE void nextShot();
    Q_INVOKABLE void nudgeMark(double dx, double dy);
    // Sets the current shot's mark (mm, y down), replacing any earlier one.
    Q_INVOKABLE void markCurrentShot(double x, double y);
    // The keyboard's way: moves the cross by (dx, dy) mm and marks where it stands.
    Q_INVOKABLE void moveCross(double dx, double dy);
    Q_INVOKABLE void markAtCross();
    Q_INVOKABLE void redoShots();
    // True when every shot is marked (the view then asks for confirmation); else a notice.
    Q_INVOKABLE bool confirmMarkings();
    Q_INVOKABLE void calculateAndShowResults();
    // Review.
    Q_INVOKABLE void redoMarking();
    // Sends the corrections and closes; with the link down it stays on the review step and says so.
    Q_INVOKABLE void applyCalibration();
    // Any step: closes without sending anything.
    Q_INVOKABLE void cancel();
    // The disconnect dialog's choices.
    Q_INVOKABLE void backToPreparation();
    Q_INVOKABLE void exitAfterDisconnect();
    // Pictures.
    Q_INVOKABLE void zoomIn();
    Q_INVOKABLE void zoomOut();

    // Stops listening to the link (also done on destruction).
    void dispose();

    // What the link hands over while the wizard is open.
    void handleCalibrationShot(const Shot &shot);

signals:
    void stepChanged();
    void includeDopplerChanged();
    void currentDopplerChanged();
    void shotsChanged();
    void markingChanged();
    void resultChanged();
    void applyErrorChanged();
    void zoomLevelChanged();
    void disconnectDialogOpenChanged();
    // A short notice for the operator.
    void notice(const QString &text, int durationMs, bool isError);
    // The wizard is done; `notice` (maybe empty) is shown by whoever opened it.
    void closeRequested(const QString &notice);

private:
    void onConnectionChanged(const ConnectionStatus &status);
    void readCurrentDoppler();
    void sendCommand(const char *key, int value);
    void sendResetCommands();
    void setStep(int step);
    void setResult(std::optional<CalibrationResult> result);
    void setApplyError(const QString &error);
    void setZoomLevel(double zoom);
    void resetCross();
    void close(const QString &notice = QString());
    CalibrationShotPair *currentShot();
    const CalibrationShotPair *currentShot() const;
    QVariantList errorRows(CalibrationShotType type) const;

    EventType m_eventType;
    QPointer<ConnectionHandler> m_link;
    bool m_isConnected;
    int m_step = 0;
    bool m_includeDoppler = false;
    QList<CalibrationShotPair> m_shots;
    int m_nextShotIndex = 0;
    int m_markingIndex = 0;
    double m_crossX = 0.0;
    double m_crossY = 0.0;
    std::optional<CalibrationResult> m_result;
    QString m_applyError;
    double m_currentDoppler = 55.0;
    double m_zoomLevel = 1.0;
    bool m_disconnectDialogOpen = false;
    bool m_closed = false;
    QList<QMetaObject::Connection> m_linkConnections;
};
