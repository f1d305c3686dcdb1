#pragma once

#include "channels/RepeaterEdits.h"
#include "foundation/Language.h"

#include <QDialog>
#include <optional>

class QComboBox;
class QPushButton;
class QRadioButton;

// Set Transmit Offset...: simplex, + or − and an offset in MHz (0.6, 5, 7.6
// and 10 offered, any other typed; a decimal comma counts as the point). The
// dialog returns the choice; the caller applies it.
class TransmitOffsetDialog : public QDialog
{
    Q_OBJECT
public:
    struct Choice
    {
        TransmitShift shift = TransmitShift::Plus;
        qint64 offsetUnits = 60000;   // 10 Hz steps
    };

    // `initial` is marked when the dialog opens; `channels` is how many
    // channels the choice will change.
    TransmitOffsetDialog(const Choice &initial, int channels, Language language, QWidget *owner);

    // What OK took; nothing while open or after Cancel.
    std::optional<Choice> choice() const { return m_choice; }

    QRadioButton *shiftButton(TransmitShift shift) const;
    QComboBox *offsetBox() const { return m_offsetBox; }
    QPushButton *okButton() const { return m_okButton; }

    void accept() override;

private:
    TransmitShift markedShift() const;
    // OK is offered while the choice can be applied: simplex, or an offset
    // that reads as MHz.
    void updateOk();

    QRadioButton *m_simplex = nullptr;
    QRadioButton *m_plus = nullptr;
    QRadioButton *m_minus = nullptr;
    QComboBox *m_offsetBox = nullptr;
    QPushButton *m_okButton = nullptr;
    qint64 m_initialOffset = 0;   // kept by a simplex choice for the next time
    std::optional<Choice> m_choice;
};
