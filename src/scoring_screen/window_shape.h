#pragma once

#include "scoring_screen/frame_layout.h"

#include <QObject>
#include <QPointF>
#include <QtQml/qqmlregistration.h>

class ScreenViews;

// The scoring screen's window and how the frame splits it: the target and panel flexes, the phone
// and compact classes, the upright phone's stacking and the sizes that follow the width. Every
// value changes with the window's size, so they share one change signal.
class WindowShape : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Belongs to the scoring screen's layout")
    Q_PROPERTY(int targetFlex READ targetFlex NOTIFY changed)
    Q_PROPERTY(int panelFlex READ panelFlex NOTIFY changed)
    Q_PROPERTY(bool isPhone READ isPhone NOTIFY changed)
    Q_PROPERTY(bool isCompactToolbar READ isCompactToolbar NOTIFY changed)
    Q_PROPERTY(double fallbackSize READ fallbackSize NOTIFY changed)
    // An upright phone: the target above the score panel.
    Q_PROPERTY(bool stacked READ stacked NOTIFY changed)
    // "Skip to Next Phase": icon x the small icon size, box x the button height.
    Q_PROPERTY(double skipIconFactor READ skipIconFactor NOTIFY changed)
    Q_PROPERTY(double skipBoxFactor READ skipBoxFactor NOTIFY changed)

public:
    explicit WindowShape(ScreenViews &views, QObject *parent = nullptr);

    int targetFlex() const { return m_split.target; }
    int panelFlex() const { return m_split.panel; }
    bool isPhone() const { return FrameLayout::isPhone(m_width, m_height); }
    bool isCompactToolbar() const { return FrameLayout::isCompactToolbar(m_width, m_height); }
    double fallbackSize() const { return FrameLayout::fallbackSize(m_width, m_height); }
    bool stacked() const { return FrameLayout::stacksTargetAbovePanel(m_width, m_height); }
    double skipIconFactor() const { return FrameLayout::skipButtonSize(m_width).icon; }
    double skipBoxFactor() const { return FrameLayout::skipButtonSize(m_width).box; }
    Q_INVOKABLE double stackedTargetHeight(double areaWidth, double areaHeight, double panelRoom = 0) const
    {
        return FrameLayout::stackedTargetHeight(areaWidth, areaHeight, panelRoom);
    }

    // The window the frame is laid out in (logical pixels). Becoming phone-sized folds the shot
    // column; leaving the phone's size unfolds it again unless the column changed since (folded
    // or unfolded by hand, or by the match's views) or was folded already.
    Q_INVOKABLE void setWindowSize(double width, double height);
    // Where a panel of this size dragged to this top-left corner stays, inside the window with
    // a margin (at the top-left margin when the window is smaller than the panel).
    Q_INVOKABLE QPointF clampPanel(double x, double y, double width, double height, double margin) const
    {
        return FrameLayout::clampIntoWindow({x, y}, {width, height}, {m_width, m_height}, margin);
    }

signals:
    void changed();

private:
    void foldForPhone(bool fold);

    ScreenViews &m_views;
    bool m_known = false;
    // The column is folded because the window became phone-sized, and nothing moved it since.
    bool m_foldedForPhone = false;
    bool m_folding = false;
    double m_width = 1280;
    double m_height = 800;
    FrameLayout::Split m_split = FrameLayout::targetSplit(1280, 800);
};
