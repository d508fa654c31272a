#pragma once

#include "target/stage_type_25m.h"
#include "target/target_painter.h"
#include "target/ten_metre_target_painter.h"

#include <memory>

// Options of TargetPainterFactory::createPainter. Options a face does not carry are ignored.
struct TargetPainterOptions {
    bool isConnected = false;      // pale background
    bool isSightingTarget = false; // corner mark
    // 10 m faces only:
    bool showRings = true;
    std::optional<double> spreadCircleRadius;
    std::optional<double> spreadThreshold;
    std::optional<double> previousMecX;
    std::optional<double> previousMecY;
    std::optional<QList<Shot>> spreadShots;
    std::optional<QList<Shot>> opponentShots;
    double opponentBreathingValue = 1.0;
    std::optional<QColor> shotColorOverride;
    // Selection only: the sport pistol's rapid3s stage is drawn on the rapid-fire face.
    std::optional<StageType25m> stageType25m;
};

// Options of TargetPainterFactory::createLegacyPainterFromMatchEnums.
struct LegacyTargetPainterOptions {
    bool isSightingTarget = false;
    bool showRings = true;
    std::optional<double> spreadCircleRadius;
    std::optional<double> spreadThreshold;
    std::optional<double> previousMecX;
    std::optional<double> previousMecY;
    std::optional<QList<Shot>> spreadShots;
};

// Every target picture outside the rapid-fire layout gets its painter here.
class TargetPainterFactory
{
public:
    static std::unique_ptr<TargetPainter> createPainter(EventType event, QList<Shot> shots, double zoom,
                                                        const TargetPainterOptions &options = {});
    // For callers that know only the session's target kind; never the rapid-fire face.
    static std::unique_ptr<TargetPainter> createLegacyPainterFromMatchEnums(bool isConnected, QList<Shot> shots,
                                                                            TargetType targetType, double zoom,
                                                                            const LegacyTargetPainterOptions &options = {});
};
