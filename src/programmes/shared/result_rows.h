#pragma once

#include "core/text_format.h"
#include "programmes/tx_trainer/tx_trainer_result_texts.h"

// The rows every programme's result dialog is built of (the dialog itself is the TX Trainer's
// result dialog, whose content is plain rows): a line, a box with a label and a figure, a box
// with an icon and a line, and the streak reset.
namespace ResultRows {

using TXTrainerResultTexts::Row;
using TXTrainerResultTexts::Tone;

inline Row line(QString text, Tone tone = Tone::text, bool bold = false)
{
    return Row{Row::Kind::line, std::move(text), {}, {}, tone, bold};
}

inline Row figureBox(QString label, QString figure, Tone tone)
{
    return Row{Row::Kind::box, std::move(label), std::move(figure), {}, tone, true};
}

inline Row iconBox(QString icon, QString text, Tone tone)
{
    return Row{Row::Kind::box, std::move(text), {}, std::move(icon), tone, true};
}

inline Row streakReset(int before)
{
    return iconBox(QStringLiteral("replay"), QStringLiteral("Streak Reset: %1 → 0").arg(before), Tone::reset);
}

// A whole number as the dialogs show limits and targets: halves away from zero (3.5 -> "4").
inline QString whole(double value)
{
    return fixedText(value, 0);
}

} // namespace ResultRows
