#pragma once

#include "channels/ChannelImport.h"
#include "foundation/Language.h"
#include "link/FoundPorts.h"

#include <QList>
#include <QString>
#include <optional>

class QWidget;

// Where the commands ask the user for a file and look for serial ports: the
// real file dialogs and the ports on the machine. The window tests give their
// own answers instead (tests/support/ScriptedMain.h).
class UserChoices
{
public:
    virtual ~UserChoices() = default;

    // A data file to open or compare with, the dialog starting in `folder`;
    // empty = cancelled.
    virtual QString openPath(QWidget *parent, const QString &folder);
    // Where Save As writes, `initialPath` proposed; the path is used exactly as
    // chosen (no suffix added). Empty = cancelled.
    virtual QString savePath(QWidget *parent, const QString &folder, const QString &initialPath);
    // A channel list to import, in either layout; empty = cancelled.
    virtual QString importPath(QWidget *parent, Language language);
    // Where the channels of the file `fileName` go (replace all, the empty
    // rows, from `currentRow` down); nothing = cancelled.
    virtual std::optional<ImportPlacement> importPlacement(QWidget *parent, Language language, const QString &fileName,
                                                           int currentRow, int emptyRows);
    // Where a channel list is exported; the file type chosen says its layout.
    struct ExportChoice
    {
        QString path;   // empty = cancelled
        ChannelLayout layout = ChannelLayout::Fmcps;
    };
    virtual ExportChoice exportPath(QWidget *parent, Language language, const QString &initialPath);
    // The serial ports on the machine, for the port dialog and the offer of Read and Write.
    virtual QList<FoundPort> foundPorts();
};
