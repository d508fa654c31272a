#pragma once

#include "maintenance/calibration/calibration_link.h"
#include "maintenance/calibration/calibration_marking_state.h"
#include "maintenance/calibration/calibration_navigation.h"
#include "maintenance/calibration/calibration_preparation_state.h"
#include "maintenance/calibration/calibration_review_state.h"
#include "maintenance/calibration/calibration_shooting_state.h"

#include "data/enums.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class ConnectionHandler;
struct ConnectionStatus;
struct Shot;

// The calibration wizard: resets the target's calibration, collects the electronic position of
// each shot of the calibration sequence from the link, takes the operator's mark of each real
// hole, computes the corrections and sends them to the target. Nothing about a calibration is
// stored: the corrections live on the target.
//
// Each of the four steps is an object of its own that its view binds to: `preparation` (0),
// `shooting` (1), `marking` (2), `review` (3). The wizard holds what spans them: the step shown
// and the moves between steps, the link (its shots go to the shooting step; its loss opens the
// disconnect dialog), the picture's zoom, the notices and the end.
class CalibrationWizardState : public QObject, private CalibrationNavigation
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Opened by the command console")
    Q_PROPERTY(bool isConnected READ isConnected CONSTANT)
    Q_PROPERTY(int step READ step NOTIFY stepChanged)
    Q_PROPERTY(QString stepText READ stepText NOTIFY stepChanged)
    Q_PROPERTY(CalibrationPreparationState *preparation READ preparation CONSTANT)
    Q_PROPERTY(CalibrationShootingState *shooting READ shooting CONSTANT)
    Q_PROPERTY(CalibrationMarkingState *marking READ marking CONSTANT)
    Q_PROPERTY(CalibrationReviewState *review READ review CONSTANT)
    // The picture of steps 2 to 4.
    Q_PROPERTY(double zoomLevel READ zoomLevel NOTIFY zoomLevelChanged)
    Q_PROPERTY(QString zoomText READ zoomText NOTIFY zoomLevelChanged)
    Q_PROPERTY(bool canZoomIn READ canZoomIn NOTIFY zoomLevelChanged)
    Q_PROPERTY(bool canZoomOut READ canZoomOut NOTIFY zoomLevelChanged)
    Q_PROPERTY(bool disconnectDialogOpen READ disconnectDialogOpen NOTIFY disconnectDialogOpenChanged)

public:
    static constexpr double kZoomStep = 0.25;
    static constexpr double kMinZoom = 0.5;
    static constexpr double kMaxZoom = 4.0;

    // `link` must outlive the wizard or the wizard must be disposed first (it stops listening then).
    CalibrationWizardState(EventType eventType, ConnectionHandler *link, bool isConnected, QObject *parent = nullptr);
    ~CalibrationWizardState() override;

    bool isConnected() const { return m_link.isConnected(); }
    EventType eventType() const { return m_eventType; }
    int step() const override { return m_step; }
    QString stepText() const;

    CalibrationPreparationState *preparation() const { return m_preparation; }
    CalibrationShootingState *shooting() const { return m_shooting; }
    CalibrationMarkingState *marking() const { return m_marking; }
    CalibrationReviewState *review() const { return m_review; }

    // What the picture shows: the shots as received while shooting, with their marks after.
    const QList<CalibrationShotPair> &shots() const;

    double zoomLevel() const { return m_zoomLevel; }
    QString zoomText() const;
    bool canZoomIn() const { return m_zoomLevel < kMaxZoom; }
    bool canZoomOut() const { return m_zoomLevel > kMinZoom; }
    bool disconnectDialogOpen() const { return m_disconnectDialogOpen; }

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
    void zoomLevelChanged();
    void disconnectDialogOpenChanged();
    // A short notice for the operator.
    void notice(const QString &text, int durationMs, bool isError);
    // The wizard is done; `notice` (maybe empty) is shown by whoever opened it.
    void closeRequested(const QString &notice);

private:
    // CalibrationNavigation.
    void startShooting() override;
    void startMarking() override;
    void returnToMarking() override;
    void showReview(const CalibrationResult &result) override;
    void notify(const QString &text, int durationMs, bool isError) override;
    void close(const QString &notice) override;

    void onConnectionChanged(const ConnectionStatus &status);
    void setStep(int step);
    void setZoomLevel(double zoom);
    void clearSteps();

    EventType m_eventType;
    CalibrationLink m_link;
    int m_step = CalibrationStep::preparation;
    CalibrationPreparationState *m_preparation;
    CalibrationShootingState *m_shooting;
    CalibrationMarkingState *m_marking;
    CalibrationReviewState *m_review;
    double m_zoomLevel = 1.0;
    bool m_disconnectDialogOpen = false;
    bool m_closed = false;
    QList<QMetaObject::Connection> m_linkConnections;
};
