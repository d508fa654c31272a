#pragma once

// The one table of match modes: a mode is one row here, and its MatchMode value (in row order),
// its stored name (the value's name) and its traits (rules/mode_traits.h) all come from that row.
// A row: value, label, welcome, max-shots line, grows, final, ISSF, name without a player (empty:
// the match's own name), header shots, header switches, {required shots, series, 25 m series,
// review pages, history}, then free practice and calibration (false where left out). The times of
// a match are its preset's (rules/match_format.h), by mode and event.
//
// A reader defines ROW(value, ...) and expands TARVEX_MATCH_MODES(ROW).
// clang-format off
#define TARVEX_MATCH_MODES(ROW)                                                                                        \
    ROW(practice, "Practice", "Practice", "Practice", true, false, false, "", true, true,                              \
        {999, 6, 6, 0, MatchMode::practice}, true, true)                                                               \
    ROW(match60, "60 Shot Match", "Match 60", "", false, false, true, "", true, true,                                  \
        {60, 6, 12, 3, MatchMode::match60})                                                                            \
    ROW(match40, "40 Shot Match", "Match 40", "", false, false, true, "", true, true,                                  \
        {40, 4, 6, 2, MatchMode::match40})                                                                             \
    ROW(finals, "Finals", "Finals", "", false, true, false, "", true, true,                                            \
        {24, 9, 9, 5, MatchMode::finals})                                                                              \
    ROW(txAcademy, "Tarvex Academy", "ZA Rezoruvevi", "RO Devuzir", true, false, false, "ZA Rezoruvevi", false, true,  \
        {60, 6, 6, 0, MatchMode::txAcademy})                                                                           \
    ROW(catchMe, "Rediz Id If You Can", "ZA Rezoruvevi", "Rediz Id", true, false, false, "Rediz Id", false, true,      \
        {60, 6, 6, 0, MatchMode::catchMe})                                                                             \
    ROW(txSpread, "TX Spread", "TX Spread", "TX Spread", true, false, false, "", true, false,                          \
        {60, 6, 6, 0, MatchMode::txAcademy})                                                                           \
    ROW(shadowMatch, "Rozozi Deziv", "Rozozi Deziv", "Rozozi Deziv", true, false, false, "", true, true,               \
        {60, 6, 6, 3, MatchMode::txAcademy})                                                                           \
    ROW(championshipSim, "Vozuzaveduve Voz", "Vozuzaveduve Voz", "Vozuzaveduve Voz", true, false, false, "",           \
        true, true, {60, 6, 6, 3, MatchMode::txAcademy})                                                               \
    ROW(txFinalsComp, "VO Doridu", "VO Doridu", "", false, true, false, "", true, true,                                \
        {24, 9, 9, 5, MatchMode::txAcademy})                                                                           \
    ROW(rankMe, "Zuda Ra", "Zuda Ra", "Zuda Ra", true, false, false, "", true, true,                                   \
        {60, 6, 6, 3, MatchMode::txAcademy})
// clang-format on
