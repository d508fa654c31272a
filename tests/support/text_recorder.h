/*
 * Lets a painter run without a picture and leaves its labels behind as data. A QPainter opened on
 * the recorder is given the recorder's own engine, which ignores shapes and pixmaps and appends
 * one entry to the public list for each text item it is handed. Sizes and positions rest on the
 * fixed 96 dpi that the device reports. Nothing here clears the list, so a second painting adds to
 * the first.
 */
#pragma once

#include <QColor>
#include <QFontMetricsF>
#include <QList>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QSize>
#include <QString>

#include <limits>

// A paint device that keeps the texts drawn on it: the text, the centre of its laid-out box, its
// colour, pixel size and weight. Everything else drawn is dropped. For painters whose labels
// are read back (a picture's pixels do not say which text was drawn).
struct DrawnText {
    QString text;
    // In device coordinates: the painter's transform is already applied.
    QPointF centre;
    QColor colour;
    // The font's own size; a scale set on the painter is not in it.
    double pixelSize;
    bool bold;
};

class TextRecorder : public QPaintDevice
{
public:
    explicit TextRecorder(QSize size)
        : m_size(size)
        , m_engine(this)
    {
    }
    explicit TextRecorder(int size)
        : TextRecorder(QSize(size, size))
    {
    }
    QPaintEngine *paintEngine() const override { return &m_engine; }

    QList<DrawnText> texts;

    // The texts alone, in the order drawn.
    QStringList strings() const
    {
        QStringList all;
        for (const DrawnText &t : texts)
            all << t.text;
        return all;
    }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
            return m_size.width();
        case PdmHeight:
            return m_size.height();
        case PdmWidthMM:
            // At 96 dpi a pixel is 25.4/96 mm. Multiplying before the integer division keeps small
            // sizes from becoming 0: 96 pixels give 24384 / 960 = 25.
            return m_size.width() * 254 / 960;
        case PdmHeightMM:
            return m_size.height() * 254 / 960;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(devicePixelRatioFScale());
        case PdmNumColors:
            return std::numeric_limits<int>::max();
        case PdmDepth:
            return 32;
        }
        return 0;
    }

private:
    class Engine : public QPaintEngine
    {
    public:
        explicit Engine(TextRecorder *device)
            : QPaintEngine(QPaintEngine::AllFeatures)
            , m_recorder(device)
        {
        }
        bool begin(QPaintDevice *) override { return true; }
        bool end() override { return true; }
        // Nothing is kept from state changes, because drawTextItem asks the painter for its font,
        // pen and transform at the moment of drawing.
        void updateState(const QPaintEngineState &) override {}
        void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
        void drawPolygon(const QPointF *, int, PolygonDrawMode) override {}
        void drawPath(const QPainterPath &) override {}
        void drawEllipse(const QRectF &) override {}
        void drawRects(const QRectF *, int) override {}
        void drawLines(const QLineF *, int) override {}
        void drawTextItem(const QPointF &baseline, const QTextItem &item) override
        {
            const QFont font = painter()->font();
            const QFontMetricsF metrics(font, m_recorder);
            // Leads from the left end of the baseline to the middle of the box. With ascent 12 and
            // height 15, y moves by 7.5 - 12 = -4.5, that is, upwards.
            const QPointF offset(metrics.horizontalAdvance(item.text()) / 2.0, metrics.height() / 2.0 - metrics.ascent());
            const QPointF at = painter()->transform().map(baseline + offset);
            // Points become pixels at the dpi metric() reports: 12 points give 12 * 96 / 72 = 16.
            m_recorder->texts.append({item.text(), at, painter()->pen().color(), font.pointSizeF() * 96.0 / 72.0,
                                      font.weight() >= QFont::Bold});
        }
        Type type() const override { return QPaintEngine::User; }

    private:
        TextRecorder *m_recorder;
    };

    QSize m_size;
    // Mutable because paintEngine() is const but has to hand out a pointer through which the
    // engine can be changed.
    mutable Engine m_engine;
};
