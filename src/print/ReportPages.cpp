/*
 * Turns a built report into printed pages. LayOutReport clones the document, lays it out for the
 * device's metrics and sets its page size to the device page minus a header band and a footer
 * band. PaintReport then paints, for each page, the header and footer and the matching strip of
 * that layout. ReportPdf runs this into a PDF held in memory, and WriteReportPdf checks the output
 * path before writing those bytes out. A page count of zero, or an empty PDF, means nothing could
 * be painted.
 */
#include "print/ReportPages.h"

#include "foundation/SafeFile.h"
#include "foundation/Texts.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>

namespace {

// The running header and footer: their point size and the room each takes,
// in lines of that size.
constexpr qreal MarginPoints = 8.0;
constexpr qreal MarginLines = 2.0;
// Paper margins of a PDF, in millimetres.
constexpr qreal PdfMarginMm = 15.0;

// Draws the file name on the left and the printing time on the right of one header line, a rule
// just under it, and "page n of m" centred on the bottom line; save and restore leave the
// painter's font and pen as they were for the body.
void paintHeaderAndFooter(QPainter &painter, const QRectF &page, const QFont &font, const ReportContent &content,
                          int page1, int pages)
{
    painter.save();
    painter.setFont(font);
    painter.setPen(Qt::black);
    const QFontMetricsF metrics(font, painter.device());
    const qreal line = metrics.height();
    const QRectF header(page.left(), page.top(), page.width(), line);
    const QString time = Tr(Texts::reportPrinted, content.language).arg(ReportTime(content));
    // Leaves four average character widths between name and time; on a narrow page this goes
    // negative, hence the clamp to zero below, which elides the name entirely.
    const qreal nameWidth = page.width() - metrics.horizontalAdvance(time) - metrics.averageCharWidth() * 4;
    painter.drawText(header, Qt::AlignLeft | Qt::AlignVCenter,
                     metrics.elidedText(ReportFileName(content), Qt::ElideMiddle, std::max<qreal>(nameWidth, 0)));
    painter.drawText(header, Qt::AlignRight | Qt::AlignVCenter, time);
    const qreal rule = header.bottom() + line * 0.3;
    painter.drawLine(QPointF(page.left(), rule), QPointF(page.right(), rule));
    const QRectF footer(page.left(), page.bottom() - line, page.width(), line);
    painter.drawText(footer, Qt::AlignHCenter | Qt::AlignVCenter,
                     Tr(Texts::reportPage, content.language).arg(page1).arg(pages));
    painter.restore();
}

} // namespace

ReportLayout LayOutReport(const QTextDocument &document, QPagedPaintDevice *device)
{
    ReportLayout layout;
    // A clone, so the caller's document keeps its own paint device and page size.
    layout.document.reset(document.clone());
    layout.document->documentLayout()->setPaintDevice(device);
    layout.marginFont = layout.document->defaultFont();
    layout.marginFont.setPointSizeF(MarginPoints);
    // The height of each band in device units: with an 8-point line of 40 units, a band is 80
    // units, so the body is the page height less 160.
    const qreal band = QFontMetricsF(layout.marginFont, device).height() * MarginLines;
    layout.page = QRectF(0, 0, device->width(), device->height());
    layout.body = layout.page.adjusted(0, band, 0, -band);
    layout.document->setPageSize(layout.body.size());
    layout.pageCount = layout.document->pageCount();
    return layout;
}

int PaintReport(const QTextDocument &document, const ReportContent &content, QPagedPaintDevice *device)
{
    const ReportLayout layout = LayOutReport(document, device);
    QPainter painter;
    if (!painter.begin(device))
        return 0;
    const QRectF &body = layout.body;
    for (int index = 0; index < layout.pageCount; ++index) {
        if (index > 0)
            device->newPage();
        paintHeaderAndFooter(painter, layout.page, layout.marginFont, content, index + 1, layout.pageCount);
        // The document's page `index` is the strip of the laid-out document
        // from index * body height down.
        painter.save();
        // For page index 2 the document moves up by two body heights, so its strip from 2h to 3h
        // lands in the body rectangle under the header.
        painter.translate(body.left(), body.top() - index * body.height());
        QAbstractTextDocumentLayout::PaintContext context;
        // The clip is in document coordinates, applied after the translation, so neighbouring
        // strips do not spill into the header or footer.
        context.clip = QRectF(0, index * body.height(), body.width(), body.height());
        // Text is forced to black rather than taken from the default palette.
        context.palette.setColor(QPalette::Text, Qt::black);
        painter.setClipRect(context.clip);
        layout.document->documentLayout()->draw(&painter, context);
        painter.restore();
    }
    painter.end();
    return layout.pageCount;
}

QByteArray ReportPdf(const ReportContent &content, const QPageSize &paper, int *pages)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    int painted = 0;
    {
        QPdfWriter writer(&buffer);
        writer.setPageLayout(QPageLayout(paper, QPageLayout::Portrait,
                                         QMarginsF(PdfMarginMm, PdfMarginMm, PdfMarginMm, PdfMarginMm),
                                         QPageLayout::Millimeter));
        const std::unique_ptr<QTextDocument> document = BuildChannelReport(content);
        writer.setTitle(document->metaInformation(QTextDocument::DocumentTitle));
        writer.setCreator(QStringLiteral("fmcps"));
        painted = PaintReport(*document, content, &writer);
    }   // the writer completes the file when it goes
    if (pages)
        *pages = painted;
    // The page count is reported even when painting failed and the bytes are dropped.
    return painted > 0 ? bytes : QByteArray();
}

bool WriteReportPdf(const QString &path, const ReportContent &content, const QPageSize &paper, int *pages,
                    QString *error)
{
    // The output is checked first: laying out the pages is the slow part.
    if (!CheckOutputFile(path, error))
        return false;
    // An empty result means PaintReport could not begin painting on the writer.
    const QByteArray pdf = ReportPdf(content, paper, pages);
    if (pdf.isEmpty()) {
        *error = QStringLiteral("the pages could not be laid out");
        return false;
    }
    return WriteFileSafely(path, pdf, error);
}
