/*
 * Draws targets and charts into off-screen images and encodes images as PNG. Shots are first
 * reduced to the coordinates of those that scored; the target images then stack their painters
 * over a face with the same event type and zoom, while the charts use a single painter. All
 * drawing passes through renderPainterToImage. Too little data and a failed drawing both come back
 * as an empty result, so a caller can't tell the two apart.
 */
#include "analysis/chart_images.h"

#include "analysis/distribution_painters.h"
#include "analysis/trend_painters.h"
#include "core/text_format.h"

#include <QBuffer>
#include <QPainter>

#include <algorithm>
#include <exception>

namespace analysis::ChartImages {

namespace {

const QColor kHeatmapCircle(0x4C, 0xAF, 0x50);

bool isCompetitionSession(const SessionDataPoint &session)
{
    return session.category == SessionCategory::completed || session.category == SessionCategory::unfinished;
}

} // namespace

QColor sessionColor(qsizetype position)
{
    static const QColor colours[] = {QColor(0x25, 0x63, 0xEB), QColor(0x16, 0xA3, 0x4A), QColor(0xEA, 0x58, 0x0C),
                                     QColor(0x93, 0x33, 0xEA), QColor(0xDB, 0x27, 0x77), QColor(0x08, 0x91, 0xB2)};
    // The colours repeat after six sessions, so position 6 looks like position 0. The position
    // must not be negative.
    return colours[position % 6];
}

QList<QPointF> scoringCoordinates(const QList<ShotPoint> &shots)
{
    QList<QPointF> points;
    points.reserve(shots.size());
    for (const ShotPoint &shot : shots) {
        if (shot.score > 0)
            points.append(QPointF(shot.x, shot.y));
    }
    return points;
}

// A failed allocation, a painter that can't start and a standard exception thrown while painting
// all end as nullopt.
std::optional<QImage> renderPainterToImage(const ChartPainter &painter, int width, int height)
{
    try {
        QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
        if (image.isNull())
            return std::nullopt;
        // At a ratio of 1 the painter's units are image pixels, so the size passed to paint covers
        // the image exactly.
        image.setDevicePixelRatio(1.0);
        // A new QImage holds uninitialised memory, so it has to be cleared before anything is
        // painted over it.
        image.fill(Qt::transparent);
        {
            // The block ends the painter before the image is returned, since a QPainter must not
            // outlive or still be active on the image it draws to.
            QPainter canvas(&image);
            if (!canvas.isActive())
                return std::nullopt;
            painter.paint(canvas, QSizeF(width, height));
        }
        return image;
    } catch (const std::exception &) {
        return std::nullopt;
    }
}

std::optional<QImage> renderStackedPaintersToImage(const QList<std::shared_ptr<const ChartPainter>> &painters)
{
    class Stack final : public ChartPainter
    {
    public:
        explicit Stack(const QList<std::shared_ptr<const ChartPainter>> &layers) : m_layers(layers) {}
        void paint(QPainter &painter, const QSizeF &size) const override
        {
            // The list order is the drawing order: the first layer lies at the bottom.
            for (const auto &layer : m_layers)
                layer->paint(painter, size);
        }

    private:
        // Only a reference is held. That is enough because the Stack is a temporary that lasts for
        // one render call, during which the caller's list exists.
        const QList<std::shared_ptr<const ChartPainter>> &m_layers;
    };
    return renderPainterToImage(Stack(painters), kTargetSize, kTargetSize);
}

QList<QImage> renderHeatmaps(const QList<ShotPoint> &shots, EventType eventType, const QList<double> &zoomLevels)
{
    QList<QPointF> points = scoringCoordinates(shots);
    if (points.isEmpty())
        return {};
    // The circle has to be computed before the points are moved into the heatmap painter on the
    // next line.
    const SpreadCircleData circle = SpreadCirclePainter::computeMEC(points, kHeatmapCircle);
    // The heatmap is built from the points once, and the painter for each zoom level is made from
    // this one.
    const auto counted = std::make_shared<HeatmapTargetPainter>(std::move(points), eventType, 1.0);
    QList<QImage> images;
    for (double zoomLevel : zoomLevels) {
        std::optional<QImage> image = renderStackedPaintersToImage({
            std::make_shared<TargetFaceLayer>(eventType, zoomLevel),
            std::make_shared<HeatmapTargetPainter>(*counted, zoomLevel),
            std::make_shared<SpreadCirclePainter>(QList<SpreadCircleData>{circle}, eventType, zoomLevel),
        });
        // One failed level discards the images already made, so the result holds either one image
        // per zoom level, in the order given, or nothing.
        if (!image)
            return {};
        images << std::move(*image);
    }
    return images;
}

std::optional<QImage> renderHeatmap(const QList<ShotPoint> &shots, EventType eventType, double zoomLevel)
{
    const QList<QImage> images = renderHeatmaps(shots, eventType, {zoomLevel});
    return images.isEmpty() ? std::nullopt : std::optional<QImage>(images.first());
}

QList<SessionShotGroup> sessionOverlayGroups(const QList<SessionDataPoint> &sessions)
{
    QList<SessionShotGroup> groups;
    // A session without scoring shots keeps its group with an empty shot list, so groups and
    // sessions share the same index.
    for (qsizetype i = 0; i < sessions.size(); ++i)
        groups.append({shortDateText(sessions[i].date), sessionColor(i), scoringCoordinates(sessions[i].shots)});
    return groups;
}

QList<SpreadCircleData> spreadOverlayCircles(const QList<SessionDataPoint> &sessions)
{
    QList<SpreadCircleData> circles;
    for (qsizetype i = 0; i < sessions.size(); ++i) {
        const QList<QPointF> points = scoringCoordinates(sessions[i].shots);
        // A single point has no spread to show. The colour comes from the session's index and not
        // from the number of circles so far, so a skipped session does not shift the colours, and
        // a session has the same colour here as in the shot overlay.
        if (points.size() >= 2)
            circles.append(SpreadCirclePainter::computeMEC(points, sessionColor(i)));
    }
    return circles;
}

std::optional<QImage> renderSessionOverlay(const QList<SessionDataPoint> &sessions, EventType eventType,
                                           double zoomLevel)
{
    QList<SessionShotGroup> groups = sessionOverlayGroups(sessions);
    // True as well for an empty group list, so no bare target face is rendered.
    if (std::none_of(groups.cbegin(), groups.cend(), [](const SessionShotGroup &g) { return !g.shots.isEmpty(); }))
        return std::nullopt;
    return renderStackedPaintersToImage({
        std::make_shared<TargetFaceLayer>(eventType, zoomLevel),
        std::make_shared<SessionOverlayPainter>(std::move(groups), eventType, zoomLevel),
    });
}

std::optional<QImage> renderSpreadOverlay(const QList<SessionDataPoint> &sessions, EventType eventType,
                                          double zoomLevel)
{
    QList<SpreadCircleData> circles = spreadOverlayCircles(sessions);
    if (circles.isEmpty())
        return std::nullopt;
    return renderStackedPaintersToImage({
        std::make_shared<TargetFaceLayer>(eventType, zoomLevel),
        std::make_shared<SpreadCirclePainter>(std::move(circles), eventType, zoomLevel),
    });
}

std::optional<QImage> renderGroupSizeTrend(const QList<SessionDataPoint> &sessions)
{
    QList<double> values;
    QList<QString> labels;
    for (const SessionDataPoint &session : sessions) {
        // Values and labels are appended together after this test, which keeps them paired by
        // index.
        if (!isCompetitionSession(session))
            continue;
        values.append(session.meanRadius);
        labels.append(shortDateText(session.date));
    }
    // Two points are the least that show a trend.
    if (values.size() < 2)
        return std::nullopt;
    return renderPainterToImage(GroupSizeTrendPainter(values, labels, kLabelSize), kTrendWidth, kTrendHeight);
}

std::optional<QImage> renderClockRadar(const ClockPositionData &clock)
{
    if (clock.total == 0)
        return std::nullopt;
    return renderPainterToImage(ClockRadarPainter(clock.counts, clock.total, kLabelSize), kRadarSize, kRadarSize);
}

QString sessionSpreadLabel(const SessionDataPoint &session)
{
    const QList<QPointF> points = scoringCoordinates(session.shots);
    if (points.size() < 2)
        return QString();
    // The spread is the circle's diameter, so a radius of 12.5 reads "— 25.0mm". Nothing is drawn
    // here, which is why an empty colour will do.
    const double spread = 2.0 * SpreadCirclePainter::computeMEC(points, QColor()).radius;
    return QStringLiteral("— ") + fixedText(spread, 1) + QStringLiteral("mm");
}

std::optional<QByteArray> encodePng(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // A failure while opening or saving drops the buffer, so partly written bytes are not
    // returned.
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG"))
        return std::nullopt;
    return bytes;
}

} // namespace analysis::ChartImages
