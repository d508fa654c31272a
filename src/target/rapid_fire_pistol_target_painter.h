#pragma once

#include "target/target_painter.h"

// The 25 m rapid-fire face: rings 5 to 10 on a black disc with two white bars.
class RapidFirePistolTargetPainter : public TargetPainter
{
public:
    RapidFirePistolTargetPainter(QList<Shot> shots, double zoom, bool isConnected = false, bool isSightingTarget = false)
        : TargetPainter(TargetFace::rapidFirePistol, std::move(shots), zoom, isConnected, isSightingTarget)
    {
    }
    bool shouldRepaint(const TargetPainter &old) const override
    {
        return !dynamic_cast<const RapidFirePistolTargetPainter *>(&old) || commonFieldsDiffer(old);
    }
};
