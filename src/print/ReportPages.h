#pragma once

#include "print/ChannelReport.h"

#include <QByteArray>
#include <QFont>
#include <QPageSize>
#include <QRectF>
#include <QString>
#include <QTextDocument>
#include <memory>

class QPagedPaintDevice;

// A report laid out for a device: its pages in the device's pixels.
struct ReportLayout
{
    std::unique_ptr<QTextDocument> document;   // the laid-out copy, page size set
    QRectF page;        // the paint rectangle of a page (the paper less its margins)
    QRectF body;        // the part of it the document takes, between header and footer
    QFont marginFont;   // the header's and the footer's font
    int pageCount = 0;
};

// Lays a copy of `document` out for `device`: its resolution gives the fonts
// their size in its pixels, its paint rectangle less the header and footer
// lines the size of each page.
ReportLayout LayOutReport(const QTextDocument &document, QPagedPaintDevice *device);

// Lays `document` (from BuildChannelReport) out on the pages of `device`, a
// printer or a PDF writer, and paints them: each page with the file name and
// the time of printing at the top and "Page n of m" at the bottom, in the
// content's language. The device's page size and margins decide the layout,
// so the same report fits A4 and Letter. Returns the number of pages painted,
// 0 when the device cannot be painted on.
int PaintReport(const QTextDocument &document, const ReportContent &content, QPagedPaintDevice *device);

// The report as the bytes of a PDF file on `paper` (portrait, 15 mm margins);
// `pages` receives the number of pages. Needs a QGuiApplication, for the fonts.
QByteArray ReportPdf(const ReportContent &content, const QPageSize &paper, int *pages = nullptr);

// ReportPdf written to `path` whole or not at all (WriteFileSafely). Returns
// false with a reason in `error`.
bool WriteReportPdf(const QString &path, const ReportContent &content, const QPageSize &paper, int *pages,
                    QString *error);
