#pragma once

#include <QColor>

// The fixed colours of the simulation screens: the outcome colours (won, level, lost), the
// difficulty tiers, and the dark ground the screens stand on.
namespace SimulationPalette {

inline const QColor kWon{0x4C, 0xAF, 0x50};
inline const QColor kLevel{0xF5, 0x9E, 0x0B};
inline const QColor kLost{0xEF, 0x53, 0x50};
inline const QColor kBlue{0x21, 0x96, 0xF3};
inline const QColor kOrange{0xFF, 0x98, 0x00};
inline const QColor kPurple{0x9C, 0x27, 0xB0};
inline const QColor kGround{0x12, 0x12, 0x12};
inline const QColor kCard{0x1E, 0x1E, 0x1E};

} // namespace SimulationPalette
