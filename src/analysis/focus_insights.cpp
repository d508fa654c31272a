/*
 * Derives coaching messages from a match by running four independent rules over it and merging
 * what they return. The fatigue and series comparison rules average the recorded samples of each
 * series, looked up by series id, while the band and consistency rules use the focus level
 * attached to single shots. A rule with too little data, or with nothing notable to report,
 * returns an empty list, so analyze can append the results without checks before it filters and
 * sorts them. No state is kept between calls.
 */
#include "analysis/focus_insights.h"

#include "core/text_format.h"

#include <QMap>

#include <algorithm>
#include <array>
#include <cmath>

namespace analysis {

namespace {

// The samples must not be empty, since the sum is divided by their count; callers check this
// before they call.
double meanFocus(const QList<FocusSample> &samples)
{
    double sum = 0.0;
    for (const FocusSample &s : samples)
        sum += s.focus;
    return sum / double(samples.size());
}

double mean(const QList<double> &values)
{
    double sum = 0.0;
    for (double v : values)
        sum += v;
    return sum / double(values.size());
}

QString whole(double value) { return fixedText(value, 0); }

// Compares the average of series 2 to 4 with that of the last two measured series. It needs four
// series with samples, at least two of them in the baseline.
QList<FocusInsight> analyzeFatigue(const QList<Series> &series, const FocusSamplesBySeries &samples)
{
    if (series.size() < 4)
        return {};
    QMap<qsizetype, double> means; // by 0-based series position, ascending
    // Series without samples are skipped but positions are kept, so the baseline below still means
    // places in the match and not the first few measured series.
    for (qsizetype p = 0; p < series.size(); ++p) {
        const auto it = samples.constFind(series[p].id);
        if (it != samples.cend() && !it->isEmpty())
            means.insert(p, meanFocus(*it));
    }
    if (means.size() < 4)
        return {};
    QList<double> baseline;
    for (qsizetype p : {1, 2, 3}) {
        if (means.contains(p))
            baseline << means.value(p);
    }
    if (baseline.size() < 2)
        return {};
    const double b = mean(baseline);
    const QList<double> all = means.values();
    // The map iterates in key order, so the last two values belong to the latest measured series,
    // which need not be the last two of the match.
    const double l = (all[all.size() - 1] + all[all.size() - 2]) / 2.0;
    const double drop = b - l;
    if (drop > 12) {
        // Confidence grows with the drop beyond 12 points and reaches 1 at 32. From 70% to 44% the
        // drop is 26, which gives 14 / 20 = 0.7; a drop of 20 gives 0.4, which analyze filters
        // out.
        return {{QStringLiteral("😴"), QStringLiteral("Fatigue Detected"),
                 QStringLiteral("Focus dropped from ") + whole(b) + QStringLiteral("% (series 2-4) to ") + whole(l)
                     + QStringLiteral("% in the last 2 series — consider a breathing exercise between series."),
                 InsightType::warning, std::clamp((drop - 12) / 20, 0.0, 1.0)}};
    }
    // Rising focus gives a negative drop and counts as steady too. With just four series, the last
    // two are also part of the baseline, so this verdict waits for a fifth. Drops from 5 to 12
    // points yield no insight.
    if (drop < 5 && series.size() >= 5) {
        return {{QStringLiteral("💪"), QStringLiteral("Strong Endurance"),
                 QStringLiteral("Your focus remained steady throughout the match (") + whole(l)
                     + QStringLiteral("% in final series vs ") + whole(b) + QStringLiteral("% baseline)."),
                 InsightType::positive, 0.7}};
    }
    return {};
}

// Sorts the shots that have a focus level into five bands and reports the band with the highest
// mean score, set against the shots in the other bands.
QList<FocusInsight> analyzeFocusBands(const QList<Series> &series)
{
    struct Band
    {
        const char *name;
        double below; // upper bound, exclusive
        QList<double> scores;
    };
    std::array<Band, 5> bands{{{"<40%", 40, {}}, {"40-55%", 55, {}}, {"55-70%", 70, {}}, {"70-85%", 85, {}}, {">85%", INFINITY, {}}}};
    int pairs = 0;
    for (const Series &s : series) {
        for (const Shot &shot : s.shots) {
            if (!shot.focusLevel)
                continue;
            ++pairs;
            // Bands are tried in ascending order and the first upper bound above the level wins,
            // so 55 lands in "55-70%" and 85 in ">85%". Reordering the array would break this.
            for (Band &band : bands) {
                if (*shot.focusLevel < band.below) {
                    band.scores << shot.decimalScore;
                    break;
                }
            }
        }
    }
    if (pairs < 10)
        return {};
    int best = -1;
    double bestMean = 0.0;
    for (int i = 0; i < int(bands.size()); ++i) {
        // A band needs five shots to compete for best, yet smaller bands still count in the
        // average outside it.
        if (bands[i].scores.size() < 5)
            continue;
        const double m = mean(bands[i].scores);
        // The strict comparison keeps the lower band on a tie, and a band whose mean is 0 can't
        // become best.
        if (m > bestMean) {
            best = i;
            bestMean = m;
        }
    }
    if (best < 0)
        return {};
    double outsideSum = 0.0;
    qsizetype outsideCount = 0;
    for (int i = 0; i < int(bands.size()); ++i) {
        if (i == best)
            continue;
        for (double score : bands[i].scores)
            outsideSum += score;
        // The outside average is weighted by shots, not by bands: four shots averaging 9 and six
        // averaging 10 give 96 / 10 = 9.6.
        outsideCount += bands[i].scores.size();
    }
    const double outside = outsideCount > 0 ? outsideSum / double(outsideCount) : 0.0;
    return {{QStringLiteral("🎯"), QStringLiteral("Optimal Focus Zone"),
             QStringLiteral("Your best scores come at ") + QLatin1String(bands[best].name)
                 + QStringLiteral(" focus — shots in this range averaged ") + fixedText(bestMean, 1) + QStringLiteral(" vs ")
                 + fixedText(outside, 1) + QStringLiteral(" outside it."),
             InsightType::positive, bands[best].scores.size() >= 10 ? 0.9 : 0.7}};
}

QList<FocusInsight> analyzeSeriesComparison(const QList<Series> &series, const FocusSamplesBySeries &samples)
{
    if (series.size() < 2)
        return {};
    struct Record
    {
        double avgFocus;
        QString id;
        // Kept in the record because sorting by focus loses the match order that the message
        // refers to.
        qsizetype index; // 1-based place in the match
    };
    QList<Record> records;
    for (qsizetype p = 0; p < series.size(); ++p) {
        const auto it = samples.constFind(series[p].id);
        if (it != samples.cend() && !it->isEmpty())
            records.append({meanFocus(*it), series[p].id, p + 1});
    }
    if (records.size() < 2)
        return {};
    // Sorted from highest to lowest focus; among equal averages the earlier series stays in front.
    std::stable_sort(records.begin(), records.end(), [](const Record &a, const Record &b) { return a.avgFocus > b.avgFocus; });
    const Record &first = records.first();
    const Record &last = records.last();
    const double spread = first.avgFocus - last.avgFocus;
    if (spread > 15) {
        // A spread of 18 points gives a confidence of 0.6, and from 30 on it is 1. Spreads from 8
        // to 15 yield no insight.
        return {{QStringLiteral("📊"), QStringLiteral("Series Focus Variation"),
                 QStringLiteral("Series ") + QString::number(first.index) + QStringLiteral(" was your best focus series (")
                     + whole(first.avgFocus) + QStringLiteral("%) and Series ") + QString::number(last.index)
                     + QStringLiteral(" was your lowest (") + whole(last.avgFocus) + QStringLiteral("%) — what changed between them?"),
                 InsightType::suggestion, std::clamp(spread / 30, 0.5, 1.0)}};
    }
    if (spread < 8 && records.size() >= 3) {
        return {{QStringLiteral("✅"), QStringLiteral("Consistent Across Series"),
                 QStringLiteral("Your focus was remarkably consistent across all series (only ") + whole(spread)
                     + QStringLiteral("% variation). Great mental discipline."),
                 InsightType::positive, 0.7}};
    }
    return {};
}

// Measures how far the focus levels of single shots scatter around their mean across the whole
// match. Once five shots have a level, one of the three verdicts is returned.
QList<FocusInsight> analyzeConsistency(const QList<Series> &series)
{
    QList<double> levels;
    for (const Series &s : series) {
        for (const Shot &shot : s.shots) {
            if (shot.focusLevel)
                levels << *shot.focusLevel;
        }
    }
    if (levels.size() < 5)
        return {};
    const double m = mean(levels);
    double squares = 0.0;
    for (double v : levels)
        squares += (v - m) * (v - m);
    // Standard deviation over the full count: levels 50, 50, 60, 70 and 70 have mean 60 and
    // squares summing to 400, so it is the root of 80, about 8.9, which rates as excellent.
    const double sd = std::sqrt(squares / double(levels.size()));
    if (sd > 20) {
        return {{QStringLiteral("💡"), QStringLiteral("Inconsistent Focus"),
                 QStringLiteral("Your shot-to-shot focus varied by ±") + whole(sd)
                     + QStringLiteral("% — a consistent pre-shot routine could reduce this variation."),
                 InsightType::suggestion, 0.8}};
    }
    // Both ends belong to this middle verdict: exactly 10 and exactly 20 are moderate.
    if (sd >= 10) {
        return {{QStringLiteral("\u2139\uFE0F"), QStringLiteral("Moderate Focus Variance"),
                 QStringLiteral("Your focus varied by ±") + whole(sd)
                     + QStringLiteral("% between shots. This is typical but could be improved with mental training."),
                 InsightType::neutral, 0.6}};
    }
    return {{QStringLiteral("✅"), QStringLiteral("Excellent Consistency"),
             QStringLiteral("Your focus consistency is excellent (±") + whole(sd)
                 + QStringLiteral("% variation) — strong mental discipline throughout the match."),
             InsightType::positive, 0.85}};
}

} // namespace

QList<FocusInsight> FocusInsightsEngine::analyze(const QList<Series> &series, const FocusSamplesBySeries &samples)
{
    QList<FocusInsight> all = analyzeFatigue(series, samples);
    all << analyzeFocusBands(series) << analyzeSeriesComparison(series, samples) << analyzeConsistency(series);
    QList<FocusInsight> kept;
    for (const FocusInsight &insight : all) {
        // The bound is strict, so a confidence of exactly 0.5 is dropped.
        if (insight.confidence > 0.5)
            kept << insight;
    }
    // Compares the enum values, so the declaration order of InsightType decides the display order.
    // Within a type the order of the rule calls above remains, which puts the band insight ahead
    // of the consistency one when both are positive.
    std::stable_sort(kept.begin(), kept.end(), [](const FocusInsight &a, const FocusInsight &b) { return a.type < b.type; });
    return kept;
}

} // namespace analysis
