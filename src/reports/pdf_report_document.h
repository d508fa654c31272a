#pragma once

#include "reports/pdf_blocks.h"

#include <QBuffer>
#include <QByteArray>
#include <QMarginsF>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>

#include <functional>
#include <memory>
#include <stdexcept>

// The page of a report: A4 portrait (595.28 x 841.89 points) or landscape, with margins in points.
struct PdfPageSetup
{
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QMarginsF margins{30, 30, 30, 30};

    static PdfPageSetup portrait(qreal margin) { return {QPageLayout::Portrait, {margin, margin, margin, margin}}; }
    static PdfPageSetup landscape(qreal margin) { return {QPageLayout::Landscape, {margin, margin, margin, margin}}; }
};

// Raised when a report could not be made into bytes.
class PdfDocumentError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// A report being laid out: blocks are added from the top of the page down and painted at once.
// A block taller than the space left is split (text between lines, tables between rows with the
// header repeated, columns between their blocks) or moved to the next page; a block taller than a
// whole page that cannot be split is scaled down to fit it. A footer, when set, stands at the foot
// of every page from then on, below the content. Text is drawn in an embedded Helvetica-metric
// font and stays extractable.
class PdfReportDocument
{
public:
    explicit PdfReportDocument(PdfPageSetup setup = {}, QString title = QString());
    ~PdfReportDocument();
    PdfReportDocument(const PdfReportDocument &) = delete;
    PdfReportDocument &operator=(const PdfReportDocument &) = delete;

    // The footer of the page on show and of every later page; nullptr removes it.
    void setFooter(PdfBlockPtr footer);
    // A footer made for each page from its number (counted from 1), in place of a fixed one: a
    // report that prints "Page n of N" builds once to learn N. Every page's footer must be as
    // tall as the first's.
    void setPageFooter(std::function<PdfBlockPtr(int page)> footer);
    // A heading at the top of every page from the next one on (and of the page on show while
    // nothing stands on it yet), above the content.
    void setPageHeading(PdfBlockPtr heading);
    // Places `block` below what is on the page, continuing on following pages as needed.
    void add(PdfBlockPtr block);
    // Fills the rest of the page's content area with `block` pushed to its foot (e.g. a closing
    // line above the footer); a new page when it does not fit.
    void addAtBottom(PdfBlockPtr block);
    // Ends the page; the next block starts a new one with `setup` (the current setup when none).
    void newPage(std::optional<PdfPageSetup> setup = std::nullopt);

    // The width of the content area and the height left on the page for content.
    qreal contentWidth() const;
    qreal remainingHeight() const;
    int pageCount() const { return m_pages; }

    // Finishes the document and returns its bytes; raises PdfDocumentError when writing failed.
    QByteArray toBytes();

private:
    void ensurePage();
    void finishPage();
    QRectF contentRect() const;
    qreal footerHeight() const;
    PdfBlockPtr pageFooter() const;
    void placeHeading();
    void place(PdfBlock &block, qreal height);

    QBuffer m_buffer;
    QByteArray m_bytes;
    std::unique_ptr<QPdfWriter> m_writer;
    QPainter m_painter;
    PdfPageSetup m_setup;
    std::optional<PdfPageSetup> m_nextSetup;
    PdfBlockPtr m_footer;
    std::function<PdfBlockPtr(int page)> m_pageFooter;
    PdfBlockPtr m_heading;
    int m_pages = 0;
    bool m_pageOpen = false;
    bool m_finished = false;
    qreal m_cursor = 0;
    // Where the content of the page on show starts, below its heading.
    qreal m_pageTop = 0;
};
