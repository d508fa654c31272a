#pragma once

#include "data/series.h"

#include <QString>

// Every form a series total takes: on the live grid and the rapid-fire layout, in the review, in
// the session reports and aloud. Views and reports call these and write no form of their own, so
// changing how a series total reads is a change to series_total_text.cpp alone.
namespace SeriesTotalText {

// The score form the screens share: with decimal scoring one decimal ("97.3"), else the whole
// number ("96"). The review's series card and its highest and lowest series, the report's series
// chips.
QString score(int total, double decimalTotal, bool decimal);
QString score(const Series &series, bool decimal);

// A card of the live grid: the score form, and nothing for a series that has no shots yet.
QString gridCard(const Series &series, bool decimal);
// The grid's sighting card: the score form of the sum of its shots ("0.0" or "0" without shots),
// from the shots or from their totals as a grid keeps them (the integer scores and the decimal
// scores in whole tenths, as DecimalTotal adds them).
QString sightingCard(const QList<Shot> &sightingShots, bool decimal);
QString sightingCard(int total, qint64 decimalTenths, bool decimal);

// A decimal total to one decimal, whatever the scoring ("0.0" for none): the rapid-fire layout,
// which scores 25 m hits in decimals only.
QString decimalOnly(double decimalTotal);

// The printed single page's form: always a whole number; with decimal scoring the decimal total
// rounded to the nearest, halves away from zero (98.6 reads "99").
QString whole(const Series &series, bool decimal);

// The shot details of a target page: the decimal total of its shots and the whole-number one,
// "97.3 (96)".
QString decimalAndInteger(double decimalTotal, int total);

// The full report's series line: the whole-number total and the decimal one, "96 (97.3)".
QString integerAndDecimal(const Series &series);

// The spoken form of a (25 m) series total: "Total 95 point 3", "Total 96".
QString spoken(double total);

} // namespace SeriesTotalText
