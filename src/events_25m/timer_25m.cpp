// The 25 m series as the target reports it, and the timer section's chips and buttons.

#include "events_25m/timer_25m.h"

#include "events_25m/texts_25m.h"
#include "match/series_book.h"

namespace {

struct PhaseChip
{
    const char *label;
    unsigned colour;
};

// The phase chip by phase, in the order of CompetitionPhase25m.
constexpr PhaseChip kPhaseChips[] = {
    {"READY", 0x6B7280}, {"LOAD", 0x6B7280}, {"READY", 0x6B7280}, {"RED", 0xDC2626},  {"GREEN", 0x16A34A},
    {"DONE", 0x2563EB},  {"STAGE", 0x2563EB}, {"END", 0x2563EB},  {"STOP", 0x6B7280},
};

// The countdown chip's colour by phase, in the order of CompetitionPhase25m: dark grey while
// waiting, red and green with the lights, blue at a series' or stage's end, purple at the match's
// end, orange after STOP.
constexpr unsigned kCountdownColours[] = {0x374151, 0x374151, 0x374151, 0xDC2626, 0x16A34A,
                                          0x2563EB, 0x2563EB, 0x7C3AED, 0xEA580C};

} // namespace

Timer25m::Timer25m(const SeriesBook &book, QObject *parent) : QObject(parent), m_book(book)
{
    // The start button's text follows the match shots filed.
    connect(&book, &SeriesBook::seriesChanged, this, &Timer25m::publishControls);
    // The shots chip counts against the series the book is in (a custom series has its own count).
    connect(&book, &SeriesBook::seriesChanged, this, &Timer25m::shots25mChanged);
    connect(&book, &SeriesBook::currentSeriesIndexChanged, this, &Timer25m::shots25mChanged);
}

bool Timer25m::hasStartedMatch25m() const
{
    for (const Series &series : m_book.series()) {
        if (!series.shots.isEmpty())
            return true;
    }
    return false;
}

// --- What the timer section shows ------------------------------------------------------------------

QString Timer25m::phaseLabel() const
{
    return QString::fromLatin1(kPhaseChips[int(m_phase25m)].label);
}

QColor Timer25m::phaseColor() const
{
    return QColor::fromRgb(kPhaseChips[int(m_phase25m)].colour);
}

QString Timer25m::countdownText() const
{
    return Texts25m::countdown(m_countdown25m);
}

QColor Timer25m::countdownColor() const
{
    return QColor::fromRgb(kCountdownColours[int(m_phase25m)]);
}

QString Timer25m::seriesChipText() const
{
    return Texts25m::seriesChip(m_isSighting25m, m_series25m, m_stage25m);
}

QString Timer25m::shotsChipText() const
{
    return Texts25m::shotsChip(m_shots25m, m_book.shotsPerSeries());
}

bool Timer25m::startButtonVisible() const
{
    return m_phase25m == CompetitionPhase25m::idle || m_phase25m == CompetitionPhase25m::seriesComplete
           || m_phase25m == CompetitionPhase25m::stageComplete;
}

bool Timer25m::startIsSighting() const
{
    return m_series25m == 1 && !m_isSighting25m && !hasStartedMatch25m();
}

QString Timer25m::startButtonText() const
{
    if (startIsSighting())
        return QStringLiteral("SIGHT");
    return QStringLiteral("S%1").arg(m_series25m);
}

bool Timer25m::stopButtonVisible() const
{
    return m_phase25m == CompetitionPhase25m::red || m_phase25m == CompetitionPhase25m::green;
}

void Timer25m::publishControls()
{
    const Controls now{startButtonVisible(), startButtonText(), stopButtonVisible()};
    if (now == m_controls)
        return;
    m_controls = now;
    emit controlsChanged();
}

// --- The target's series ------------------------------------------------------------------------------

void Timer25m::setPhase25m(CompetitionPhase25m phase)
{
    if (m_phase25m == phase)
        return;
    m_phase25m = phase;
    emit phase25mChanged();
    publishControls();
}

void Timer25m::setCountdown25m(int seconds)
{
    if (m_countdown25m == seconds)
        return;
    m_countdown25m = seconds;
    emit countdown25mChanged();
}

void Timer25m::setSeries25m(int series)
{
    if (m_series25m == series)
        return;
    m_series25m = series;
    emit series25mChanged();
    emit seriesChipChanged();
    publishControls();
}

void Timer25m::setShots25m(int shots)
{
    if (m_shots25m == shots)
        return;
    m_shots25m = shots;
    emit shots25mChanged();
}

void Timer25m::setSighting25m(bool on)
{
    if (m_isSighting25m == on)
        return;
    m_isSighting25m = on;
    emit isSighting25mChanged();
    emit seriesChipChanged();
    publishControls();
}

void Timer25m::setStage25m(StageType25m stage)
{
    if (m_stage25m == stage)
        return;
    m_stage25m = stage;
    emit stage25mChanged();
    emit seriesChipChanged();
}
