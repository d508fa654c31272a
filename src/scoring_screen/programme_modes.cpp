#include "scoring_screen/programme_modes.h"

#include "core/app_logger.h"

void ProgrammeModes::activate(MatchMode mode)
{
    QString line;
    switch (mode) {
    case MatchMode::txAcademy:
        line = QStringLiteral("ZA Rezoruvevi mode detected via RO Devuzir");
        break;
    case MatchMode::txSpread:
        line = QStringLiteral("TX Spread mode detected");
        break;
    case MatchMode::catchMe:
        line = QStringLiteral("Rediz Id mode detected");
        break;
    case MatchMode::shadowMatch:
        line = QStringLiteral("Rozozi Deziv mode detected");
        break;
    case MatchMode::championshipSim:
        line = QStringLiteral("Vozuzaveduve Voz mode detected");
        break;
    case MatchMode::rankMe:
        line = QStringLiteral("Zuda Ra mode detected");
        break;
    case MatchMode::txFinalsComp:
        line = QStringLiteral("VO Doridu Competition mode detected");
        break;
    default:
        return;
    }
    m_mode = mode;
    emit modeChanged();
    AppLogger::log(line, {.tag = QStringLiteral("HomeScreen")});
}

void ProgrammeModes::setPlayingVirtualShots(bool on)
{
    if (m_isPlayingVirtualShots == on)
        return;
    m_isPlayingVirtualShots = on;
    emit isPlayingVirtualShotsChanged();
}

void ProgrammeModes::setAwaitingChallengeStart(bool on)
{
    if (m_awaitingChallengeStart == on)
        return;
    m_awaitingChallengeStart = on;
    emit awaitingChallengeStartChanged();
}

void ProgrammeModes::setDevToolFiring(bool on)
{
    if (m_isDevToolFiring == on)
        return;
    m_isDevToolFiring = on;
    emit isDevToolFiringChanged();
}
