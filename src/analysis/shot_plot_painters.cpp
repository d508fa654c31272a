#include "analysis/shot_plot_painters.h"

#include "analysis/chart_frame.h"
#include "analysis/spread_circle_painter.h"
#include "target/target_painter_factory.h"

#include <QHash>
#include <QImage>
#include <QPaintDevice>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace analysis {

namespace {

constexpr int kLowestAlpha = 38;
constexpr int kAlphaSpan = 166;
constexpr int kHighestAlpha = 204;
// A row's height is this over the square root of the density (points per mm²), and a column
// is kRowSpan times narrower, so that a cell holds about sixteen points where the shots lie
// thickest: a row costs more than measuring a few points, so fewer, fuller cells win (measured
// on groups of 60,000 to 600,000 shots). At most kCellsPerPoint cells a point.
constexpr double kRowDensityFactor = 8.0;
constexpr double kRowSpan = 4.0;
constexpr double kCellsPerPoint = 4.0;

std::vector<int> alphasFor(const std::vector<int> &counts)
{
    int maxCount = 1;
    for (int c : counts)
        maxCount = std::max(maxCount, c);
    std::vector<int> alphas;
    alphas.reserve(counts.size());
    for (int c : counts) {
        const int alpha = int(std::lround(double(c) / maxCount * kAlphaSpan + kLowestAlpha));
        alphas.push_back(std::clamp(alpha, kLowestAlpha, kHighestAlpha));
    }
    return alphas;
}

// Many equal discs: one is drawn once into a small image, then that image is copied to every
// shot's place, which costs far less than rasterising each antialiased disc anew.
class DiscStamp
{
public:
    DiscStamp(QPainter &painter, double radius) : m_painter(painter), m_radius(radius)
    {
        const QPaintDevice *device = painter.device();
        m_ratio = device ? std::max(1.0, device->devicePixelRatioF()) : 1.0;
        const int side = int(std::ceil(2.0 * radius + 2.0));
        m_extent = side / 2.0;
        m_blank = QImage(int(std::ceil(side * m_ratio)), int(std::ceil(side * m_ratio)), QImage::Format_ARGB32_Premultiplied);
        m_blank.setDevicePixelRatio(m_ratio);
        m_blank.fill(Qt::transparent);
    }

    // Draws the disc centred on `centre` with the given fill and outline (Qt::NoPen for none).
    void draw(QPointF centre, const QColor &fill, const QPen &outline)
    {
        const std::pair<QRgb, QRgb> key{fill.rgba(), outline.style() == Qt::NoPen ? 0u : outline.color().rgba()};
        auto it = m_images.find(key);
        if (it == m_images.end()) {
            QImage image = m_blank.copy();
            QPainter p(&image);
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(outline);
            p.setBrush(fill);
            p.drawEllipse(QPointF(m_extent, m_extent), m_radius, m_radius);
            p.end();
            it = m_images.insert(key, image);
        }
        m_painter.drawImage(QPointF(std::round((centre.x() - m_extent) * m_ratio) / m_ratio,
                                    std::round((centre.y() - m_extent) * m_ratio) / m_ratio),
                            *it);
    }

private:
    QPainter &m_painter;
    double m_radius;
    double m_ratio = 1.0;
    double m_extent = 0.0;
    QImage m_blank;
    QHash<std::pair<QRgb, QRgb>, QImage> m_images;
};

} // namespace

TargetFaceLayer::TargetFaceLayer(EventType eventType, double zoomLevel)
    : m_face(TargetPainterFactory::createPainter(eventType, {}, zoomLevel))
{
}

TargetFaceLayer::~TargetFaceLayer() = default;

void TargetFaceLayer::paint(QPainter &painter, const QSizeF &size) const
{
    painter.save();
    m_face->paint(painter, size);
    painter.restore();
}

std::vector<int> HeatmapTargetPainter::neighbourCounts(const QList<QPointF> &points, double distance)
{
    const qsizetype n = points.size();
    std::vector<int> counts(static_cast<size_t>(n), 0);
    if (n < 2)
        return counts;
    const double reach2 = distance * distance;

    double minX = points[0].x(), maxX = minX, minY = points[0].y(), maxY = minY, largest = 0.0;
    for (const QPointF &p : points) {
        minX = std::min(minX, p.x());
        maxX = std::max(maxX, p.x());
        minY = std::min(minY, p.y());
        maxY = std::max(maxY, p.y());
        largest = std::max({largest, std::abs(p.x()), std::abs(p.y())});
    }
    // Covers the rounding of cell bounds and of coordinate differences, so that a point counted
    // with its whole cell is one the exact comparison would count too (and one left out is out).
    const double margin = (largest + distance) * 1e-10;

    // The cells are sized for the density most points see (the middle half of the points in x and
    // in y), not for the box's, which a few stray shots make far too large. A row is kRowSpan
    // times as tall as a column is wide: the cells cut by the edge of the reach are then narrow
    // across it, and a reach spans few rows.
    const qsizetype quarter = std::max<qsizetype>(n / 4, 1);
    auto quartileSpan = [&](auto coordinate) {
        std::vector<double> values(static_cast<size_t>(n));
        for (qsizetype i = 0; i < n; ++i)
            values[size_t(i)] = coordinate(points[i]);
        auto q1 = values.begin() + quarter, q3 = values.begin() + std::min(n - 1, 3 * quarter);
        std::nth_element(values.begin(), q1, values.end());
        const double low = *q1;
        std::nth_element(values.begin(), q3, values.end());
        return std::max(*q3 - low, distance * 1e-3);
    };
    const double density = double(n) / 4.0 / (quartileSpan([](QPointF p) { return p.x(); }) * quartileSpan([](QPointF p) { return p.y(); }));
    const double spanX = maxX - minX, spanY = maxY - minY;
    double rowHeight = std::clamp(kRowDensityFactor / std::sqrt(density), distance * 1e-4, distance);
    // At most a few cells a point: stray shots far away widen the cells instead of the grid.
    const double cellsWanted = (spanX / (rowHeight / kRowSpan) + 1.0) * (spanY / rowHeight + 1.0);
    const double cellsAllowed = kCellsPerPoint * double(n) + 4096.0;
    if (cellsWanted > cellsAllowed)
        rowHeight *= std::sqrt(cellsWanted / cellsAllowed);
    const double colWidth = rowHeight / kRowSpan;
    const qsizetype cols = qsizetype(std::floor(spanX / colWidth)) + 1;
    const qsizetype rows = qsizetype(std::floor(spanY / rowHeight)) + 1;

    auto colOf = [&](double x) { return std::clamp<qsizetype>(qsizetype(std::floor((x - minX) / colWidth)), 0, cols - 1); };
    auto rowOf = [&](double y) { return std::clamp<qsizetype>(qsizetype(std::floor((y - minY) / rowHeight)), 0, rows - 1); };

    // Points ordered by cell, row by row; start[c] is the first of cell c, so the points of a run
    // of cells in one row are contiguous and the count of a run is a difference of two starts.
    std::vector<int> start(size_t(rows * cols + 1), 0);
    std::vector<qsizetype> cellOf(static_cast<size_t>(n));
    for (qsizetype i = 0; i < n; ++i) {
        cellOf[size_t(i)] = rowOf(points[i].y()) * cols + colOf(points[i].x());
        ++start[size_t(cellOf[size_t(i)] + 1)];
    }
    for (size_t c = 1; c < start.size(); ++c)
        start[c] += start[c - 1];
    std::vector<double> xs(static_cast<size_t>(n)), ys(static_cast<size_t>(n));
    std::vector<int> original(static_cast<size_t>(n));
    {
        std::vector<int> fill(start.begin(), start.end() - 1);
        for (qsizetype i = 0; i < n; ++i) {
            const int at = fill[size_t(cellOf[size_t(i)])]++;
            xs[size_t(at)] = points[i].x();
            ys[size_t(at)] = points[i].y();
            original[size_t(at)] = int(i);
        }
    }

    // In cell order, so that the next shot's reach covers nearly the same cells, still in the cache.
    for (qsizetype i = 0; i < n; ++i) {
        const double px = xs[size_t(i)], py = ys[size_t(i)];
        int found = 0;
        auto measure = [&](qsizetype fromCell, qsizetype toCell) { // cells [fromCell, toCell)
            int inReach = 0;
            for (int k = start[size_t(fromCell)], end = start[size_t(toCell)]; k < end; ++k) {
                const double dx = xs[size_t(k)] - px, dy = ys[size_t(k)] - py;
                inReach += dx * dx + dy * dy <= reach2 ? 1 : 0;
            }
            found += inReach;
        };
        const qsizetype rowLo = rowOf(py - distance), rowHi = rowOf(py + distance);
        for (qsizetype r = rowLo; r <= rowHi; ++r) {
            const qsizetype rowBase = r * cols;
            if (start[size_t(rowBase)] == start[size_t(rowBase + cols)])
                continue; // an empty row
            const double y0 = minY + double(r) * rowHeight, y1 = y0 + rowHeight;
            const double near = py < y0 ? y0 - py : py > y1 ? py - y1 : 0.0;
            const double far = std::max(std::abs(py - y0), std::abs(py - y1)) + margin;
            const double nearDy = std::max(0.0, near - margin);
            if (nearDy * nearDy > reach2)
                continue;
            const double outer = std::sqrt(reach2 - nearDy * nearDy) + margin;
            const qsizetype colLo = colOf(px - outer), colHi = colOf(px + outer);
            // Cells wholly inside the reach: their every point is within it on this row's band.
            qsizetype fullLo = colHi + 1, fullHi = colHi; // empty run
            if (far * far < reach2) {
                const double inner = std::sqrt(reach2 - far * far) - margin;
                const qsizetype lo = qsizetype(std::ceil((px - inner - minX) / colWidth));
                const qsizetype hi = qsizetype(std::floor((px + inner - minX) / colWidth)) - 1;
                if (lo <= hi) {
                    fullLo = std::max(lo, colLo);
                    fullHi = std::min(hi, colHi);
                }
            }
            if (fullLo <= fullHi) {
                found += start[size_t(rowBase + fullHi + 1)] - start[size_t(rowBase + fullLo)];
                measure(rowBase + colLo, rowBase + fullLo);
                measure(rowBase + fullHi + 1, rowBase + colHi + 1);
            } else {
                measure(rowBase + colLo, rowBase + colHi + 1);
            }
        }
        counts[size_t(original[size_t(i)])] = found - 1; // not the shot itself
    }
    return counts;
}

double HeatmapTargetPainter::effectiveScaleForEvent(EventType eventType, double width, double zoom)
{
    return faceScale(eventType, width, zoom);
}

double HeatmapTargetPainter::discRadiusMm(EventType eventType)
{
    return is10mEvent(eventType) ? 2.25 : 2.8;
}

HeatmapTargetPainter::HeatmapTargetPainter(QList<QPointF> shotList, EventType event, double zoom)
    : shots(std::move(shotList))
    , eventType(event)
    , zoomLevel(zoom)
    , alphas(alphasFor(neighbourCounts(shots, kNeighbourDistance)))
{
}

HeatmapTargetPainter::HeatmapTargetPainter(const HeatmapTargetPainter &counted, double zoom)
    : shots(counted.shots)
    , eventType(counted.eventType)
    , zoomLevel(zoom)
    , alphas(counted.alphas)
{
}

void HeatmapTargetPainter::paint(QPainter &painter, const QSizeF &size) const
{
    if (shots.isEmpty())
        return;
    const double s = effectiveScaleForEvent(eventType, size.width(), zoomLevel);
    const QPointF centre(size.width() / 2.0, size.height() / 2.0);
    DiscStamp disc(painter, discRadiusMm(eventType) * s);
    QColor colour = chart::colours::red;
    for (qsizetype i = 0; i < shots.size(); ++i) {
        colour.setAlpha(alphas[size_t(i)]);
        disc.draw(centre + shots[i] * s, colour, Qt::NoPen);
    }
}

SessionOverlayPainter::SessionOverlayPainter(QList<SessionShotGroup> groupList, EventType event, double zoom)
    : groups(std::move(groupList))
    , eventType(event)
    , zoomLevel(zoom)
{
}

void SessionOverlayPainter::paint(QPainter &painter, const QSizeF &size) const
{
    if (groups.isEmpty())
        return;
    const double s = HeatmapTargetPainter::effectiveScaleForEvent(eventType, size.width(), zoomLevel);
    const QPointF centre(size.width() / 2.0, size.height() / 2.0);
    DiscStamp disc(painter, HeatmapTargetPainter::discRadiusMm(eventType) * s);
    for (const SessionShotGroup &group : groups) {
        const QColor fill = chart::withAlpha(group.color, 140);
        const QPen outline(chart::withAlpha(group.color, 200), 0.8);
        for (const QPointF &shot : group.shots)
            disc.draw(centre + shot * s, fill, outline);
    }
}

} // namespace analysis
