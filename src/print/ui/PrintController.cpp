/*
 * Turns the window's Print, Print Preview and Export PDF commands into a channel report on a
 * printer, in a preview or in a PDF file. Each command calls the source function once for a fresh
 * PrintSource. contentOf turns that into ReportContent, stamped with the current time and the
 * all-rows check. BuildChannelReport makes the document, and PaintReport or WriteReportPdf puts it
 * on the device. Failures open a message box in the source's language, and success goes out as a
 * status line through reported. The actions have no text until setLanguage runs.
 */
#include "print/ui/PrintController.h"

#include "foundation/OutsideText.h"
#include "foundation/Texts.h"
#include "print/ReportPages.h"
#include "widgets/MessageBox.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLocale>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTextDocument>
#include <QToolBar>

namespace {

// A menu caption as a window title: "&Print..." -> "Print".
QString titleOf(const BiText &caption, Language language)
{
    // The pattern drops an accelerator group such as "(&P)", then any lone "&", then a trailing
    // "..."; "Print(&P)..." becomes "Print".
    QString text = Tr(caption, language);
    text.remove(QRegularExpression(QStringLiteral("\\(&.\\)|&|\\.\\.\\.$")));
    return text.trimmed();
}

} // namespace

// The controller is a child of the window and each action a child of the controller, so all are
// deleted with the window. The all-rows action has no slot: contentOf reads its check state each
// time a report is built.
PrintController::PrintController(QWidget *window, SourceFunction source)
    : QObject(window), m_window(window), m_source(std::move(source))
{
    setObjectName(QStringLiteral("printController"));
    printAction = new QAction(this);
    printAction->setObjectName(QStringLiteral("printAction"));
    printAction->setShortcut(QKeySequence::Print);
    previewAction = new QAction(this);
    previewAction->setObjectName(QStringLiteral("printPreviewAction"));
    exportPdfAction = new QAction(this);
    exportPdfAction->setObjectName(QStringLiteral("exportPdfAction"));
    allChannelsAction = new QAction(this);
    allChannelsAction->setObjectName(QStringLiteral("printAllChannelsAction"));
    allChannelsAction->setCheckable(true);
    connect(printAction, &QAction::triggered, this, &PrintController::print);
    connect(previewAction, &QAction::triggered, this, &PrintController::preview);
    connect(exportPdfAction, &QAction::triggered, this, &PrintController::exportPdf);
}

void PrintController::setLanguage(Language language)
{
    printAction->setText(Tr(Texts::miPrint, language));
    printAction->setStatusTip(Tr(Texts::statusTipPrint, language));
    previewAction->setText(Tr(Texts::miPrintPreview, language));
    previewAction->setStatusTip(Tr(Texts::statusTipPrintPreview, language));
    exportPdfAction->setText(Tr(Texts::miExportPdf, language));
    exportPdfAction->setStatusTip(Tr(Texts::statusTipExportPdf, language));
    allChannelsAction->setText(Tr(Texts::miPrintAllChannels, language));
    allChannelsAction->setStatusTip(Tr(Texts::statusTipPrintAll, language));
    allChannelsAction->setToolTip(Tr(Texts::statusTipPrintAll, language));
}

QList<QAction *> PrintController::actions() const
{
    return {printAction, previewAction, exportPdfAction, allChannelsAction};
}

// Only the US imperial system gives Letter; the UK imperial system and metric locales get A4.
QPageSize PrintController::defaultPaper()
{
    return QPageSize(QLocale().measurementSystem() == QLocale::ImperialUSSystem ? QPageSize::Letter
                                                                                : QPageSize::A4);
}

// The file name is reduced to its last component, and printedAt is read anew on every call, so
// each report carries the moment it was built.
ReportContent PrintController::contentOf(const PrintSource &source) const
{
    ReportContent content;
    content.grid = source.grid;
    content.values = source.values;
    content.fileName = source.filePath.isEmpty() ? QString() : QFileInfo(source.filePath).fileName();
    content.printedAt = QDateTime::currentDateTime();
    content.language = source.language;
    content.allChannels = allChannelsAction->isChecked();
    return content;
}

void PrintController::print()
{
    const PrintSource source = m_source();
    QPrinter printer(QPrinter::HighResolution);
    // Named before the dialog opens, from a first content; the report itself is built again below.
    printer.setDocName(ReportFileName(contentOf(source)));
    QPrintDialog dialog(&printer, m_window);
    dialog.setWindowTitle(titleOf(Texts::miPrint, source.language));
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Built after the dialog is accepted, so the time printed and the all-rows check are those at
    // the moment of printing, not when the dialog opened.
    const ReportContent content = contentOf(source);
    const int pages = PaintReport(*BuildChannelReport(content), content, &printer);
    // The printer, or the file the dialog chose to print into.
    const QString where = EscapeOutsideText(printer.outputFileName().isEmpty()
                                                ? printer.printerName()
                                                : QDir::toNativeSeparators(printer.outputFileName()));
    // PaintReport returns 0 when the printer cannot be painted on; an error state of the printer
    // after painting counts as a failure as well.
    if (pages == 0 || printer.printerState() == QPrinter::Error) {
        ShowMessage(m_window, MsgIcon::Critical, MsgButtons::Ok, source.caption,
                    Tr(Texts::printFailed, source.language).arg(where), source.language);
        return;
    }
    emit reported(Tr(Texts::statusPrinted, source.language).arg(pages).arg(where));
}

// The preview dialog calls back on every page set-up change, and the lambda builds and paints the
// report anew each time.
void PrintController::preview()
{
    const PrintSource source = m_source();
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(ReportFileName(contentOf(source)));
    QPrintPreviewDialog dialog(&printer, m_window);
    dialog.setObjectName(QStringLiteral("printPreview"));
    dialog.setWindowTitle(titleOf(Texts::miPrintPreview, source.language));
    // Laid out anew for every page set-up and for the all-rows check.
    connect(&dialog, &QPrintPreviewDialog::paintRequested, this, [this, &source](QPrinter *target) {
        const ReportContent content = contentOf(source);
        PaintReport(*BuildChannelReport(content), content, target);
    });
    // The check joins the first toolbar the dialog holds; without one it stays only in the File
    // menu.
    if (auto *toolBar = dialog.findChild<QToolBar *>()) {
        toolBar->addSeparator();
        toolBar->addAction(allChannelsAction);
    }
    auto *previewWidget = dialog.findChild<QPrintPreviewWidget *>();
    // A toggle of the check repaints the preview through paintRequested, so the pages follow it at
    // once.
    const QMetaObject::Connection refresh = connect(allChannelsAction, &QAction::toggled, &dialog, [previewWidget] {
        if (previewWidget)
            previewWidget->updatePreview();
    });
    dialog.exec();
    // Once the dialog has returned, later toggles in the File menu no longer reach it.
    disconnect(refresh);
}

// Returns an empty string when cancelled. The default suffix adds ".pdf" to a name typed without
// one.
QString PrintController::askPdfPath(const QString &suggested, Language language) const
{
    QFileDialog dialog(m_window, QString(), suggested);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(Tr(Texts::filterPdf, language));
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

// Writes the report on defaultPaper, not on any printer's set-up, and reports the path and the
// page count.
void PrintController::exportPdf()
{
    const PrintSource source = m_source();
    // Beside the data file, named after it; else in the documents folder.
    QString suggested;
    if (!source.filePath.isEmpty()) {
        const QFileInfo file(source.filePath);
        // completeBaseName keeps inner dots: "/data/radio.v2.dat" suggests "/data/radio.v2.pdf".
        suggested = file.absolutePath() + QLatin1Char('/') + file.completeBaseName() + QStringLiteral(".pdf");
    } else {
        const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        // Falls back to the home folder when the documents location is empty or does not exist.
        const QString folder = !documents.isEmpty() && QDir(documents).exists() ? documents : QDir::homePath();
        suggested = folder + QLatin1Char('/') + Tr(Texts::untitled, source.language) + QStringLiteral(".pdf");
    }
    // A replacement set in choosePdfPath wins over the file dialog.
    const QString path = choosePdfPath ? choosePdfPath(suggested) : askPdfPath(suggested, source.language);
    if (path.isEmpty())
        return;
    const ReportContent content = contentOf(source);
    int pages = 0;
    QString error;
    if (!WriteReportPdf(path, content, defaultPaper(), &pages, &error)) {
        // The old file, if any, is untouched.
        ShowMessage(m_window, MsgIcon::Critical, MsgButtons::Ok, source.caption, error, source.language);
        return;
    }
    emit reported(Tr(Texts::statusPdfExported, source.language)
                      .arg(EscapeOutsideText(QDir::toNativeSeparators(path)))
                      .arg(pages));
}
