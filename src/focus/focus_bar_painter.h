#pragma once

#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

// The overlay's two-bar chart of distraction (red) and focus (green) on a 0-100 scale with its
// axes, grid, values and titles. It repaints only when one of its five inputs changes.
class FocusBarPainter : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double focusValue READ focusValue WRITE setFocusValue NOTIFY inputsChanged)
    Q_PROPERTY(double distractionValue READ distractionValue WRITE setDistractionValue NOTIFY inputsChanged)
    Q_PROPERTY(double labelSize READ labelSize WRITE setLabelSize NOTIFY inputsChanged)
    Q_PROPERTY(double valueSize READ valueSize WRITE setValueSize NOTIFY inputsChanged)
    Q_PROPERTY(double titleSize READ titleSize WRITE setTitleSize NOTIFY inputsChanged)

public:
    explicit FocusBarPainter(QQuickItem *parent = nullptr);

    double focusValue() const { return m_focus; }
    void setFocusValue(double value) { setInput(m_focus, value); }
    double distractionValue() const { return m_distraction; }
    void setDistractionValue(double value) { setInput(m_distraction, value); }
    double labelSize() const { return m_labelSize; }
    void setLabelSize(double value) { setInput(m_labelSize, value); }
    double valueSize() const { return m_valueSize; }
    void setValueSize(double value) { setInput(m_valueSize, value); }
    double titleSize() const { return m_titleSize; }
    void setTitleSize(double value) { setInput(m_titleSize, value); }

    void paint(QPainter *painter) override;

    // The bar of slot k (0 distraction, 1 focus) of a value in a painting area of this size.
    static QRectF barRect(int slot, double value, double width, double height);

signals:
    void inputsChanged();

private:
    void setInput(double &field, double value);

    double m_focus = 0;
    double m_distraction = 0;
    double m_labelSize = 10;
    double m_valueSize = 12;
    double m_titleSize = 11;
};
