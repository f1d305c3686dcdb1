#pragma once

#include "channels/ChannelPlanInsert.h"
#include "data/Bands.h"
#include "foundation/Language.h"

#include <QDialog>
#include <optional>

class CellTable;
class QCheckBox;
class QDialogButtonBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;

// Edit > Insert Channel Plan...: chooses one of the public channel plans, where
// it goes (from the current row, or into the empty rows) and whether its
// repeater pairs come along. Plans the radio's band cannot hold are listed
// but cannot be chosen, each with the reason. A line under the choices says
// what the insert will do (rows, channels replaced, channels that do not fit).
// The dialog returns its answer; the caller inserts the plan.
class ChannelPlanDialog : public QDialog
{
    Q_OBJECT

public:
    // `table` is the grid as it stands, `currentRow` (1..99) its current row.
    ChannelPlanDialog(const CellTable &table, const Bands &bands, int currentRow, Language language,
                      QWidget *owner = nullptr);

    // What was chosen; nothing until OK closed the dialog.
    std::optional<PlanChoice> choice() const { return m_choice; }

    // The controls, for tests.
    QListWidget *planList() const { return m_planList; }
    QLabel *rulesLabel() const { return m_rules; }
    QRadioButton *fromRowButton() const { return m_fromRow; }
    QRadioButton *emptyRowsButton() const { return m_emptyRows; }
    QCheckBox *repeaterBox() const { return m_repeaters; }
    QLabel *summaryLabel() const { return m_summary; }
    QPushButton *okButton() const;
    QPushButton *cancelButton() const;

    void accept() override;

private:
    // The choices as the controls show them.
    PlanChoice shownChoice() const;
    // The rules, the repeater box and the summary of the plan chosen.
    void showChoice();

    const CellTable &m_table;
    Bands m_bands;
    int m_currentRow;
    Language m_language;
    std::optional<PlanChoice> m_choice;

    QListWidget *m_planList = nullptr;
    QLabel *m_rules = nullptr;
    QRadioButton *m_fromRow = nullptr;
    QRadioButton *m_emptyRows = nullptr;
    QCheckBox *m_repeaters = nullptr;
    QLabel *m_summary = nullptr;
    QDialogButtonBox *m_buttons = nullptr;
};
