// Decimal totals kept in whole tenths: sums that drift as binary reals come out exact, and totals
// stored with the drift come back exact.

#include "rules/decimal_total.h"

#include <QList>

#include <cmath>

#include <gtest/gtest.h>

namespace {

// Series of shot decimals whose running binary sum drifts off its tenth.
struct DriftCase
{
    const char *name;
    QList<double> shots;
    double exact;      // the total as written
    double drifted;    // what adding the reals one by one gives
};

QList<double> tens(int count, double score)
{
    return QList<double>(count, score);
}

QList<DriftCase> driftCases()
{
    // A 50 m free pistol match of 326.8: ten 10.9, then 10.7 and nine 10.9, then ten 10.9.
    QList<double> freePistol = tens(10, 10.9);
    freePistol << 10.7 << tens(9, 10.9) << tens(10, 10.9);
    return {
        {"ten 10.9", tens(10, 10.9), 109.0, 109.00000000000003},
        {"free pistol match", freePistol, 326.8, 326.79999999999995},
        {"a 98.6 series", {10.3, 9.2, 9.6, 9.0, 10.8, 10.0, 10.2, 9.9, 9.7, 9.9}, 98.6, 98.60000000000002},
        {"a 3P match of 309.0",
         {10.2, 10.1, 9.8, 10.5, 10.4, 10.2, 9.8, 10.5, 10.3, 10.0, 9.9, 10.2, 10.6, 10.2, 10.6,
          10.4, 10.3, 10.4, 10.6, 10.6, 10.6, 10.5, 10.5, 10.3, 10.2, 9.8, 10.5, 10.1, 10.6, 10.3},
         309.0, 309.00000000000006},
    };
}

TEST(DecimalTotal, SumsThatDriftAsRealsAreExactInTenths)
{
    for (const DriftCase &c : driftCases()) {
        SCOPED_TRACE(c.name);
        double naive = 0.0, running = 0.0;
        for (double shot : c.shots) {
            naive += shot;
            running = DecimalTotal::add(running, shot);
        }
        ASSERT_EQ(naive, c.drifted) << "the fixture no longer drifts";
        EXPECT_EQ(DecimalTotal::sum(c.shots), c.exact);
        EXPECT_EQ(running, c.exact);
        // A total stored with the drift reads back as the tenth it stands for.
        EXPECT_EQ(DecimalTotal::tenthExact(c.drifted), c.exact);
    }
}

TEST(DecimalTotal, TenthsOfOddValues)
{
    EXPECT_EQ(DecimalTotal::tenths(-3.25), -33); // half-way goes away from zero
    EXPECT_EQ(DecimalTotal::tenths(qQNaN()), 0);
    EXPECT_EQ(DecimalTotal::tenths(qInf()), 0);
    EXPECT_TRUE(std::isnan(DecimalTotal::tenthExact(qQNaN())));
    EXPECT_EQ(DecimalTotal::tenthExact(1e300), 1e300); // beyond any total: left alone
    EXPECT_EQ(DecimalTotal::fromTenths(3268), 326.8);
}

TEST(DecimalTotal, RunningMeansOfTotals)
{
    // Four sessions averaging 95.0, then one of 100.2: 96.04 exactly.
    EXPECT_EQ(DecimalTotal::meanWith(95.0, 4, 100.2), 96.04);
    // The first total is its own mean, without the drift it was stored with.
    EXPECT_EQ(DecimalTotal::meanWith(0.0, 0, 326.79999999999995), 326.8);
    // A mean stored with the drift of the totals it was made of: (109.0 + 98.6) / 2 = 103.8.
    const double driftedMean = (109.00000000000003 + 98.60000000000002) / 2.0;
    ASSERT_NE(driftedMean, 103.8);
    EXPECT_EQ(DecimalTotal::meanExact(driftedMean, 2), 103.8);
    EXPECT_EQ(DecimalTotal::meanWith(driftedMean, 2, 326.8), 5344 / 30.0);
    // A mean no tenth-exact totals give stays, and so does one of no totals.
    EXPECT_EQ(DecimalTotal::meanExact(100.123456, 3), 100.123456);
    EXPECT_EQ(DecimalTotal::meanExact(12.5, 0), 12.5);
    EXPECT_EQ(DecimalTotal::meanOfTenths(5, 0), 0.0);
}

} // namespace
