#pragma once

#include "channels/ChannelImport.h"
#include "foundation/Language.h"

#include <QDialog>
#include <optional>

class QDialogButtonBox;
class QPushButton;
class QRadioButton;

// File > Import channels...: where the file's channels go. Replace all
// channels (the default: the grid becomes the file's list), fill the empty
// rows, or from the current row down. The dialog returns its answer; the
// caller imports.
class ImportPlacementDialog : public QDialog
{
    Q_OBJECT

public:
    // `fileName` is the file chosen, `currentRow` (1..99) the grid's current
    // row, `emptyRows` how many rows hold no channel.
    ImportPlacementDialog(const QString &fileName, int currentRow, int emptyRows, Language language,
                          QWidget *owner = nullptr);

    // What was chosen; nothing until OK closed the dialog.
    std::optional<ImportPlacement> placement() const { return m_placement; }

    // The controls, for tests.
    QRadioButton *replaceButton() const { return m_replace; }
    QRadioButton *emptyRowsButton() const { return m_emptyRows; }
    QRadioButton *fromRowButton() const { return m_fromRow; }
    QPushButton *okButton() const;

    void accept() override;

private:
    int m_currentRow;
    std::optional<ImportPlacement> m_placement;
    QRadioButton *m_replace = nullptr;
    QRadioButton *m_emptyRows = nullptr;
    QRadioButton *m_fromRow = nullptr;
    QDialogButtonBox *m_buttons = nullptr;
};
