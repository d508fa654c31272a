/*
 * Gives the analysis records and enum values their texts and maps a match-type filter to its mode.
 * Dates go through one fixed English locale, so they read the same whatever the system language
 * is. A session and a notable series share the date and match-name helpers, so their texts agree.
 */
#include "analysis/analysis_records.h"

#include "rules/mode_traits.h"

#include <QLocale>

#include <algorithm>

namespace analysis {

namespace {

const QLocale &english()
{
    // Built on the first call and then shared; C++ guarantees that threads calling at once still
    // build it only once.
    static const QLocale locale(QLocale::English, QLocale::UnitedStates);
    return locale;
}

} // namespace

QString textForm(SessionCategory value)
{
    // The names are indexed by the enum's number, so their order must follow its declaration; the
    // three tables below work the same way.
    static const char *const names[] = {"completed", "unfinished", "practice"};
    return QStringLiteral("SessionCategory.") + QLatin1String(names[int(value)]);
}

QString textForm(TimeFilter value)
{
    static const char *const names[] = {"days7", "days30", "allTime", "custom"};
    return QStringLiteral("TimeFilter.") + QLatin1String(names[int(value)]);
}

QString textForm(MatchTypeFilter value)
{
    static const char *const names[] = {"all", "match40", "match60", "finals", "txAcademy", "catchMe", "practice"};
    return QStringLiteral("MatchTypeFilter.") + QLatin1String(names[int(value)]);
}

QString textForm(TrendDirection value)
{
    static const char *const names[] = {"improving", "stable", "declining"};
    return QStringLiteral("TrendDirection.") + QLatin1String(names[int(value)]);
}

std::optional<MatchMode> filterMode(MatchTypeFilter filter)
{
    switch (filter) {
    case MatchTypeFilter::all:
        // No mode here means no restriction, not an unknown filter.
        return std::nullopt;
    case MatchTypeFilter::match40:
        return MatchMode::match40;
    case MatchTypeFilter::match60:
        return MatchMode::match60;
    case MatchTypeFilter::finals:
        return MatchMode::finals;
    case MatchTypeFilter::txAcademy:
        return MatchMode::txAcademy;
    case MatchTypeFilter::catchMe:
        return MatchMode::catchMe;
    case MatchTypeFilter::practice:
        return MatchMode::practice;
    }
    return std::nullopt;
}

QString longDateText(const QDateTime &date)
{
    return english().toString(date.date(), QStringLiteral("MMM d, yyyy"));
}

QString shortDateText(const QDateTime &date)
{
    return english().toString(date.date(), QStringLiteral("MMM d"));
}

QString SessionDataPoint::formattedDate() const
{
    return longDateText(date);
}

QString SessionDataPoint::statusDisplay() const
{
    switch (category) {
    case SessionCategory::completed:
        return QStringLiteral("✓ Complete");
    case SessionCategory::unfinished:
        return QStringLiteral("⚠ %1/%2").arg(shotsFired).arg(requiredShots);
    case SessionCategory::practice:
        break;
    }
    // Practice counts series, not shots: shot counts of 10, 10 and 0 give "○ 2 series".
    return QStringLiteral("○ %1 series").arg(seriesWithShots());
}

QString SessionDataPoint::matchName() const
{
    return matchLabel(matchMode, eventType);
}

int SessionDataPoint::seriesWithShots() const
{
    return int(std::count_if(series.cbegin(), series.cend(), [](const SeriesDataPoint &s) { return s.shotCount > 0; }));
}

QString NotableSeries::description() const
{
    // isPractice decides the wording, whatever matchMode holds.
    const QString kind = isPractice ? QStringLiteral("Practice") : matchLabel(matchMode, eventType);
    // The three texts go in with one arg call, so a % sign inside one is never taken for a
    // placeholder. Stored series 0 is shown as 1.
    return QStringLiteral("Series %1 (%2, %3%4)")
        .arg(shownSeriesNumber(seriesNumber))
        .arg(kind, longDateText(date), unfinished ? QStringLiteral(", unfinished") : QString());
}

} // namespace analysis
