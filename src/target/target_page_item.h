#pragma once

#include "target/target_display_state.h"
#include "target/target_face_item.h"

#include <QPointer>

// One page of the live target display: the picture of its page at the display's zoom, redrawn
// when the page's shots change or a breathing frame arrives (the face is kept between frames).
class TargetPageItem : public TargetFaceItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(TargetDisplayState *display READ display WRITE setDisplay NOTIFY displayChanged)
    Q_PROPERTY(int page READ page WRITE setPage NOTIFY pageChanged)
    Q_PROPERTY(double breathingValue READ breathingValue WRITE setBreathingValue NOTIFY breathingValueChanged)

public:
    explicit TargetPageItem(QQuickItem *parent = nullptr);

    TargetDisplayState *display() const { return m_display; }
    void setDisplay(TargetDisplayState *display);
    int page() const { return m_page; }
    void setPage(int page);
    double breathingValue() const { return m_breathing; }
    void setBreathingValue(double value);

signals:
    void displayChanged();
    void pageChanged();
    void breathingValueChanged();

private:
    void refresh(bool overlay);

    QPointer<TargetDisplayState> m_display;
    int m_page = 0;
    double m_breathing = 1.0;
};
