#pragma once

#include <QString>

struct CalibrationResult;

// The wizard's steps, as `CalibrationWizardState::step` numbers them.
namespace CalibrationStep {
inline constexpr int preparation = 0;
inline constexpr int shooting = 1;
inline constexpr int marking = 2;
inline constexpr int review = 3;
} // namespace CalibrationStep

// What a step of the calibration wizard asks of the wizard: the step shown, the moves between
// steps (each clears what the step it leads to must start without), the operator's notices and
// the end. The wizard is the one implementation; a step never reaches another step's actions.
class CalibrationNavigation
{
public:
    // One of CalibrationStep.
    virtual int step() const = 0;
    // To the shooting step with no shot, no mark and no result.
    virtual void startShooting() = 0;
    // To the marking step at its first shot, over the shots received.
    virtual void startMarking() = 0;
    // Back from the review to the marking step; the marks and the shot being marked stay.
    virtual void returnToMarking() = 0;
    // To the review of the corrections computed from the marks.
    virtual void showReview(const CalibrationResult &result) = 0;
    virtual void notify(const QString &text, int durationMs, bool isError) = 0;
    // The wizard is done; `notice` (maybe empty) is shown by whoever opened it.
    virtual void close(const QString &notice) = 0;

protected:
    ~CalibrationNavigation() = default;
};
