#pragma once

#include "data/enums.h"
#include "data/programme_stages.h"
#include "data/tx_trainer_records.h"

#include <QList>
#include <QString>

#include <optional>

// What the TX Trainer's result dialogs say: pure functions of the values each dialog is opened
// with, so every text and colour is decided (and tested) here and the view only lays it out.
namespace TXTrainerResultTexts {

// The meaning a colour carries in a dialog.
enum class Tone {
    text,      // the palette's main text colour
    secondary, // the palette's secondary text colour
    failed,    // red: the failed shot, the expired time, the short total
    met,       // green: the requirement, a win's score
    reset,     // orange: the streak reset
    progress,  // blue: the streak's progress
    unlocked,  // amber: a stage unlocked
    champion,  // purple: a champion win
};

// One line of a dialog's column: plain text, or a tinted box holding a label with its figure on
// the right, or an icon with one line.
struct Row
{
    enum class Kind { line, box };
    Kind kind = Kind::line;
    QString text;   // the line, or the box's label
    QString figure; // a box's figure on the right; empty for an icon box
    QString icon;   // a box's icon (an Icons name); empty for a label-and-figure box
    Tone tone = Tone::text;
    bool bold = false;

    bool operator==(const Row &) const = default;
};

struct Dialog
{
    enum class Kind { failure, timeExpired, championTotalFail, win };
    Kind kind = Kind::failure;
    QString title;
    QString titleIcon;
    Tone titleTone = Tone::text;
    Tone titleIconTone = Tone::text;
    QList<Row> rows;
    QString closing;      // the italic line at the bottom, centred
    bool smallClosing = false;
    QString button;
    QString buttonIcon;   // empty: no icon
    bool darkButton = false; // the palette's dark button colour with white text

    bool operator==(const Dialog &) const = default;
};

// The failure dialog's last line, by the failed shot's number n of t shots.
QString motivationalMessage(int shotNumber, int totalShots);

// "GAME OVER": shot `shotNumber` (0 when no attempt was judged) fell below the threshold.
Dialog failure(int shotNumber, std::optional<TXTrainerStage> stage, double score, double threshold,
               int previousStreak, int totalShots);
// "Time Expired": the clock ended the attempt with shots unfired.
Dialog timeExpired(int shotsFired, int shotsRequired);
// "TOTAL TOO LOW": a clean champion attempt whose total fell short.
Dialog championTotalFail(const ChampionCriteria &criteria, double integerTotal, double decimalTotal, int streakBefore);

// What the win dialog shows besides the attempt's stage and the progress after it.
struct WinFigures
{
    EventType event = EventType::airRifle10m;
    int totalShots = 60;
    double integerTotal = 0.0;
    double decimalTotal = 0.0;
    bool decimalDisplay = false;
};
// "PERFECT MATCH!", "CHAMPION WIN!" or, when the win advanced the stage, "LEVEL COMPLETE!" with
// the next stage's unlock.
Dialog win(TXTrainerStage stage, const TXTrainerProgress &progress, bool levelComplete, const WinFigures &figures);

} // namespace TXTrainerResultTexts
