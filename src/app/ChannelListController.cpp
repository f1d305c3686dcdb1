/*
 * Imports and exports the channel list for the File menu. Import reads the chosen file and asks
 * where its rows go, given the grid's current row and the number of free channels. It then runs as
 * one step in the edit history and reports what was stored, skipped, replaced or deleted. Export
 * commits the open cell and offers a .csv path beside the current data file. It formats in the
 * chosen layout (CHIRP or the program's own) and writes the file in one piece. Both end in
 * reportChannelList, which puts the summary on the status line and lists rows in a dialog when
 * there are any.
 */
#include "app/ChannelListController.h"

#include "app/DocumentFile.h"
#include "app/EditHistory.h"
#include "app/Editor.h"
#include "app/UserChoices.h"
#include "channels/ChannelCsv.h"
#include "channels/ChirpCsv.h"
#include "channels/ui/ChannelListReport.h"
#include "channels/ui/ChannelPage.h"
#include "data/MemoryMap.h"
#include "widgets/GridControl.h"
#include "foundation/OutsideText.h"
#include "foundation/SafeFile.h"

#include <QDir>
#include <QFileInfo>

ChannelListController::ChannelListController(Editor &editor, AppSettings &settings, DocumentFile &document,
                                             QWidget *window)
    : Controller(editor, settings, window), m_document(document)
{
    importAction = addAction("importChannelsAction", Texts::fileImportChannels, {}, &ChannelListController::importChannels);
    exportAction = addAction("exportChannelsAction", Texts::fileExportChannels, {}, &ChannelListController::exportChannels);
}

void ChannelListController::reportChannelList(const BiText &caption, const BiText &intro, const QString &summary,
                                              const QStringList &lines, bool always)
{
    // The summary always reaches the status line; the dialog follows only when there are rows to
    // list or `always` forces it.
    report(summary);
    if (lines.isEmpty() && !always)
        return;
    // When the dialog is forced with no rows, its text is the summary alone: the intro would
    // introduce a list that is not there.
    const QString text = lines.isEmpty() ? summary : summary + QLatin1Char('\n') + Tr(intro, language());
    ChannelListReport dialog(Tr(caption, language()), text, lines, language(), m_window);
    dialog.exec();
}

void ChannelListController::importChannels()
{
    ChannelPage *page = m_editor.channelPage();
    // What is typed in an open cell editor is a step of its own, before the import.
    page->CommitCellEdit();
    // An empty path means the user cancelled the file dialog.
    const QString path = m_document.choices().importPath(m_window, language());
    if (path.isEmpty())
        return;
    QByteArray bytes;
    QString error;
    bool badInput = false;
    if (!ReadChannelFile(path, &bytes, &error, &badInput)) {
        showMessage(MsgIcon::Critical, MsgButtons::Ok, error);
        return;
    }
    // Messages name the file alone: its rows are listed in a dialog.
    const QString name = EscapeOutsideText(QFileInfo(path).fileName());
    // The free count is ChannelCount minus the channels in use. No placement means the user
    // cancelled the question.
    const std::optional<ImportPlacement> placement =
        m_document.choices().importPlacement(m_window, language(), name, page->channelGrid()->Row(),
                                             MemoryMap::ChannelCount - m_editor.channelCount());
    if (!placement)
        return;
    // The step is named in both languages, so the history can show it in whichever language is
    // chosen later.
    const DualText step{Tr(Texts::stepImport, Language::Chinese).arg(name),
                        Tr(Texts::stepImport, Language::English).arg(name)};
    ChannelImport import;
    // All of the import's changes form one undo step named after the file; the result is taken out
    // of the lambda by reference.
    m_editor.history()->apply(step, [&] { import = page->importChannels(bytes, name, *placement); });
    // On an error, the message is shown and neither the signal nor the report follows.
    if (!import.error.isEmpty()) {
        showMessage(MsgIcon::Critical, MsgButtons::Ok, import.error);
        return;
    }
    emit channelsImported();
    const QString shownPath = EscapeOutsideText(QDir::toNativeSeparators(path));
    const QString count = QString::number(import.stored);
    QString summary = import.skipped.isEmpty() ? Tr(Texts::statusImported, language()).arg(shownPath, count)
                                               : Tr(Texts::statusImportSkipped, language())
                                                     .arg(shownPath, count, QString::number(import.skipped.size()));
    // Channels the user had and no longer has are always told.
    const bool lost = import.replaced > 0 || import.deleted > 0;
    // For example, 3 replaced and 1 deleted wraps the summary with those counts, and the dialog
    // opens even when nothing was skipped.
    if (lost) {
        summary = Tr(Texts::statusImportChanged, language())
                      .arg(summary, QString::number(import.replaced), QString::number(import.deleted));
    }
    // Skipped rows and the import's notes are listed together in one dialog.
    reportChannelList(Texts::importCaption, Texts::importReportNotes, summary, import.skipped + import.notes, lost);
}

void ChannelListController::exportChannels()
{
    m_editor.channelPage()->CommitCellEdit();
    const QString current = m_document.currentFile();
    // The suggested name is the current file's folder and base name with .csv, e.g.
    // /data/radio.dat gives /data/radio.csv; an untitled document gets no suggestion.
    const QString initial = current.isEmpty() ? QString()
                                              : QFileInfo(current).path() + QLatin1Char('/')
                                                    + QFileInfo(current).completeBaseName() + QStringLiteral(".csv");
    const UserChoices::ExportChoice choice = m_document.choices().exportPath(m_window, language(), initial);
    if (choice.path.isEmpty())
        return;
    const CellTable &table = m_editor.channelPage()->cellTable();
    QByteArray bytes;
    QStringList leftOut;
    int leftOutChannels = 0;
    if (choice.layout == ChannelLayout::Chirp) {
        const ChirpExport chirp = FormatChirpCsv(table, language());
        bytes = chirp.bytes;
        leftOut = chirp.leftOut;
        leftOutChannels = int(chirp.leftOut.size());
        // This note is added after leftOutChannels is taken, so it shows in the list but is not
        // counted as a dropped channel.
        if (chirp.lockoutChannels > 0)
            leftOut << Tr(Texts::exportLockoutLost, language()).arg(chirp.lockoutChannels);
    } else {
        // The program's own layout keeps every channel, so nothing is left out.
        bytes = FormatChannelCsv(table);
    }
    QString error;
    // The write goes through WriteFileSafely, and an error message is shown if it fails.
    if (!WriteFileSafely(choice.path, bytes, &error)) {
        // The old file, if any, is untouched.
        showMessage(MsgIcon::Critical, MsgButtons::Ok, error);
        return;
    }
    const QString shownPath = EscapeOutsideText(QDir::toNativeSeparators(choice.path));
    // The exported count is the channels in use minus those left out, e.g. 120 with 3 dropped
    // reports 117.
    const QString count = QString::number(m_editor.channelCount() - leftOutChannels);
    const QString summary = leftOutChannels == 0
                                ? Tr(Texts::statusExported, language()).arg(shownPath, count)
                                : Tr(Texts::statusExportLeftOut, language())
                                      .arg(shownPath, count, QString::number(leftOutChannels));
    // Without `always`, an export that leaves nothing out only updates the status line.
    reportChannelList(Texts::exportCaption, Texts::exportReportNotes, summary, leftOut);
}
