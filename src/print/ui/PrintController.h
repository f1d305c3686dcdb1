#pragma once

#include "data/CellTable.h"
#include "foundation/Language.h"
#include "print/ChannelReport.h"
#include "settings/FunctionSettings.h"

#include <QObject>
#include <QPageSize>
#include <QString>
#include <functional>

class QAction;
class QPrinter;
class QWidget;

// What the window hands the print commands when they run: the grid's cell
// texts and the settings page's values as they are shown (an open cell edit
// already taken), the current file and the language.
struct PrintSource
{
    const CellTable *grid = nullptr;
    FunctionValues values;
    QString filePath;      // the current data file; empty when none
    Language language = Language::English;
    QString caption;       // the program's caption, the title of its message boxes
};

// File > Print..., Print Preview... and Export PDF...: the channel list of
// ChannelReport on a printer, in Qt's preview or in a PDF file. "Print All 99
// Channels" (a check mark, also in the preview's toolbar) prints every row,
// empty ones too; unchecked, only the channels in use. The window adds the
// actions to its File menu and calls setLanguage from its language procedure.
class PrintController : public QObject
{
    Q_OBJECT

public:
    using SourceFunction = std::function<PrintSource()>;

    PrintController(QWidget *window, SourceFunction source);

    // The texts and status tips of the actions in `language`.
    void setLanguage(Language language);
    // The actions in menu order: print, preview, export, the all-rows check.
    QList<QAction *> actions() const;

    QAction *printAction = nullptr;
    QAction *previewAction = nullptr;
    QAction *exportPdfAction = nullptr;
    QAction *allChannelsAction = nullptr;

    // Where Export PDF asks for the file, given the suggested path; empty =
    // cancelled. A file dialog unless replaced (the tests answer it).
    std::function<QString(const QString &suggested)> choosePdfPath;

    // The paper of an exported PDF: Letter where the locale measures in
    // inches, A4 elsewhere.
    static QPageSize defaultPaper();

signals:
    // A line for the status bar: what was printed or exported.
    void reported(const QString &text);

private:
    void print();
    void preview();
    void exportPdf();
    ReportContent contentOf(const PrintSource &source) const;
    QString askPdfPath(const QString &suggested, Language language) const;

    QWidget *m_window;
    SourceFunction m_source;
};
