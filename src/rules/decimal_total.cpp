#include "rules/decimal_total.h"

#include <cmath>
#include <optional>

namespace DecimalTotal {

namespace {

// Sums past this many tenths are not totals of scores; they are left to ordinary arithmetic
// rather than rounded through an integer that could not hold them.
constexpr double kLargestTenths = 1e15;

bool inTenthsRange(double value)
{
    return std::isfinite(value) && std::fabs(value) * 10.0 < kLargestTenths;
}

// The whole number of tenths that `count` totals of mean `mean` add up to, when the mean can come
// from tenth-exact totals: its sum lies within a thousandth of a tenth of a whole one.
std::optional<qint64> sumOfMean(double mean, qint64 count)
{
    if (count <= 0 || !inTenthsRange(mean * double(count)))
        return std::nullopt;
    const double sumInTenths = mean * double(count) * 10.0;
    const double nearest = std::round(sumInTenths);
    if (std::fabs(sumInTenths - nearest) > 1e-3)
        return std::nullopt;
    return qint64(nearest);
}

} // namespace

qint64 tenths(double score)
{
    return inTenthsRange(score) ? std::llround(score * 10.0) : 0;
}

double fromTenths(qint64 tenths)
{
    return double(tenths) / 10.0;
}

double tenthExact(double total)
{
    return inTenthsRange(total) ? fromTenths(tenths(total)) : total;
}

double add(double total, double score)
{
    return fromTenths(tenths(total) + tenths(score));
}

double meanOfTenths(qint64 sumTenths, qint64 count)
{
    return count > 0 ? double(sumTenths) / (10.0 * double(count)) : 0.0;
}

double meanExact(double mean, qint64 count)
{
    const std::optional<qint64> sum = sumOfMean(mean, count);
    return sum ? meanOfTenths(*sum, count) : mean;
}

double meanWith(double mean, qint64 count, double score)
{
    if (count <= 0)
        return tenthExact(score);
    if (const std::optional<qint64> sum = sumOfMean(mean, count))
        return meanOfTenths(*sum + tenths(score), count + 1);
    return (double(count) * mean + score) / double(count + 1);
}

} // namespace DecimalTotal
