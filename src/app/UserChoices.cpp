/*
 * Shows the program's file dialogs and the import placement dialog, and reports the serial ports,
 * handing the user's answer back to the caller. Each path method sets up a QFileDialog's mode and
 * filters, then hands it to chosenFile, which runs it modally and turns a cancel into an empty
 * string. exportPath also reads which filter was selected to decide the channel layout.
 * importPlacement runs ImportPlacementDialog and yields nothing when that dialog is not accepted.
 */
#include "app/UserChoices.h"

#include "channels/ui/ImportPlacementDialog.h"
#include "foundation/Texts.h"

#include <QFileDialog>

namespace {

// The one filter shared by openPath and savePath, so only .dat files are listed there.
const QString DataFileFilter = QStringLiteral("Channel Data (*.dat)");

// The file the dialog was accepted with; empty when cancelled.
QString chosenFile(QFileDialog &dialog)
{
    // exec() blocks until the dialog closes; an accepted dialog with no selected file is treated
    // as a cancel too, so callers only ever test for an empty string.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

} // namespace

QString UserChoices::openPath(QWidget *parent, const QString &folder)
{
    QFileDialog dialog(parent, QString(), folder);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilter(DataFileFilter);
    // Clearing ReadOnly lets the user create, rename and delete entries inside the dialog.
    dialog.setOption(QFileDialog::ReadOnly, false);
    return chosenFile(dialog);
}

QString UserChoices::savePath(QWidget *parent, const QString &folder, const QString &initialPath)
{
    QFileDialog dialog(parent, QString(), folder);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(DataFileFilter);
    // Qt asks before overwriting by default; no default suffix: the path is
    // used exactly as chosen.
    if (!initialPath.isEmpty())
        dialog.selectFile(initialPath);
    return chosenFile(dialog);
}

QString UserChoices::importPath(QWidget *parent, Language language)
{
    // Either layout is recognised by its header, whatever the file is called.
    QFileDialog dialog(parent, Tr(Texts::importCaption, language));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    // The first filter is the default, and the second lists files of any name.
    dialog.setNameFilters({Tr(Texts::filterChannelLists, language), Tr(Texts::filterAllFiles, language)});
    return chosenFile(dialog);
}

std::optional<ImportPlacement> UserChoices::importPlacement(QWidget *parent, Language language,
                                                            const QString &fileName, int currentRow, int emptyRows)
{
    ImportPlacementDialog dialog(fileName, currentRow, emptyRows, language, parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.placement();
}

UserChoices::ExportChoice UserChoices::exportPath(QWidget *parent, Language language, const QString &initialPath)
{
    const QString fmcps = Tr(Texts::filterFmcpsChannels, language);
    const QString shared = Tr(Texts::filterSharedChannels, language);
    QFileDialog dialog(parent, Tr(Texts::exportCaption, language));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters({fmcps, shared});
    // A name typed without a suffix gets ".csv" appended, unlike savePath, which adds none.
    dialog.setDefaultSuffix(QStringLiteral("csv"));
    if (!initialPath.isEmpty())
        dialog.selectFile(initialPath);
    const QString path = chosenFile(dialog);
    // A cancel returns the default ExportChoice: an empty path and the Fmcps layout.
    if (path.isEmpty())
        return {};
    // The layout follows the selected filter's translated text: only the shared filter gives
    // Chirp, and anything else gives Fmcps.
    return {path, dialog.selectedNameFilter() == shared ? ChannelLayout::Chirp : ChannelLayout::Fmcps};
}

QList<FoundPort> UserChoices::foundPorts()
{
    return FindSerialPorts();
}
