#pragma once

#include "data/programme_stages.h"

#include <QColor>

// The one colour of each stage wherever a programme's ladder is drawn: beginner green, amateur
// orange, pro blue, champion purple; what is locked is grey.
template<ProgrammeStage Stage>
QColor stageColor(Stage stage)
{
    static const QColor colours[] = {QColor(0x4C, 0xAF, 0x50), QColor(0xFF, 0x98, 0x00), QColor(0x21, 0x96, 0xF3),
                                     QColor(0x9C, 0x27, 0xB0)};
    return colours[int(stage)];
}

inline QColor lockedStageColor()
{
    return QColor(0x9E, 0x9E, 0x9E);
}
