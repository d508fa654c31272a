#pragma once

#include <QSizeF>

class QPainter;

namespace analysis {

// One picture of the analysis (a chart, or a layer over a target face), drawn into whatever size
// it is given on any QPainter: a painted item on screen, a PDF page or an image. Painters are
// immutable values made from ready data; paint does no work that grows faster than the data.
class ChartPainter
{
public:
    virtual ~ChartPainter() = default;
    virtual void paint(QPainter &painter, const QSizeF &size) const = 0;
};

} // namespace analysis
