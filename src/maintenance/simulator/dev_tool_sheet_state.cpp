/*
 * Backs the form that sets up a run of simulated shots. The view edits the text fields, mode,
 * rings and delay, and `fire()` turns them into one `DevShotSimulator::Run`. In target mode it
 * also has a score planned for each shot before the run is emitted. Bad input ends in an error
 * text and emits no run.
 */
#include "maintenance/simulator/dev_tool_sheet_state.h"

#include <cmath>

namespace {

// Entry i is the delay behind label i of `delayLabels()`, so both lists must keep the same order
// and the same seven entries.
constexpr double kDelaySeconds[] = {0.5, 1, 2, 3, 5, 7, 10};

} // namespace

// The text field takes the remaining shots as they are, while the target count falls back to 60
// outside 1 to 998.
DevToolSheetState::DevToolSheetState(int shotsRemaining, QObject *parent)
    : QObject(parent),
      m_shotsText(QString::number(shotsRemaining)),
      m_targetCount(shotsRemaining >= 1 && shotsRemaining <= 998 ? shotsRemaining : 60)
{
}

void DevToolSheetState::setMode(int mode)
{
    if (mode != manual && mode != targetScore)
        return;
    m_mode = mode;
    m_errorText.clear();
    emit changed();
}

QVariantList DevToolSheetState::rings() const
{
    QVariantList list;
    for (int i = 0; i < 4; ++i)
        list << QVariantMap{{QStringLiteral("value"), 10 - i}, {QStringLiteral("on"), m_ringOn[i]}};
    return list;
}

QStringList DevToolSheetState::delayLabels() const
{
    return {QStringLiteral("0.5s"), QStringLiteral("1s"), QStringLiteral("2s"), QStringLiteral("3s"),
            QStringLiteral("5s"),   QStringLiteral("7s"), QStringLiteral("10s")};
}

void DevToolSheetState::toggleRing(int ring)
{
    if (ring < 7 || ring > 10)
        return;
    // Index 0 is ring 10 and index 3 is ring 7, so ring 8 flips entry 2.
    m_ringOn[10 - ring] = !m_ringOn[10 - ring];
    m_errorText.clear();
    emit changed();
}

int DevToolSheetState::delayMs() const
{
    const double seconds = m_delayIndex >= 0 && m_delayIndex < 7 ? kDelaySeconds[m_delayIndex] : 1.0;
    return int(seconds * 1000);
}

void DevToolSheetState::setError(const QString &text)
{
    m_errorText = text;
    emit changed();
}

void DevToolSheetState::fire()
{
    DevShotSimulator::Run run;
    run.delayMs = delayMs();
    if (m_mode == targetScore) {
        bool ok = false;
        const double target = m_targetText.trimmed().toDouble(&ok);
        if (!ok || !std::isfinite(target) || target <= 0) {
            setError(QStringLiteral("Enter a valid target score"));
            return;
        }
        QList<int> rings;
        for (int i = 0; i < 4; ++i)
            if (m_ringOn[i])
                rings << 10 - i;
        // The loop runs from ring 10 down, so `first()` is the highest enabled ring and `last()`
        // the lowest; the range message below relies on that. 60 shots with rings 10 and 9 give
        // 540–600.
        if (rings.isEmpty()) {
            setError(QStringLiteral("Enable at least one score"));
            return;
        }
        RandomSource fallback = RandomSource::fromEntropy();
        std::optional<QList<double>> plan = buildScoreDistribution(m_targetCount, rings, target, m_dice ? *m_dice : fallback);
        if (!plan) {
            setError(QStringLiteral("Impossible! Range: %1\u2013%2 with selected scores")
                         .arg(m_targetCount * rings.last())
                         .arg(m_targetCount * rings.first()));
            return;
        }
        run.count = m_targetCount;
        run.minScore = 0.0;
        run.maxScore = 10.9;
        run.plannedScores = std::move(plan);
    } else {
        bool ok = false;
        const int shots = m_shotsText.trimmed().toInt(&ok);
        // Text that does not parse becomes 0 and is caught by the count check below.
        run.count = ok ? shots : 0;
        // "nan" and "inf" read as numbers to Qt; here they count as text that does not parse.
        const double low = m_minText.trimmed().toDouble(&ok);
        run.minScore = ok && std::isfinite(low) ? low : 0.0;
        const double high = m_maxText.trimmed().toDouble(&ok);
        run.maxScore = ok && std::isfinite(high) ? high : 0.0;
        if (run.count <= 0) {
            setError(QStringLiteral("Shot count must be \u2265 1"));
            return;
        }
        if (run.minScore > run.maxScore) {
            setError(QStringLiteral("Min score must be \u2264 Max score"));
            return;
        }
    }
    emit fired(run);
    emit started();
}
