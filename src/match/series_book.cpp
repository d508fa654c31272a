// The series book: series, indices, totals and what remains, and where a full series leads.

#include "match/series_book.h"

#include "core/app_logger.h"
#include "rules/decimal_total.h"
#include "rules/match_format.h"
#include "rules/mode_traits.h"

#include <QUuid>

#include <stdexcept>
#include <string>

namespace {

QString newUuid()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

} // namespace

SeriesBook::SeriesBook(SeriesFormat format, QObject *parent) : QObject(parent), m_format(std::move(format)) {}

// New series take the session id held at this moment, so setSessionId() has to come first. The
// indices and totals are not touched here.
void SeriesBook::begin(int count, int totalShots)
{
    setShotsRemaining(totalShots);
    m_series.clear();
    for (int i = 0; i < count; ++i)
        m_series.append(Series(i, newUuid(), m_sessionId));
    emit seriesChanged();
}

// Sets the series and the current index only; the pending index, the totals and the shots
// remaining keep their values.
void SeriesBook::restore(QList<Series> series)
{
    m_series = std::move(series);
    emit seriesChanged();
    int index = 0;
    // Searches from the end and looks at match shots only, so a series with nothing but sighting
    // shots is passed over. Without any match shot the index stays 0.
    for (int i = int(m_series.size()) - 1; i >= 0; --i) {
        if (!m_series[i].shots.isEmpty()) {
            index = i;
            break;
        }
    }
    // If series 2 of six is the last with shots and is full, the match resumes in series 3. A full
    // last series stays current, and an empty list fails the first test, so nothing is read from
    // it.
    if (index < m_series.size() - 1 && isSeriesComplete(int(m_series[index].shots.size()), m_format.shotsPerSeries(index)))
        ++index;
    setCurrentSeriesIndex(index);
}

// Unlike begin(), this keeps the series themselves and their ids and empties them in place.
void SeriesBook::clearShots(int totalShots)
{
    setShotsRemaining(totalShots);
    setTotals(0, 0.0);
    for (Series &series : m_series) {
        series.shots.clear();
        series.sightingShots.clear();
        series.totalScore = 0;
        series.decimalTotalScore = 0.0;
    }
    emit seriesChanged();
    setCurrentSeriesIndex(0);
    setPendingSeriesIndex(0);
}

// Moves forward only. A full series thus stays current, and on view, until the next shot is about
// to be filed.
void SeriesBook::moveToPendingSeries()
{
    if (m_currentSeriesIndex < m_pendingSeriesIndex)
        setCurrentSeriesIndex(m_pendingSeriesIndex);
}

// The reference points into the list: appending a series may move the elements, so it must not be
// kept across appendSeries().
Series &SeriesBook::seriesAt(int index)
{
    if (index < 0 || index >= m_series.size())
        throw std::out_of_range("no series " + std::to_string(index) + " in the session");
    return m_series[index];
}

// Totals and shots remaining stay as they are, and no seriesChanged is sent; publishSeries() does
// that once the shot has been dealt with.
void SeriesBook::addSightingShot(int index, const Shot &shot)
{
    seriesAt(index).sightingShots.append(shot);
}

void SeriesBook::addMatchShot(int index, const Shot &shot)
{
    // Looked up first, so that a bad index throws before any total has changed.
    Series &series = seriesAt(index);
    series.shots.append(shot);
    series.totalScore += shot.score;
    series.decimalTotalScore = DecimalTotal::add(series.decimalTotalScore, shot.decimalScore);
    setTotals(m_totalScore + shot.score, DecimalTotal::add(m_totalDecimalScore, shot.decimalScore));
    setShotsRemaining(m_shotsRemaining - 1);
}

// Sets the pending index at most, never the current one, so the move waits for
// moveToPendingSeries(). The branches go from the 25 m course to the ISSF match to modes that grow
// their series, and the first that fits decides.
SeriesBook::AfterFullSeries SeriesBook::completeSeries(int totalShots)
{
    const ModeTraits &traits = modeTraits(m_format.mode);
    if (m_format.has25mCourse()) {
        // A 25 m course of a set number of series: the 25 m flow ends a match after its last
        // series; a final ends on the shot that fills it.
        if (m_currentSeriesIndex >= m_format.totalSeriesFor25mMatch() - 1)
            return traits.isFinal ? AfterFullSeries::matchComplete : AfterFullSeries::stays;
        // The next series may exist already. With four series and index 3, 3 + 1 reaches the size
        // and a fifth is added.
        if (m_currentSeriesIndex + 1 >= m_series.size())
            appendSeries();
        setPendingSeriesIndex(m_currentSeriesIndex + 1);
        return AfterFullSeries::nextSeries;
    }
    if (traits.isIssfMatch) {
        // The shot that fills the last series of the match's own format ends it.
        if (m_currentSeriesIndex >= m_format.seriesCount() - 1)
            return AfterFullSeries::matchComplete;
        // Adds no series: the next one must already be in the book, or filing a shot into it
        // throws.
        setPendingSeriesIndex(m_currentSeriesIndex + 1);
        return AfterFullSeries::nextSeries;
    }
    if (!traits.growsSeries)
        return AfterFullSeries::stays;

    // Counted from the filed shots rather than taken from the shots remaining, which can be set
    // separately.
    const int fired = matchShotsFired();
    if (fired >= totalShots) {
        AppLogger::log(QStringLiteral("%1: Reached max shots (%2)").arg(traits.maxShotsLabel).arg(totalShots),
                       {.tag = QStringLiteral("HomeScreen")});
        return AfterFullSeries::matchComplete;
    }
    if (m_currentSeriesIndex >= m_series.size() - 1) {
        appendSeries();
        // Brings the remaining count back in line with the shots filed: 60 in total with 20 fired
        // leave 40.
        setShotsRemaining(totalShots - fired);
    }
    setPendingSeriesIndex(m_currentSeriesIndex + 1);
    return AfterFullSeries::nextSeries;
}

void SeriesBook::startSeriesAtNextShot(int index)
{
    if (index <= m_pendingSeriesIndex || index <= m_currentSeriesIndex)
        return;
    // With four series and index 5, two are added, and series passed over stay empty. The current
    // index does not move yet.
    while (m_series.size() <= index)
        appendSeries();
    setPendingSeriesIndex(index);
}

// Takes effect at once and may also go back, unlike startSeriesAtNextShot(); it adds no series.
void SeriesBook::advanceToSeries(int index)
{
    setCurrentSeriesIndex(index);
    setPendingSeriesIndex(index);
}

void SeriesBook::appendSeries()
{
    // The size before the append is the new index, which keeps each added series' index equal to
    // its place in the list.
    m_series.append(Series(int(m_series.size()), newUuid(), m_sessionId));
    emit seriesChanged();
}

int SeriesBook::matchShotsFired() const
{
    int fired = 0;
    for (const Series &series : m_series)
        fired += int(series.shots.size());
    return fired;
}

void SeriesBook::setCurrentSeriesIndex(int index)
{
    if (m_currentSeriesIndex == index)
        return;
    m_currentSeriesIndex = index;
    emit currentSeriesIndexChanged();
}

void SeriesBook::setPendingSeriesIndex(int index)
{
    if (m_pendingSeriesIndex == index)
        return;
    m_pendingSeriesIndex = index;
    emit pendingSeriesIndexChanged();
}

// Each total is compared and announced by itself. While totalScoreChanged is being sent, the
// decimal total still has its old value, so a slot that needs both should also follow
// totalDecimalScoreChanged.
void SeriesBook::setTotals(int total, double decimalTotal)
{
    if (m_totalScore != total) {
        m_totalScore = total;
        emit totalScoreChanged();
    }
    if (m_totalDecimalScore != decimalTotal) {
        m_totalDecimalScore = decimalTotal;
        emit totalDecimalScoreChanged();
    }
}

void SeriesBook::setShotsRemaining(int shots)
{
    if (m_shotsRemaining == shots)
        return;
    m_shotsRemaining = shots;
    emit shotsRemainingChanged();
}

void SeriesBook::setShowSightingPage(bool show)
{
    if (m_showSightingPage == show)
        return;
    m_showSightingPage = show;
    emit showSightingPageChanged();
}

void SeriesBook::setShowDecimalScores(bool show)
{
    if (m_showDecimalScores == show)
        return;
    m_showDecimalScores = show;
    emit showDecimalScoresChanged();
}
