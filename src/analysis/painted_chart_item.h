#pragma once

#include <QPointer>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

// A chart of the analysis on screen, painted from the pictures its source gives: the state that
// makes them and says with a `chartsChanged()` signal when they change. It holds what every chart
// item has, the source, the kind of picture (each chart names its own kinds as its `kind`
// property) and the label size, and paints again when any of them changes. The drawn picture is
// kept by the scene graph, so moving or clipping the item (a section opening) does not paint
// again; a new size does.
class PaintedChart : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ANONYMOUS

    Q_PROPERTY(QObject *source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(double labelSize READ labelSize WRITE setLabelSize NOTIFY labelSizeChanged)

public:
    QObject *source() const { return m_source; }
    void setSource(QObject *source);
    double labelSize() const { return m_labelSize; }
    void setLabelSize(double size);

signals:
    void sourceChanged();
    void kindChanged();
    void labelSizeChanged();

protected:
    PaintedChart(double labelSize, QQuickItem *parent);

    int kindValue() const { return m_kind; }
    void setKindValue(int kind);
    // Sets one of a chart's own properties, then announces it and paints again when it changed.
    template<typename Chart, typename T>
    void setAndRepaint(T &member, T value, void (Chart::*changed)())
    {
        if (member == value)
            return;
        member = value;
        emit(static_cast<Chart *>(this)->*changed)();
        update();
    }

private:
    QPointer<QObject> m_source;
    int m_kind = 0;
    double m_labelSize;
};
