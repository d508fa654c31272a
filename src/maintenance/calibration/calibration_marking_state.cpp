/*
 * Holds the received shots and lets the operator step through them, placing a mark on each. A tap,
 * a nudge and the keyboard's cross all end in markCurrentShot, which writes the mark into the
 * list; one signal then refreshes every property of the view. Operator actions are ignored unless
 * the marking step is shown. Once all shots are marked, the list goes to the calculator and its
 * result to the review.
 */
#include "maintenance/calibration/calibration_marking_state.h"

#include "maintenance/calibration/calibration_calculator.h"
#include "maintenance/calibration/calibration_navigation.h"
#include "maintenance/calibration/calibration_preparation_state.h"

#include "core/text_format.h"

#include <QDebug>

#include <algorithm>
#include <cmath>

namespace {

QString coordinateText(double x, double y)
{
    return QStringLiteral("X=") + fixedText(x, 1) + QStringLiteral("  Y=") + fixedText(y, 1);
}

} // namespace

// Both references are kept, so the preparation state and the navigation must outlive this object.
CalibrationMarkingState::CalibrationMarkingState(const CalibrationPreparationState &preparation,
                                                 CalibrationNavigation &navigation, QObject *parent)
    : QObject(parent), m_preparation(preparation), m_navigation(navigation)
{
    // The headings and the way between shots count the shots of the chosen sequence.
    connect(&preparation, &CalibrationPreparationState::includeDopplerChanged, this, &CalibrationMarkingState::markingChanged);
}

int CalibrationMarkingState::shotCount() const
{
    return m_preparation.shotCount();
}

bool CalibrationMarkingState::isShown() const
{
    return m_navigation.step() == CalibrationStep::marking;
}

void CalibrationMarkingState::begin(const QList<CalibrationShotPair> &shots)
{
    m_shots = shots;
    m_markingIndex = 0;
    // Reads the current shot, so the list and the index have to be set first.
    resetCross();
    emit markingChanged();
}

void CalibrationMarkingState::resume()
{
    resetCross();
    emit markingChanged();
}

void CalibrationMarkingState::clear()
{
    m_shots.clear();
    m_markingIndex = 0;
    resetCross();
    emit markingChanged();
}

CalibrationShotPair *CalibrationMarkingState::currentShot()
{
    // Null before any shots arrive and after clear(); callers test for it.
    return m_markingIndex >= 0 && m_markingIndex < m_shots.size() ? &m_shots[m_markingIndex] : nullptr;
}

const CalibrationShotPair *CalibrationMarkingState::currentShot() const
{
    return m_markingIndex >= 0 && m_markingIndex < m_shots.size() ? &m_shots[m_markingIndex] : nullptr;
}

QString CalibrationMarkingState::markingHeading() const
{
    // The index counts from 0 and the heading from 1; the total comes from the chosen sequence,
    // not from the list held here.
    return QStringLiteral("Marking Shot %1 of %2").arg(m_markingIndex + 1).arg(shotCount());
}

QString CalibrationMarkingState::currentLabel() const
{
    const CalibrationShotPair *shot = currentShot();
    return shot ? shot->label : QString();
}

bool CalibrationMarkingState::currentIsDoppler() const
{
    const CalibrationShotPair *shot = currentShot();
    return shot && shot->shotType == CalibrationShotType::doppler;
}

bool CalibrationMarkingState::currentIsMarked() const
{
    const CalibrationShotPair *shot = currentShot();
    return shot && shot->isMarked();
}

QString CalibrationMarkingState::electronicText() const
{
    const CalibrationShotPair *shot = currentShot();
    return shot ? coordinateText(shot->electronicX, shot->electronicY) : QString();
}

QString CalibrationMarkingState::markedText() const
{
    const CalibrationShotPair *shot = currentShot();
    if (!shot || !shot->isMarked())
        return QStringLiteral("Tap on target to mark");
    // Dereferencing is allowed here because unmarked shots have already returned.
    return coordinateText(*shot->markedX, *shot->markedY);
}

QString CalibrationMarkingState::errorText() const
{
    const CalibrationShotPair *shot = currentShot();
    if (!shot || !shot->isMarked())
        return QString();
    return QStringLiteral("Error: ") + fixedText(shot->errorMagnitude(), 2) + QStringLiteral(" mm");
}

QString CalibrationMarkingState::positionText() const
{
    return QStringLiteral("%1 / %2").arg(m_markingIndex + 1).arg(shotCount());
}

bool CalibrationMarkingState::canGoNext() const
{
    return m_markingIndex < shotCount() - 1;
}

bool CalibrationMarkingState::allMarked() const
{
    // all_of is true for an empty list, so the size comparison is what keeps missing shots from
    // passing as marked.
    return m_shots.size() == shotCount()
           && std::all_of(m_shots.begin(), m_shots.end(), [](const CalibrationShotPair &shot) { return shot.isMarked(); });
}

void CalibrationMarkingState::resetCross()
{
    const CalibrationShotPair *shot = currentShot();
    // An unmarked shot puts the cross on its reported point; without a shot it goes to the centre.
    m_crossX = shot ? shot->markedX.value_or(shot->electronicX) : 0.0;
    m_crossY = shot ? shot->markedY.value_or(shot->electronicY) : 0.0;
}

void CalibrationMarkingState::previousShot()
{
    if (!isShown() || !canGoPrevious())
        return;
    --m_markingIndex;
    // Without this the cross would keep the position it had on the shot just left.
    resetCross();
    emit markingChanged();
}

void CalibrationMarkingState::nextShot()
{
    if (!isShown() || !canGoNext())
        return;
    ++m_markingIndex;
    resetCross();
    emit markingChanged();
}

void CalibrationMarkingState::markCurrentShot(double x, double y)
{
    CalibrationShotPair *shot = currentShot();
    // NaN or infinity would spread through the calculator's sums into the corrections, so such a
    // position is dropped and the earlier mark stays.
    if (!isShown() || !shot || !std::isfinite(x) || !std::isfinite(y))
        return;
    shot->markedX = x;
    shot->markedY = y;
    // The cross follows a tap or a nudge, so the next keyboard move starts from the new mark.
    m_crossX = x;
    m_crossY = y;
    emit markingChanged();
}

void CalibrationMarkingState::nudgeMark(double dx, double dy)
{
    CalibrationShotPair *shot = currentShot();
    if (!isShown() || !shot)
        return;
    // The first nudge also creates the mark: a shot reported at x 12.0 and nudged by 0.1 is marked
    // at 12.1, with y taken from the report. Going through markCurrentShot applies its checks and
    // sends the signal.
    markCurrentShot(shot->markedX.value_or(shot->electronicX) + dx, shot->markedY.value_or(shot->electronicY) + dy);
}

void CalibrationMarkingState::moveCross(double dx, double dy)
{
    if (!isShown() || !currentShot())
        return;
    // Only the cross moves; the shot's mark stays as it was until markAtCross().
    m_crossX += dx;
    m_crossY += dy;
    emit markingChanged();
}

void CalibrationMarkingState::markAtCross()
{
    markCurrentShot(m_crossX, m_crossY);
}

void CalibrationMarkingState::redoShots()
{
    if (!isShown())
        return;
    // Nothing is cleared here: dropping the shots and marks is part of the navigation's move.
    m_navigation.startShooting();
}

bool CalibrationMarkingState::confirmMarkings()
{
    if (allMarked())
        return true;
    m_navigation.notify(QStringLiteral("Please mark all %1 shots first").arg(shotCount()), kNoticeMs, false);
    return false;
}

void CalibrationMarkingState::calculateAndShowResults()
{
    // Checked again because the view can call this without confirmMarkings(), and the calculator
    // needs every sensor shot marked.
    if (!isShown() || !allMarked())
        return;
    // Computed afresh from the marks as they stand, so marks changed after a return from the
    // review are taken in.
    const CalibrationResult result = CalibrationCalculator().calculate(m_shots, m_preparation.currentDoppler());
    qDebug().noquote() << result.toString();
    m_navigation.showReview(result);
}
