/*
 * Counts match shots into a state object and rebuilds the screen's display from it after each one
 * counted. The constructor publishes once, so the header reads "Tens: 0 / 0" before the first
 * shot.
 */
#include "ten_drill_programme.h"

#include "scoring_screen/programme_modes.h"
#include "scoring_screen/programme_registry.h"

QString TenDrillState::banner() const
{
    return QStringLiteral("Drill done: %1 tens in %2").arg(m_tens).arg(m_shots);
}

void TenDrillState::count(bool ten)
{
    m_tens += ten ? 1 : 0;
    ++m_shots;
    // Emitted after both counters have moved, so a listener never reads a new ten beside an old
    // shot total.
    emit changed();
}

TenDrillProgramme::TenDrillProgramme(ProgrammeModes &screen) : m_screen(screen)
{
    publish();
}

QCoro::Task<> TenDrillProgramme::matchShotFiled(Shot shot, bool isVirtualShot)
{
    (void)isVirtualShot;
    // The fifth shot is still counted; later ones leave state and display untouched.
    if (!m_state->done()) {
        // 10.0 counts as a ten, 9.9 does not.
        m_state->count(shot.decimalScore >= 10.0);
        publish();
    }
    co_return;
}

QList<QUrl> TenDrillProgramme::overlays() const
{
    return {QUrl(QStringLiteral("qrc:/TarvexTests/ten_drill/TenDrillBanner.qml"))};
}

void TenDrillProgramme::publish()
{
    m_screen.setDisplay({.scoreLine = QStringLiteral("Tens: %1 / %2").arg(m_state->tens()).arg(m_state->shots()),
                         .scoreTone = m_state->done() ? ProgrammeDisplay::Tone::good : ProgrammeDisplay::Tone::plain,
                         .caption = QStringLiteral("Ten drill"),
                         .cells = {.kind = CellMarking::Kind::passDiscs, .passThreshold = 10.0}});
}

void addTenDrillProgramme(ProgrammeRegistry &registry)
{
    registry.add(MatchMode::practice, [](const ProgrammeContext &context) {
        return std::make_unique<TenDrillProgramme>(context.screen);
    });
}
