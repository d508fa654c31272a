/*
 * Flows blocks down A4 pages and writes them to a PDF held in memory. Pages open late:
 * ensurePage() starts one when content arrives, add() fills it and moves on when space runs out,
 * and finishPage() paints the footer and closes it. The members share m_cursor, the depth already
 * used below the top margin, and m_pageOpen, which says whether that depth counts. toBytes() ends
 * the document, and adding content after it throws.
 */
#include "reports/pdf_report_document.h"

#include <QPageSize>

namespace {

// Space between the content and the footer.
constexpr qreal kFooterGap = 8;

QPageLayout pageLayout(const PdfPageSetup &setup)
{
    // The layout has no margins of its own, so the painter's origin is the page corner and
    // contentRect() alone applies the margins.
    return QPageLayout(QPageSize(QPageSize::A4), setup.orientation, QMarginsF(0, 0, 0, 0), QPageLayout::Point);
}

QSizeF pageSize(const PdfPageSetup &setup)
{
    return pageLayout(setup).fullRect(QPageLayout::Point).size();
}

// The PDF writer gives every page a media box of whole points ("595.000000 842.000000"); A4 is
// 595.28 x 841.89 points. The exact figures have the same length, so the file's offsets stay valid.
void fixPageSizes(QByteArray &pdf)
{
    // Only these exact spellings are replaced. Once replaced they no longer match, so running this
    // again on the same bytes changes nothing.
    static const QByteArray portrait("/MediaBox [0 0 595.000000 842.000000]");
    static const QByteArray landscape("/MediaBox [0 0 842.000000 595.000000]");
    static const QByteArray exactPortrait("/MediaBox [0 0 595.280000 841.890000]");
    static const QByteArray exactLandscape("/MediaBox [0 0 841.890000 595.280000]");
    pdf.replace(portrait, exactPortrait);
    pdf.replace(landscape, exactLandscape);
}

} // namespace

PdfReportDocument::PdfReportDocument(PdfPageSetup setup, QString title) : m_setup(setup)
{
    // The buffer is attached before it is opened because QBuffer ignores setBuffer() while open.
    // The 72 dpi set below makes a painter unit one point, the same scale as pdfMeasureDevice().
    m_buffer.setBuffer(&m_bytes);
    m_buffer.open(QIODevice::WriteOnly);
    m_writer = std::make_unique<QPdfWriter>(&m_buffer);
    m_writer->setResolution(72);
    m_writer->setCreator(QStringLiteral("Tarvex"));
    m_writer->setTitle(title);
    m_writer->setPageLayout(pageLayout(setup));
}

PdfReportDocument::~PdfReportDocument()
{
    // A document dropped before toBytes() still has an active painter, which must end while the
    // writer it paints on exists.
    if (m_painter.isActive())
        m_painter.end();
}

QRectF PdfReportDocument::contentRect() const
{
    const QSizeF size = pageSize(m_setup);
    return QRectF(QPointF(0, 0), size).marginsRemoved(m_setup.margins);
}

qreal PdfReportDocument::contentWidth() const
{
    return contentRect().width();
}

PdfBlockPtr PdfReportDocument::pageFooter() const
{
    // The callback runs anew for each measurement as well as for painting, so it should give the
    // same footer for the same page. Before the first page opens it is asked for page 1.
    return m_pageFooter ? m_pageFooter(std::max(m_pages, 1)) : nullptr;
}

qreal PdfReportDocument::footerHeight() const
{
    if (m_pageFooter)
        return pageFooter()->heightFor(contentWidth()) + kFooterGap;
    return m_footer ? m_footer->heightFor(contentWidth()) + kFooterGap : 0;
}

qreal PdfReportDocument::remainingHeight() const
{
    // While no page is open the cursor still holds the last page's depth, so it is left out.
    const qreal used = m_pageOpen ? m_cursor : 0;
    return std::max<qreal>(contentRect().height() - footerHeight() - used, 0);
}

void PdfReportDocument::ensurePage()
{
    if (m_finished)
        throw PdfDocumentError("The document is already finished");
    if (m_pageOpen)
        return;
    // A new setup has to reach the writer before the page starts, since a page takes its size when
    // it begins.
    if (m_nextSetup) {
        m_setup = *m_nextSetup;
        m_nextSetup.reset();
        m_writer->setPageLayout(pageLayout(m_setup));
    }
    // Starting the painter opens the first page by itself; newPage() is only for later ones.
    if (m_pages == 0) {
        if (!m_painter.begin(m_writer.get()))
            throw PdfDocumentError("The PDF writer could not start");
    } else if (!m_writer->newPage()) {
        throw PdfDocumentError("The PDF writer could not start a new page");
    }
    ++m_pages;
    m_pageOpen = true;
    m_cursor = 0;
    m_pageTop = 0;
    // The writer's page is A4 rounded to whole points (595 x 842) and is set right in toBytes();
    // the drawing moves down by the rounding so the margins stay exact from the top edge too.
    const QRectF exact = pageLayout(m_setup).fullRect(QPageLayout::Point);
    const QRect rounded = pageLayout(m_setup).fullRectPoints();
    // The painter keeps its transform across pages, so it is reset first or the shift would add up
    // page by page.
    m_painter.resetTransform();
    m_painter.translate(0, rounded.height() - exact.height());
    placeHeading();
}

void PdfReportDocument::placeHeading()
{
    if (m_heading)
        place(*m_heading, m_heading->heightFor(contentWidth()));
    // What a page's heading takes is not space a block could have had on another page.
    m_pageTop = m_cursor;
}

void PdfReportDocument::finishPage()
{
    if (!m_pageOpen)
        return;
    // Footers are painted when the page closes, so one set while a page is open also appears on
    // that page.
    const PdfBlockPtr numbered = pageFooter();
    if (PdfBlock *footer = numbered ? numbered.get() : m_footer.get()) {
        const QRectF content = contentRect();
        const qreal h = footer->heightFor(content.width());
        footer->paint(m_painter, QRectF(content.left(), content.bottom() - h, content.width(), h));
    }
    m_pageOpen = false;
}

void PdfReportDocument::setFooter(PdfBlockPtr footer)
{
    // The fixed and the numbered footer exclude each other: setting one clears the other.
    m_footer = std::move(footer);
    m_pageFooter = nullptr;
}

void PdfReportDocument::setPageFooter(std::function<PdfBlockPtr(int page)> footer)
{
    m_pageFooter = std::move(footer);
    m_footer.reset();
}

void PdfReportDocument::setPageHeading(PdfBlockPtr heading)
{
    m_heading = std::move(heading);
    // An open page that has no content yet gets the heading at once; otherwise it first appears on
    // the next page.
    if (m_pageOpen && m_cursor == 0)
        placeHeading();
}

void PdfReportDocument::place(PdfBlock &block, qreal height)
{
    const QRectF content = contentRect();
    block.paint(m_painter, QRectF(content.left(), content.top() + m_cursor, content.width(), height));
    m_cursor += height;
}

void PdfReportDocument::add(PdfBlockPtr block)
{
    ensurePage();
    // Each round places the block, places its head and keeps the tail, or leaves the block for a
    // fresh page. m_pageTop ends the loop: on a fresh page the cursor equals it, so a block that
    // neither fits nor splits is scaled instead of being moved on forever.
    while (block) {
        const qreal width = contentWidth();
        const qreal height = block->heightFor(width);
        const qreal available = remainingHeight();
        if (height <= available + 0.001) {
            place(*block, height);
            return;
        }
        if (std::optional<PdfBlock::Split> split = block->split(width, available)) {
            place(*split->head, split->head->heightFor(width));
            block = std::move(split->tail);
        } else if (m_cursor > m_pageTop) {
            // Nothing of it fits here: it starts the next page.
        } else {
            // Taller than a whole page and not splittable: scaled down to the page.
            const qreal scale = available / height;
            // Both directions shrink alike: a block 1000 high with 800 available is scaled by 0.8,
            // and a width of 500 becomes 400, kept at the left margin.
            m_painter.save();
            const QRectF content = contentRect();
            m_painter.translate(content.left(), content.top() + m_cursor);
            m_painter.scale(scale, scale);
            block->paint(m_painter, QRectF(0, 0, width, height));
            m_painter.restore();
            m_cursor += available;
            return;
        }
        finishPage();
        ensurePage();
    }
}

void PdfReportDocument::addAtBottom(PdfBlockPtr block)
{
    ensurePage();
    const qreal height = block->heightFor(contentWidth());
    if (height > remainingHeight()) {
        finishPage();
        ensurePage();
    }
    // Leaves the cursor at the footer gap, so nothing more fits and later content goes to a new
    // page.
    m_cursor = contentRect().height() - footerHeight() - height;
    place(*block, height);
}

void PdfReportDocument::newPage(std::optional<PdfPageSetup> setup)
{
    // Only closes the page; the next one opens with the next content. Repeated or final calls
    // therefore leave no blank page, and contentWidth() answers for the old setup until then.
    finishPage();
    if (setup)
        m_nextSetup = setup;
}

QByteArray PdfReportDocument::toBytes()
{
    if (!m_finished) {
        // A document without content still gets one page.
        if (m_pages == 0)
            ensurePage();
        finishPage();
        // The order matters: ending the painter writes the rest of the PDF through the writer into
        // the buffer, so both are released only afterwards.
        if (!m_painter.end())
            throw PdfDocumentError("The PDF writer could not finish the document");
        m_finished = true;
        m_writer.reset();
        m_buffer.close();
    }
    if (m_bytes.isEmpty())
        throw PdfDocumentError("The PDF writer produced no data");
    fixPageSizes(m_bytes);
    return m_bytes;
}
