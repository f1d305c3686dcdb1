/*
 * Asks whether the transmit frequency of some channels is simplex, shifted up or shifted down, and
 * by how many MHz, then keeps the answer for choice() to return once OK is taken. The constructor
 * checks the initial shift, writes the initial offset into an editable box that also offers the
 * usual values, and connects every radio toggle and every edit to updateOk. updateOk greys the box
 * out for simplex and allows OK only when simplex is checked or the text reads as MHz. accept
 * makes the same check again before it stores the Choice.
 */
#include "channels/ui/TransmitOffsetDialog.h"

#include "data/Codecs.h"
#include "foundation/Texts.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {

// The usual repeater offsets, in MHz.
const char *const OfferedOffsets[] = {"0.6", "5", "7.6", "10"};

// An offset in MHz as short as it can be written ("0.6", "5", "7.6").
QString offsetText(qint64 units)
{
    // Trailing zeros are cut first, then a point left bare: a text such as "7.60000" becomes "7.6"
    // and "5.00000" becomes "5".
    QString text = FreqUnitsText(units);
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text;
}

} // namespace

TransmitOffsetDialog::TransmitOffsetDialog(const Choice &initial, int channels, Language language, QWidget *owner)
    : QDialog(owner), m_initialOffset(initial.offsetUnits)
{
    setObjectName(QStringLiteral("transmitOffsetDialog"));
    setWindowTitle(Tr(Texts::offsetCaption, language));

    auto *summary = new QLabel(Tr(Texts::offsetChannels, language).arg(channels), this);
    m_simplex = new QRadioButton(Tr(Texts::offsetSimplex, language), this);
    m_plus = new QRadioButton(Tr(Texts::offsetPlus, language), this);
    m_minus = new QRadioButton(Tr(Texts::offsetMinus, language), this);
    m_simplex->setObjectName(QStringLiteral("simplexButton"));
    m_plus->setObjectName(QStringLiteral("plusButton"));
    m_minus->setObjectName(QStringLiteral("minusButton"));
    // shiftButton sends Plus, and any value it does not list, to the plus button, so exactly one
    // of the three is checked. They share this parent, so Qt makes them exclusive.
    shiftButton(initial.shift)->setChecked(true);

    m_offsetBox = new QComboBox(this);
    m_offsetBox->setObjectName(QStringLiteral("offsetBox"));
    m_offsetBox->setEditable(true);
    // Typed offsets are never added as items, so the list keeps only the four offered values.
    m_offsetBox->setInsertPolicy(QComboBox::NoInsert);
    for (const char *offset : OfferedOffsets)
        m_offsetBox->addItem(QString::fromLatin1(offset));
    // addItem made the first offered value current, so the initial offset has to replace the edit
    // text afterwards.
    m_offsetBox->setEditText(offsetText(initial.offsetUnits));
    // Up to three whole digits, then an optional point or comma with up to five decimals. Five
    // decimals of a MHz are 10 Hz, the unit of offsetUnits. "7,6" passes; "1000" cannot be typed.
    m_offsetBox->lineEdit()->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,3}([.,][0-9]{0,5})?")), m_offsetBox));
    auto *offsetLabel = new QLabel(Tr(Texts::offsetAmount, language), this);
    offsetLabel->setBuddy(m_offsetBox);

    m_okButton = new QPushButton(Tr(Texts::reportOK, language), this);
    m_okButton->setObjectName(QStringLiteral("okButton"));
    // As the default button, OK takes Enter from the radio buttons.
    m_okButton->setDefault(true);
    auto *cancelButton = new QPushButton(Tr(Texts::portCancel, language), this);
    cancelButton->setObjectName(QStringLiteral("cancelButton"));
    // Although the connection names QDialog::accept, the call is virtual, so this class's accept
    // with its check runs.
    connect(m_okButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);

    auto *offsetRow = new QHBoxLayout;
    offsetRow->addWidget(offsetLabel);
    offsetRow->addWidget(m_offsetBox, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_okButton);
    buttons->addWidget(cancelButton);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(summary);
    layout->addWidget(m_simplex);
    layout->addWidget(m_plus);
    layout->addWidget(m_minus);
    layout->addLayout(offsetRow);
    layout->addLayout(buttons);

    // A toggle fires for the button that is unchecked as well as for the one that is checked, so
    // updateOk runs twice; each run only reads the current state.
    for (QRadioButton *button : {m_simplex, m_plus, m_minus})
        connect(button, &QRadioButton::toggled, this, &TransmitOffsetDialog::updateOk);
    connect(m_offsetBox, &QComboBox::editTextChanged, this, &TransmitOffsetDialog::updateOk);
    // Enter after typing an offset is OK, as anywhere else in the dialog; the
    // editable box would keep the key for itself.
    connect(m_offsetBox->lineEdit(), &QLineEdit::returnPressed, this, &TransmitOffsetDialog::accept);
    // Sets the box and OK for the initial choice before any input arrives; for example, an initial
    // simplex starts with the box greyed out.
    updateOk();
    m_offsetBox->setFocus(Qt::OtherFocusReason);
}

QRadioButton *TransmitOffsetDialog::shiftButton(TransmitShift shift) const
{
    switch (shift) {
    case TransmitShift::Simplex:
        return m_simplex;
    case TransmitShift::Minus:
        return m_minus;
    case TransmitShift::Plus:
        break;
    }
    return m_plus;
}

TransmitShift TransmitOffsetDialog::markedShift() const
{
    if (m_simplex->isChecked())
        return TransmitShift::Simplex;
    // With neither simplex nor minus checked, the answer is Plus.
    return m_minus->isChecked() ? TransmitShift::Minus : TransmitShift::Plus;
}

void TransmitOffsetDialog::updateOk()
{
    const bool simplex = markedShift() == TransmitShift::Simplex;
    m_offsetBox->setEnabled(!simplex);
    // On an editable box, currentText is the typed text, so a half-typed "7." is judged as it
    // stands.
    m_okButton->setEnabled(simplex || ReadOffsetMegahertz(m_offsetBox->currentText()).has_value());
}

void TransmitOffsetDialog::accept()
{
    const TransmitShift shift = markedShift();
    // This runs again here because Enter in the line edit reaches accept even while OK is
    // disabled.
    const std::optional<qint64> offset = ReadOffsetMegahertz(m_offsetBox->currentText());
    if (shift != TransmitShift::Simplex && !offset)
        return;   // Enter on an offset that is no number keeps the dialog open
    // For simplex, a readable offset is still kept. An unreadable one falls back to the opening
    // offset: starting at 60000 (0.6 MHz) and choosing simplex with the box emptied gives
    // Choice{Simplex, 60000}.
    m_choice = Choice{shift, offset.value_or(m_initialOffset)};
    QDialog::accept();
}
