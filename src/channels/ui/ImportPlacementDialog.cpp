/*
 * Asks where an imported file's channels go: replace all, fill the empty rows, or from the current
 * row down. It turns the checked button into an ImportPlacement when OK is pressed. Cancel leaves
 * the placement empty, so the caller can tell a refusal from a choice.
 */
#include "channels/ui/ImportPlacementDialog.h"

#include "foundation/Texts.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

ImportPlacementDialog::ImportPlacementDialog(const QString &fileName, int currentRow, int emptyRows,
                                             Language language, QWidget *owner)
    : QDialog(owner), m_currentRow(currentRow)
{
    setObjectName(QStringLiteral("importPlacementDialog"));
    setWindowTitle(Tr(Texts::importCaption, language));

    // The file name fills the localized question's placeholder.
    auto *question = new QLabel(Tr(Texts::importWhere, language).arg(fileName), this);
    // The file's name is shown as text, never as markup.
    question->setTextFormat(Qt::PlainText);
    question->setWordWrap(true);
    m_replace = new QRadioButton(Tr(Texts::importReplaceAll, language), this);
    m_replace->setObjectName(QStringLiteral("replaceButton"));
    // The button's caption shows how many rows are empty.
    m_emptyRows = new QRadioButton(Tr(Texts::importIntoEmptyRows, language).arg(emptyRows), this);
    m_emptyRows->setObjectName(QStringLiteral("emptyRowsButton"));
    // With no empty row, filling them could only skip every channel.
    m_emptyRows->setEnabled(emptyRows > 0);
    m_fromRow = new QRadioButton(Tr(Texts::importFromRow, language).arg(currentRow), this);
    m_fromRow->setObjectName(QStringLiteral("fromRowButton"));
    m_replace->setChecked(true);

    m_buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    okButton()->setText(Tr(Texts::dialogOK, language));
    m_buttons->button(QDialogButtonBox::Cancel)->setText(Tr(Texts::dialogCancel, language));
    // OK runs the accept override, which records the placement before the dialog closes.
    connect(m_buttons, &QDialogButtonBox::accepted, this, &ImportPlacementDialog::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &ImportPlacementDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(question);
    for (QRadioButton *choice : {m_replace, m_emptyRows, m_fromRow})
        layout->addWidget(choice);
    layout->addWidget(m_buttons);
    m_replace->setFocus(Qt::OtherFocusReason);
}

QPushButton *ImportPlacementDialog::okButton() const
{
    return m_buttons->button(QDialogButtonBox::Ok);
}

void ImportPlacementDialog::accept()
{
    // Empty rows gives start row 1, and from-row gives the current row, e.g. 12. The replace
    // button, the only other one, leaves a default-constructed ImportPlacement.
    if (m_emptyRows->isChecked())
        m_placement = ImportPlacement{ImportPlace::EmptyRows, 1};
    else if (m_fromRow->isChecked())
        m_placement = ImportPlacement{ImportPlace::FromRow, m_currentRow};
    else
        m_placement = ImportPlacement{};
    // Called last, so placement() already holds the answer when exec returns.
    QDialog::accept();
}
