#pragma once

#include "data/enums.h"
#include "match/finals_records.h"

#include <QString>

#include <optional>

// Every text the score column's panels build from numbers: the header's figures and the finals
// panel's line. The panels' states bind these; nothing is formatted in the views. The programmes
// build their own figures' texts on the same forms.
namespace PanelTexts {

// The header's large total: the decimal total with one decimal place ("612.4"), or the integer
// total without decimals ("571").
QString headerTotal(bool decimal, double decimalTotal, int integerTotal);
// "Shots: " + fired + "/" + total, fired being the total less the shots remaining.
QString shotsProgress(int totalShots, int shotsRemaining);
// The follow-through switch's label: "FT 3s" while on, "FT " while off.
QString followThroughLabel(bool on, int seconds);
// A score with one decimal place ("9.0"), as the header's large line shows the last shot.
QString oneDecimal(double value);
// The whole part of a score, the fraction dropped ("628" of 628.7).
QString wholePart(double value);

// The 10 m final's panel line by its phase: "Sighting", "Series " + (index + 1) in the first
// stage, the controller's own series text in the second, "Completed".
QString finalsLine(FinalsPhase phase, int seriesIndex, const QString &seriesInfo);

} // namespace PanelTexts
