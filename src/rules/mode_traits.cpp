#include "rules/mode_traits.h"

#include <array>

namespace {

ModeTraits row(MatchMode mode, const char *label, const char *welcome, const char *maxShots, bool grows, bool final,
               bool issf, const char *nameWithoutPlayer, bool shots, bool switches, int matchSeconds)
{
    return {mode,
            QString::fromUtf8(label),
            QString::fromUtf8(welcome),
            QString::fromUtf8(maxShots),
            grows,
            final,
            issf,
            QString::fromUtf8(nameWithoutPlayer),
            shots,
            switches,
            matchSeconds};
}

const std::array<ModeTraits, kMatchModeCount> &table()
{
    // mode, label, welcome, max-shots line, grows, final, ISSF, name without a player, header
    // shots, header switches, match seconds. In MatchMode order.
    static const std::array<ModeTraits, kMatchModeCount> rows{
        row(MatchMode::practice, "Practice", "Practice", "Practice", true, false, false, "Practice", true, true, 3600),
        row(MatchMode::match60, "60 Shot Match", "Match 60", "", false, false, true, "Practice", true, true, 4500),
        row(MatchMode::match40, "40 Shot Match", "Match 40", "", false, false, true, "Practice", true, true, 3000),
        row(MatchMode::finals, "Finals", "Finals", "", false, true, false, "Practice", true, true, 4500),
        row(MatchMode::txAcademy, "Tarvex Academy", "ZA Rezoruvevi", "RO Devuzir", true, false, false, "ZA Rezoruvevi",
            false, true, 4500),
        row(MatchMode::catchMe, "Rediz Id If You Can", "ZA Rezoruvevi", "Rediz Id", true, false, false, "Rediz Id", false,
            true, 4500),
        row(MatchMode::txSpread, "TX Spread", "TX Spread", "TX Spread", true, false, false, "Practice", true, false, 4500),
        row(MatchMode::shadowMatch, "Rozozi Deziv", "Rozozi Deziv", "Rozozi Deziv", true, false, false, "Practice", true,
            true, 4500),
        row(MatchMode::championshipSim, "Vozuzaveduve Voz", "Vozuzaveduve Voz", "Vozuzaveduve Voz", true, false, false,
            "Practice", true, true, 4500),
        row(MatchMode::txFinalsComp, "VO Doridu", "VO Doridu", "", false, true, false, "Practice", true, true, 4500),
        row(MatchMode::rankMe, "Zuda Ra", "Zuda Ra", "Zuda Ra", true, false, false, "Practice", true, true, 4500),
    };
    return rows;
}

} // namespace

const ModeTraits &modeTraits(MatchMode mode)
{
    return table()[std::size_t(mode)];
}

bool decimalScoresShown(MatchMode mode, std::optional<EventType> sessionEvent, std::optional<EventType> presetEvent,
                        std::optional<EventType> playerEvent, bool playerShootsAirPistol)
{
    const bool final = modeTraits(mode).isFinal;
    if (playerEvent == EventType::freePistol50m)
        return false;
    if (sessionEvent == EventType::rifle3P50m && !final)
        return false;
    const bool airPistolShooter = presetEvent ? *presetEvent == EventType::airPistol10m
                                              : playerEvent == EventType::airPistol10m || playerShootsAirPistol;
    if (airPistolShooter)
        return final;
    return true;
}
