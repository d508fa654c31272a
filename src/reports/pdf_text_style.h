#pragma once

#include <QColor>
#include <QFont>
#include <QString>

// How a run of text in a report looks: size in points, Helvetica or Helvetica-Bold, colour and
// horizontal alignment within the width it is given.
struct PdfTextStyle
{
    qreal size = 10;
    bool bold = false;
    QColor color = Qt::black;
    Qt::Alignment alignment = Qt::AlignLeft;

    PdfTextStyle withSize(qreal s) const { PdfTextStyle copy = *this; copy.size = s; return copy; }
    PdfTextStyle withBold(bool b = true) const { PdfTextStyle copy = *this; copy.bold = b; return copy; }
    PdfTextStyle withColor(const QColor &c) const { PdfTextStyle copy = *this; copy.color = c; return copy; }
    PdfTextStyle withAlignment(Qt::Alignment a) const { PdfTextStyle copy = *this; copy.alignment = a; return copy; }
};

namespace PdfFonts {

// The family the reports draw Helvetica with: Nimbus Sans (the metric-compatible Helvetica of the
// URW base fonts), loaded from the system's OpenType files so it is embedded and covers names
// beyond Latin-1; Liberation Sans (same widths) where Nimbus Sans is missing.
QString helveticaFamily();

// The font of `style`, sized in points for a 72-dpi page and laid out with design metrics.
QFont font(const PdfTextStyle &style);

} // namespace PdfFonts
