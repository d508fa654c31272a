/*
 * Runs the calibration wizard by moving between four step objects and passing data from one to the
 * next. Shots from the link go to the shooting step, whose list is handed to the marking step, and
 * a computed result goes to the review step. The steps ask for these moves through the navigation
 * interface that the wizard implements. Losing the link opens a dialog, and closing ends the
 * listening for good.
 */
#include "maintenance/calibration/calibration_wizard_state.h"

#include "data/shot.h"
#include "link/connection_handler.h"

#include <cmath>

// Members are built in the order the header declares them, and that order matters: the link comes
// before the steps that take it, preparation before shooting and marking, and marking before
// review.
CalibrationWizardState::CalibrationWizardState(EventType eventType, ConnectionHandler *link, bool isConnected,
                                               QObject *parent)
    : QObject(parent)
    , m_eventType(eventType)
    , m_link(link, isConnected)
    , m_preparation(new CalibrationPreparationState(eventType, m_link, *this, this))
    , m_shooting(new CalibrationShootingState(*m_preparation, *this, this))
    , m_marking(new CalibrationMarkingState(*m_preparation, *this, this))
    , m_review(new CalibrationReviewState(*m_marking, m_link, *this, this))
{
    // A null link is accepted; the wizard then simply listens to nothing.
    if (link) {
        m_linkConnections.append(connect(link, &ConnectionHandler::calibrationShot, this,
                                         &CalibrationWizardState::handleCalibrationShot));
        m_linkConnections.append(connect(link, &ConnectionHandler::statusChanged, this,
                                         &CalibrationWizardState::onConnectionChanged));
    }
}

CalibrationWizardState::~CalibrationWizardState()
{
    dispose();
}

void CalibrationWizardState::dispose()
{
    // Both close() and the destructor come through here; once the list is cleared, a second call
    // has nothing left to do.
    for (const QMetaObject::Connection &connection : std::as_const(m_linkConnections))
        disconnect(connection);
    m_linkConnections.clear();
}

QString CalibrationWizardState::stepText() const
{
    return QStringLiteral("Step %1 of 4").arg(m_step + 1);
}

const QList<CalibrationShotPair> &CalibrationWizardState::shots() const
{
    return m_step >= CalibrationStep::marking ? m_marking->shots() : m_shooting->shots();
}

void CalibrationWizardState::setStep(int step)
{
    if (step == m_step)
        return;
    m_step = step;
    emit stepChanged();
}

void CalibrationWizardState::clearSteps()
{
    m_shooting->clear();
    m_marking->clear();
    m_review->clear();
}

void CalibrationWizardState::handleCalibrationShot(const Shot &shot)
{
    m_shooting->takeShot(shot.x, shot.y);
}

void CalibrationWizardState::startShooting()
{
    // The steps are emptied before stepChanged goes out, so views reacting to it find no shots
    // from an earlier run.
    clearSteps();
    setStep(CalibrationStep::shooting);
}

void CalibrationWizardState::startMarking()
{
    // The marking step needs its shots before the step changes, since shots() reads from it from
    // then on.
    m_marking->begin(m_shooting->shots());
    setStep(CalibrationStep::marking);
}

void CalibrationWizardState::returnToMarking()
{
    m_review->clear();
    m_marking->resume();
    setStep(CalibrationStep::marking);
}

void CalibrationWizardState::showReview(const CalibrationResult &result)
{
    m_review->show(result);
    setStep(CalibrationStep::review);
}

void CalibrationWizardState::notify(const QString &text, int durationMs, bool isError)
{
    emit notice(text, durationMs, isError);
}

void CalibrationWizardState::cancel()
{
    close(QString());
}

void CalibrationWizardState::onConnectionChanged(const ConnectionStatus &status)
{
    // A loss during preparation opens no dialog, and repeated reports while it is open are
    // ignored.
    if (m_closed || status.connected || m_step < CalibrationStep::shooting || m_disconnectDialogOpen)
        return;
    m_disconnectDialogOpen = true;
    emit disconnectDialogOpenChanged();
}

void CalibrationWizardState::backToPreparation()
{
    if (!m_disconnectDialogOpen)
        return;
    m_disconnectDialogOpen = false;
    emit disconnectDialogOpenChanged();
    clearSteps();
    setStep(CalibrationStep::preparation);
}

void CalibrationWizardState::exitAfterDisconnect()
{
    if (m_disconnectDialogOpen) {
        m_disconnectDialogOpen = false;
        emit disconnectDialogOpenChanged();
    }
    close(QString());
}

void CalibrationWizardState::close(const QString &notice)
{
    if (m_closed)
        return;
    // Set before the signal, so a listener that calls back into close() cannot cause a second
    // closeRequested.
    m_closed = true;
    dispose();
    emit closeRequested(notice);
}

QString CalibrationWizardState::zoomText() const
{
    return QString::number(std::lround(m_zoomLevel * 100)) + QLatin1Char('%');
}

void CalibrationWizardState::setZoomLevel(double zoom)
{
    // Exact comparison works because steps of 0.25 have no rounding error: from 1.0, two steps
    // down reach 0.5 and twelve up reach 4.0.
    if (zoom == m_zoomLevel)
        return;
    m_zoomLevel = zoom;
    emit zoomLevelChanged();
}

void CalibrationWizardState::zoomIn()
{
    if (canZoomIn())
        setZoomLevel(m_zoomLevel + kZoomStep);
}

void CalibrationWizardState::zoomOut()
{
    if (canZoomOut())
        setZoomLevel(m_zoomLevel - kZoomStep);
}
