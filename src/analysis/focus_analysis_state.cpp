/*
 * Loads one session's focus samples, derives statistics and per-series timelines from them, and
 * hands these out as card lists and chart painters. The constructor or retry starts load, a
 * coroutine that takes the body from Loading to Loaded or Error and announces new results on the
 * way. The getters read what load stored and do no reading of their own. Trimmed shots are the
 * exception to the up-front work: they are cut when a series' cards are first asked for and
 * cached, and the mini graphs draw from that cache.
 */
#include "analysis/focus_analysis_state.h"

#include "analysis/focus_history_state.h"
#include "analysis/focus_painters.h"
#include "analysis/log_category.h"
#include "core/guarded_zone.h"
#include "core/text_format.h"
#include "data/focus_store.h"

#include <QColor>
#include <QPointer>

using namespace analysis;

namespace {

const QColor kFocusGreen(0x4C, 0xAF, 0x50);
const QColor kFocusAmber(0xF5, 0x9E, 0x0B);
const QColor kLightRed(0xEF, 0x9A, 0x9A);
const QColor kFocusGrey(0x9E, 0x9E, 0x9E);
const QColor kFocusLightGrey(0xBD, 0xBD, 0xBD);

QColor insightColour(InsightType type)
{
    switch (type) {
    case InsightType::positive:
        return kFocusGreen;
    case InsightType::suggestion:
        return kFocusAmber;
    case InsightType::warning:
        return QColor(0xF4, 0x43, 0x36);
    case InsightType::neutral:
        break;
    }
    // Neutral and any value outside the cases above end up grey.
    return kFocusGrey;
}

QVariantMap chip(const QString &label, const QString &value, const QColor &colour)
{
    return {{QStringLiteral("label"), label}, {QStringLiteral("value"), value}, {QStringLiteral("color"), colour}};
}

} // namespace

// The store is kept by reference and used again by retry and createHistoryState, so it must
// outlive this object.
FocusAnalysisState::FocusAnalysisState(FocusStore &store, Input input, QObject *parent)
    : QObject(parent)
    , m_store(store)
    , m_input(std::move(input))
{
    // Without focus data there is nothing to read: the state counts as loaded at once and the
    // series cards say "No focus data".
    if (m_input.hasFocusData)
        GuardedZone::spawn(load());
    else
        m_body = Body::Loaded;
}

void FocusAnalysisState::retry()
{
    // Accepting a retry only after an error keeps a second load from running beside one that is
    // still waiting.
    if (m_body != Body::Error)
        return;
    GuardedZone::spawn(load());
}

QCoro::Task<> FocusAnalysisState::load()
{
    // This object can be destroyed while the coroutine is suspended. The guard lives in the
    // coroutine's own frame, so it can be tested after a co_await before any member is touched.
    QPointer<FocusAnalysisState> self(this);
    setBody(Body::Loading);
    try {
        // Read, decoded and grouped on the database worker: the UI thread gets the lists.
        auto reading = m_store.readFocusSamplesBySeries(m_input.sessionId);
        // The result goes into a local first, because writing straight to m_samples on resuming
        // could hit a destroyed object.
        FocusSamplesBySeries samples = co_await std::move(reading);
        if (!self)
            co_return;
        m_samples = std::move(samples);
        m_stats = focus_session::computeStats(m_input.series, m_samples);
        // After a retry the cached cuts would still come from the earlier samples, so they are
        // dropped together with the timelines.
        m_timelines.clear();
        m_trimmed.clear();
        // One timeline per series in the order of the input, so that a list position means the
        // same series in both; seriesCards relies on this.
        for (const Series &series : m_input.series)
            m_timelines << focus_session::timelineOf(series, m_samples);
    } catch (const std::exception &error) {
        // A failed read also arrives on resuming, so the object may be gone here as well.
        if (!self)
            co_return;
        qCDebug(lcAnalysis).noquote() << QStringLiteral("❌ Cortiva Analysis: Error loading data: ") + QString::fromUtf8(error.what());
        setBody(Body::Error, QStringLiteral("Could not read the focus data of this session: ") + QString::fromUtf8(error.what()));
        co_return;
    }
    // The count only decides whether the history is offered: a failed count leaves it out.
    if (m_input.player) {
        try {
            auto counting = m_store.readSessionsWithFocusData(m_input.player->id);
            const int count = int((co_await std::move(counting)).size());
            if (!self)
                co_return;
            m_focusSessionCount = count;
        } catch (const std::exception &error) {
            if (!self)
                co_return;
            qCDebug(lcAnalysis).noquote() << QStringLiteral("Cortiva Analysis: focus session count failed: ") + QString::fromUtf8(error.what());
        }
    }
    // Listeners hear of the new results before the body turns to Loaded, so they can refresh
    // before the loaded view is shown.
    emit resultsChanged();
    emit chartsChanged();
    setBody(Body::Loaded);
}

void FocusAnalysisState::setBody(Body body, const QString &error)
{
    // The text is compared too, so an error with a different message is still announced.
    if (m_body == body && m_errorText == error)
        return;
    m_body = body;
    m_errorText = error;
    emit bodyChanged();
}

void FocusAnalysisState::setShowFullTimeline(bool full)
{
    if (m_showFullTimeline == full)
        return;
    m_showFullTimeline = full;
    emit showFullTimelineChanged();
}

const SeriesTimeline &FocusAnalysisState::timeline(int seriesPosition) const
{
    // The shared empty timeline lets callers hold a reference for any index, including before load
    // has filled the list.
    static const SeriesTimeline none;
    return seriesPosition >= 0 && seriesPosition < m_timelines.size() ? m_timelines[seriesPosition] : none;
}

// Not const because it fills the cache. The reference points into m_trimmed, so it must not be
// kept across a load, which clears it.
const QList<TrimmedShot> &FocusAnalysisState::trimmed(int seriesPosition)
{
    static const QList<TrimmedShot> none;
    if (seriesPosition < 0 || seriesPosition >= m_input.series.size())
        return none;
    // The cut is made once per series; an empty result is cached too and is not computed again.
    auto it = m_trimmed.find(seriesPosition);
    if (it == m_trimmed.end())
        it = m_trimmed.insert(seriesPosition, focus_session::trimmedShotsOf(m_input.series[seriesPosition], m_samples));
    return *it;
}

QVariantList FocusAnalysisState::seriesCards() const
{
    QVariantList cards;
    for (qsizetype i = 0; i < m_input.series.size(); ++i) {
        const SeriesTimeline &line = timeline(int(i));
        const bool hasSamples = !line.samples.isEmpty();
        // The title uses the series' own index while the timeline is found by list position, so
        // the two numbers need not agree.
        cards << QVariantMap{
            {QStringLiteral("title"), QStringLiteral("Series ") + QString::number(m_input.series[i].seriesIndex + 1)},
            {QStringLiteral("avgText"), hasSamples ? QStringLiteral("Avg Focus: ") + fixedText(line.avgFocus, 0) + QLatin1Char('%')
                                                   : QStringLiteral("No focus data")},
            {QStringLiteral("avgColor"), hasSamples ? focus_colours::bandColour(line.avgFocus) : kFocusGrey},
            {QStringLiteral("hasSamples"), hasSamples},
            {QStringLiteral("shotCount"), int(m_input.series[i].shots.size())},
        };
    }
    return cards;
}

QString FocusAnalysisState::verdict() const
{
    // A verdict needs at least 15 points; with fewer the text stays empty.
    if (m_stats.scatterPoints.size() <= 14)
        return QString();
    const double r = m_stats.correlation.r;
    // The bracket closes the "(r = " of the sentences below: r = 0.27 falls in the second band and
    // reads "Moderate link between focus and scores (r = 0.27)".
    const QString value = fixedText(r, 2) + QLatin1Char(')');
    if (r >= 0.4)
        return QStringLiteral("Higher focus correlates with better scores (r = ") + value;
    if (r >= 0.2)
        return QStringLiteral("Moderate link between focus and scores (r = ") + value;
    return QStringLiteral("Focus and scores show little correlation (r = ") + value;
}

QVariantList FocusAnalysisState::insights() const
{
    QVariantList list;
    for (const FocusInsight &insight : m_stats.insights)
        list << QVariantMap{{QStringLiteral("icon"), insight.icon},
                            {QStringLiteral("title"), insight.title},
                            {QStringLiteral("message"), insight.message},
                            {QStringLiteral("color"), insightColour(insight.type)}};
    return list;
}

QVariantList FocusAnalysisState::summaryChips() const
{
    const FocusSessionStats &s = m_stats;
    const QString dash = QStringLiteral("—");
    const auto percent = [](double v, int digits) { return fixedText(v, digits) + QLatin1Char('%'); };
    // For the high and low focus averages, 0 stands for no value and shows as a dash, as do empty
    // names for the best and worst shot.
    return {
        chip(QStringLiteral("Session Focus"), percent(s.sessionAvgFocus, 1), focus_colours::bandColour(s.sessionAvgFocus)),
        chip(QStringLiteral("Focus at Shot"), percent(s.avgFocusAtShot, 1), focus_colours::bandColour(s.avgFocusAtShot)),
        chip(QStringLiteral("Focus Stability"), percent(s.focusStability, 0), focus_colours::bandColour(s.focusStability)),
        chip(QStringLiteral("High Focus Time"), QString::number(s.highFocusSeconds) + QLatin1Char('s'), kFocusGreen),
        chip(QStringLiteral("Total Blinks"), QString::number(s.totalBlinks), kLightRed),
        chip(QStringLiteral("Best Focus Shot"), s.bestFocusShot.isEmpty() ? dash : s.bestFocusShot, kFocusGreen),
        chip(QStringLiteral("Worst Focus Shot"), s.worstFocusShot.isEmpty() ? dash : s.worstFocusShot, kLightRed),
        chip(QStringLiteral("High Focus Avg"), s.highFocusAvgScore > 0 ? fixedText(s.highFocusAvgScore, 1) : dash, kFocusGreen),
        chip(QStringLiteral("Low Focus Avg"), s.lowFocusAvgScore > 0 ? fixedText(s.lowFocusAvgScore, 1) : dash, kLightRed),
    };
}

// Asking for the cards also fills the cache that focusChart needs for this series' mini graphs.
QVariantList FocusAnalysisState::trimmedCards(int seriesPosition)
{
    QVariantList cards;
    for (const TrimmedShot &shot : trimmed(seriesPosition)) {
        const QColor focusColour = shot.focusLevel ? focus_colours::bandColour(*shot.focusLevel) : kFocusGrey;
        QColor border = focusColour;
        // Shots without a focus level get a fainter grey border.
        border.setAlpha(shot.focusLevel ? 180 : 60);
        cards << QVariantMap{
            {QStringLiteral("number"), QLatin1Char('#') + QString::number(shot.shotNumber)},
            {QStringLiteral("scoreText"), fixedText(shot.score, 1) + (shot.isInnerTen ? QStringLiteral("*") : QString())},
            {QStringLiteral("scoreColor"), shot.isInnerTen ? kFocusAmber : QColor(Qt::white)},
            {QStringLiteral("focusText"), shot.focusLevel ? QStringLiteral("Fo: ") + fixedText(*shot.focusLevel, 0) + QLatin1Char('%')
                                                          : QStringLiteral("Fo: —")},
            {QStringLiteral("focusColor"), focusColour},
            {QStringLiteral("borderColor"), border},
            {QStringLiteral("hasGraph"), shot.samples.size() >= 2},
        };
    }
    return cards;
}

// Returns null for a session without a player, so callers must check the result.
FocusHistoryState *FocusAnalysisState::createHistoryState(QObject *owner)
{
    if (!m_input.player)
        return nullptr;
    const Player &player = *m_input.player;
    return new FocusHistoryState(m_store, {player.id, player.name, player.eventType, m_input.sessionId}, owner);
}

std::shared_ptr<const ChartPainter> FocusAnalysisState::focusChart(Kind kind, int index, int subIndex, double labelSize) const
{
    switch (kind) {
    case Kind::scatter:
        return std::make_shared<FocusScoreScatterPainter>(m_stats.scatterPoints, m_stats.correlation, labelSize);
    case Kind::timeline:
        return std::make_shared<FocusTimelinePainter>(timeline(index), labelSize);
    case Kind::miniGraph: {
        // This const method cannot cut the shots itself: until trimmedCards or trimmed has run for
        // the series since the last load, there is no entry and the answer is null. The index
        // check also covers a shot number left over from a longer list.
        const auto it = m_trimmed.constFind(index);
        if (it == m_trimmed.cend() || subIndex < 0 || subIndex >= it->size())
            return nullptr;
        return std::make_shared<MiniFocusPainter>((*it)[subIndex].samples, (*it)[subIndex].shotTimestamp);
    }
    // This state has no data for these kinds, so they give null like an unknown kind.
    case Kind::trend:
    case Kind::mockup:
        break;
    }
    return nullptr;
}
