#pragma once

#include <QtGlobal>

// Decimal scores carry one decimal, and so does every total of them. Added up as binary reals
// they drift (the tenths 10.9, 10.2, ... of a 326.8 match sum to 326.79999999999995), so totals
// are kept in whole tenths: each score is taken as its nearest number of tenths, those are added
// as integers, and the total is the real nearest to that many tenths. Totals read back from files
// written with the drift come back exact through tenthExact.
namespace DecimalTotal {

// The nearest whole number of tenths to `score`; 0 for a value that is not finite.
qint64 tenths(double score);

// The real nearest to `tenths` tenths (3268 gives the same real as the literal 326.8).
double fromTenths(qint64 tenths);

// `total` put on its nearest tenth; a value that is not finite stays as it is.
double tenthExact(double total);

// `total` with `score` added, both taken as tenths.
double add(double total, double score);

// The sum of `scores` (any range of reals, or of records through `value`) taken as tenths.
template <typename Range, typename Value>
double sum(const Range &items, Value value)
{
    qint64 total = 0;
    for (const auto &item : items)
        total += tenths(value(item));
    return fromTenths(total);
}

template <typename Range>
double sum(const Range &scores)
{
    return sum(scores, [](double score) { return score; });
}

// The mean of `count` totals whose sum is `sumTenths` tenths, as the real nearest to it (the
// mean of 95.0 four times and 100.2 is 96.04 itself); 0 when `count` is not positive.
double meanOfTenths(qint64 sumTenths, qint64 count);

// A stored mean of `count` tenth-exact totals, with the drift of its own arithmetic taken off:
// the sum it stands for is put on its nearest tenth and divided again. A mean that cannot come
// from such totals (its sum is not within a thousandth of a tenth) stays as it is.
double meanExact(double mean, qint64 count);

// The running mean after one more total: `mean` of `count` totals, then `score`.
double meanWith(double mean, qint64 count, double score);

} // namespace DecimalTotal
