/*
 * Ties the shared target painter to the 50 m rifle face and asks for a repaint when the old
 * painter is of another class or its common fields differ.
 */
#pragma once

#include "target/target_painter.h"

// The 50 m rifle face.
class Rifle50mTargetPainter : public TargetPainter
{
public:
    Rifle50mTargetPainter(QList<Shot> shots, double zoom, bool isConnected = false, bool isSightingTarget = false)
        : TargetPainter(TargetFace::rifle50m, std::move(shots), zoom, isConnected, isSightingTarget)
    {
    }
    bool shouldRepaint(const TargetPainter &old) const override
    {
        return !dynamic_cast<const Rifle50mTargetPainter *>(&old) || commonFieldsDiffer(old);
    }
};
