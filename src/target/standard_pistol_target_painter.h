/*
 * Ties the shared target painter to the standard pistol face, and asks for a repaint when the old
 * painter was of another class or the common fields differ.
 */
#pragma once

#include "target/target_painter.h"

// The 25 m precision face, also the 50 m pistol face.
class StandardPistolTargetPainter : public TargetPainter
{
public:
    StandardPistolTargetPainter(QList<Shot> shots, double zoom, bool isConnected = false, bool isSightingTarget = false)
        : TargetPainter(TargetFace::standardPistol, std::move(shots), zoom, isConnected, isSightingTarget)
    {
    }
    bool shouldRepaint(const TargetPainter &old) const override
    {
        return !dynamic_cast<const StandardPistolTargetPainter *>(&old) || commonFieldsDiffer(old);
    }
};
