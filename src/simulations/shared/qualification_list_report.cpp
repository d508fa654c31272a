/*
 * Turns a qualification list into the bytes of a PDF. The footer prints the total page count,
 * which is known only once the document is laid out, so build runs layOut twice and keeps the
 * second result. Each pass makes its own document, heading, footer and table, so the passes share
 * only their input rows and texts.
 */
#include "simulations/shared/qualification_list_report.h"

#include "reports/pdf_table.h"
#include "simulations/shared/simulation_report_frame.h"

namespace Frame = SimulationReportFrame;

namespace {

constexpr qreal kMargin = 30;

PdfTextStyle style(qreal size, bool bold = false, Qt::Alignment alignment = Qt::AlignLeft)
{
    return {size, bold, Qt::black, alignment};
}

// Two flexible columns share the first line, the left one aligned left and the right one aligned
// right; the centred title and a rule follow below.
PdfBlockPtr pageHeading(const QualificationListReport::Heading &h)
{
    std::vector<PdfBlockPtr> left;
    left.push_back(pdfText(h.leftTitle, style(14, true)));
    left.push_back(pdfText(h.leftLine, style(10)));
    std::vector<PdfBlockPtr> right;
    right.push_back(pdfText(h.rightTitle, style(12, true, Qt::AlignRight)));
    right.push_back(pdfText(h.rightLine, style(10, false, Qt::AlignRight)));
    std::vector<PdfRow::Item> items;
    items.push_back(PdfRow::flex(std::make_unique<PdfColumn>(std::move(left))));
    items.push_back(PdfRow::flex(std::make_unique<PdfColumn>(std::move(right), 0, Qt::AlignRight)));
    std::vector<PdfBlockPtr> parts;
    parts.push_back(std::make_unique<PdfRow>(std::move(items), 0, Qt::AlignVCenter));
    parts.push_back(pdfSpace(6));
    parts.push_back(pdfText(h.title, style(16, true, Qt::AlignHCenter)));
    parts.push_back(pdfSpace(8));
    parts.push_back(Frame::rule());
    return std::make_unique<PdfColumn>(std::move(parts));
}

// `pages` is text, not a number, because the counting pass has only a placeholder to print.
PdfBlockPtr pageFooter(const QDate &today, int page, const QString &pages)
{
    std::vector<PdfRow::Item> items;
    items.push_back(PdfRow::flex(pdfText(Frame::footerText(today), style(8))));
    items.push_back(PdfRow::natural(pdfText(QStringLiteral("Page %1 of %2").arg(page).arg(pages), style(8, false, Qt::AlignRight))));
    return std::make_unique<PdfRow>(std::move(items), 0, Qt::AlignTop);
}

// The table across `width`: its columns keep the proportions of their widths in points.
std::unique_ptr<PdfTable> table(const QList<QualificationListReport::Row> &rows, bool remarks, qreal width)
{
    // Headings, widths and alignments are parallel lists: a column added to one must be added to
    // all three at the same position, since the loop below reads them by one index.
    QStringList headings{QStringLiteral("Rank"), QStringLiteral("Name"), QStringLiteral("NOC")};
    std::vector<qreal> widths{35, 160, 35};
    std::vector<Qt::Alignment> alignments{Qt::AlignHCenter, Qt::AlignLeft, Qt::AlignHCenter};
    for (int n = 1; n <= 6; ++n) {
        headings << QString::number(n);
        widths.push_back(35);
        alignments.push_back(Qt::AlignHCenter);
    }
    headings << QStringLiteral("Total");
    widths.push_back(60);
    alignments.push_back(Qt::AlignRight);
    if (remarks) {
        headings << QStringLiteral("Remarks");
        widths.push_back(45);
        alignments.push_back(Qt::AlignHCenter);
    }
    // The widths sum to 500 without remarks and 545 with them, so Name takes 160/500 = 32% of the
    // table in the first case and about 29% in the second.
    widths = Frame::stretched(widths, width);
    std::vector<PdfTable::Column> columns;
    for (qsizetype i = 0; i < headings.size(); ++i)
        columns.push_back({headings.at(i), widths[size_t(i)], alignments[size_t(i)]});
    PdfTableStyle look = Frame::tableStyle(8, QMarginsF(3, 2, 3, 2));
    look.repeatHeader = false; // the headings stand once, at the top of the table
    auto out = std::make_unique<PdfTable>(std::move(columns), look);
    for (const QualificationListReport::Row &r : rows) {
        // The shooter's own row stands out by bold text and a fill; other rows get a transparent
        // one.
        const PdfTextStyle text = style(8, r.isUser);
        const QColor fill = r.isUser ? Frame::kOwnRowFill : QColor(Qt::transparent);
        // Cells go in column order: rank, name, nation, six series, total and, if asked for, the
        // remark.
        std::vector<PdfTable::Cell> cells{{r.rank, text, fill}, {r.name, text, fill}, {r.nation, text, fill}};
        // The loop always adds six cells, so Total stays under its heading; value(n) yields an
        // empty text for a series the row lacks.
        for (int n = 0; n < 6; ++n)
            cells.push_back({r.series.value(n), text, fill});
        cells.push_back({r.total, text, fill});
        // This must test the same flag as the headings above, or rows and columns would differ in
        // number.
        if (remarks)
            cells.push_back({r.remark, text, fill});
        out->addRow(std::move(cells));
    }
    return out;
}

// One pass over the whole list; `pages` is what the footers print as the page count.
QByteArray layOut(const QualificationListReport::Heading &heading, const QList<QualificationListReport::Row> &rows, bool remarks,
                  const QDate &today, const QString &pages, int *pageCount)
{
    PdfReportDocument doc(Frame::pageSetup(kMargin), heading.leftTitle);
    doc.setPageHeading(pageHeading(heading));
    // The lambda holds copies of the date and the page text, so it does not depend on the caller's
    // variables when the document calls it for a page.
    doc.setPageFooter([today, pages](int page) { return pageFooter(today, page, pages); });
    doc.add(table(rows, remarks, doc.contentWidth()));
    // The count is taken after the bytes are made, so it belongs to the finished document.
    const QByteArray bytes = doc.toBytes();
    *pageCount = doc.pageCount();
    return bytes;
}

} // namespace

namespace QualificationListReport {

QByteArray build(const Heading &heading, const QList<Row> &rows, bool remarks, const QDate &today)
{
    // The first pass counts the pages that the second prints on every footer; the two lay out
    // alike, the count's digits taking no more height.
    int pages = 0;
    // Only the page count of this pass matters; its bytes, with "0" in every footer, are dropped.
    layOut(heading, rows, remarks, today, QStringLiteral("0"), &pages);
    int printed = 0;
    // `printed` merely receives the count that layOut writes through its pointer; nothing reads
    // it.
    return layOut(heading, rows, remarks, today, QString::number(pages), &printed);
}

} // namespace QualificationListReport
