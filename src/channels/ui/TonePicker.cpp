#include "channels/ui/TonePicker.h"

#include "widgets/GridControl.h"
#include "widgets/Twips.h"
#include "channels/ToneTable.h"
#include "foundation/Language.h"
#include "foundation/Texts.h"

#include <QGroupBox>
#include <QLabel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableView>

namespace {

const QColor CellGrey(0xE0, 0xE0, 0xE0);
// The None button's caption while None is not the choice: it stands apart
// from the tone kinds, in a red that reads on the grey button.
const QColor NoneCaption(0xA0, 0x00, 0x00);

struct Placement
{
    int left, top, width, height;   // twips
};

// The kind buttons inside the kind frame.
constexpr Placement KindButton[4] = {
    {720, 240, 975, 495}, {2280, 240, 1095, 495}, {3960, 240, 1100, 495}, {5640, 240, 975, 495}};
constexpr Placement KindFrame{360, 120, 9015, 975};
constexpr Placement CodeBox{7320, 240, 1455, 495};
constexpr Placement ToneGridPlace{360, 1320, 9015, 4560};
// Under the tones: how to choose on the left, OK and Cancel on the right,
// flush with the grid's right edge.
constexpr Placement HintLine{360, 5985, 6480, 420};
constexpr Placement OkButton{6960, 5985, 1140, 420};
constexpr Placement CancelButton{8235, 5985, 1140, 420};
// The designed window's client area, with the strip under the tones.
constexpr int ClientWidth = 9705 - 90, ClientHeight = 6525;

struct GridLayout
{
    int rows, cols, rowHeight, colWidth;   // heights and widths in twips
    int first, count;                      // tone table entries shown
};

GridLayout layoutOf(int kind)
{
    switch (kind) {
    case TonePicker::KindQT:
        return {11, 5, 400, 1800, ToneTableIndex::FirstQt, ToneTableIndex::QtCount};
    case TonePicker::KindDQTN:
        return {12, 9, 350, 990, ToneTableIndex::FirstDqtN, ToneTableIndex::DqtCount};
    default:
        return {12, 9, 350, 990, ToneTableIndex::FirstDqtI, ToneTableIndex::DqtCount};
    }
}

QRect rectOf(const Placement &p)
{
    return QRect(twips(p.left), twips(p.top), twips(p.width), twips(p.height));
}

QFont yaHei(double points, bool bold = false)
{
    QFont font(QStringLiteral("微软雅黑"));
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

bool isEnter(const QKeyEvent *event)
{
    return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
}

bool isArrow(int key)
{
    return key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
}

void setBold(QWidget *widget, bool bold)
{
    QFont font = widget->font();
    font.setBold(bold);
    widget->setFont(font);
}

} // namespace

QColor TonePicker::MarkColor()
{
    // Light green: black text on it reads as well as on the grey cells.
    return QColor(0x90, 0xEE, 0x90);
}

TonePicker::TonePicker(const QString &caption, const QString &cellText, Language language, QWidget *owner)
    : QDialog(owner, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_language(language),
      m_toneTable(BuildToneTable(language))
{
    setModal(true);
    setFixedSize(twips(ClientWidth), twips(ClientHeight));

    auto *kindFrame = new QGroupBox(this);
    kindFrame->setGeometry(rectOf(KindFrame));
    static const char *const captions[4] = {"", "QT", "DQT-N", "DQT-I"};
    for (int kind = 0; kind < 4; ++kind) {
        auto *button = new QPushButton(QString::fromLatin1(captions[kind]), kindFrame);
        button->setGeometry(rectOf(KindButton[kind]));
        button->setCheckable(true);
        button->setAutoExclusive(true);
        button->setAutoDefault(false);
        button->setFont(yaHei(10.5));
        button->installEventFilter(this);
        m_kindButtons[kind] = button;
    }
    for (int kind = 0; kind < 4; ++kind)
        m_kindButtons[kind]->setAccessibleDescription(Tr(Texts::a11yToneKind[kind], language));
    m_codeBox = new QLineEdit(kindFrame);
    m_codeBox->setAccessibleName(Tr(Texts::a11yToneCode, language));
    m_codeBox->setGeometry(rectOf(CodeBox));
    m_codeBox->setAlignment(Qt::AlignCenter);
    m_codeBox->setFont(yaHei(15, true));
    QPalette codePalette = m_codeBox->palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        codePalette.setColor(group, QPalette::Text, QColor(0x80, 0x80, 0xFF));
    m_codeBox->setPalette(codePalette);

    m_toneGrid = new GridControl(this);
    m_toneGrid->setGeometry(rectOf(ToneGridPlace));
    m_toneGrid->SetFixedRows(0);
    m_toneGrid->SetFixedCols(0);
    m_toneGrid->SetBackColor(CellGrey);
    // The designed cells fill the grid exactly: no border, no scroll bars.
    m_toneGrid->view()->setFrameShape(QFrame::NoFrame);
    m_toneGrid->view()->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_toneGrid->view()->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_toneGrid->view()->installEventFilter(this);
    m_toneGrid->setAccessibleName(Tr(Texts::a11yToneTable, language));
    m_toneGrid->view()->setAccessibleName(Tr(Texts::a11yToneTable, language));
    // The marked tone is spoken as selected.
    m_toneGrid->SetCellDescriber([this](int row, int col) {
        const QString tone = m_toneGrid->TextMatrix(row, col);
        return isMarked(row, col) ? Tr(Texts::a11yToneMarked, m_language).arg(tone) : tone;
    });
    connect(m_toneGrid, &GridControl::Click, this, &TonePicker::toneGridClick);
    connect(m_toneGrid, &GridControl::LeaveCell, this, [this](int row, int col) { markCell(row, col, false); });

    m_hint = new QLabel(Tr(Texts::toneHint, language), this);
    m_hint->setObjectName(QStringLiteral("toneHint"));
    m_hint->setGeometry(rectOf(HintLine));
    m_okButton = new QPushButton(Tr(Texts::dialogOK, language), this);
    m_okButton->setObjectName(QStringLiteral("toneOK"));
    m_okButton->setGeometry(rectOf(OkButton));
    m_cancelButton = new QPushButton(Tr(Texts::dialogCancel, language), this);
    m_cancelButton->setObjectName(QStringLiteral("toneCancel"));
    m_cancelButton->setGeometry(rectOf(CancelButton));
    // Enter on either button presses it; anywhere else it stores, as OK does.
    for (QPushButton *button : {m_okButton, m_cancelButton})
        button->setAutoDefault(true);
    connect(m_okButton, &QPushButton::clicked, this, [this] { done(Accepted); });
    connect(m_cancelButton, &QPushButton::clicked, this, &TonePicker::cancel);

    // Load.
    setWindowTitle(caption);
    m_kindButtons[KindNone]->setText(NoToneText(m_language));
    m_toneCode = cellText;
    if (m_toneCode == NoToneText(m_language)) {
        m_toneCode.clear();
        m_toneKind = KindNone;
    } else if (m_toneCode.endsWith(QLatin1Char('I'))) {
        m_toneKind = KindDQTI;
    } else if (m_toneCode.endsWith(QLatin1Char('N'))) {
        m_toneKind = KindDQTN;
    } else {
        m_toneKind = KindQT;
    }
    selectKindButton(m_toneKind);
    showCode(m_toneCode);
    FillToneGrid(m_toneKind);
    setNoneGreen(m_toneKind == KindNone);
    // The code box only shows the code.
    m_codeBox->setEnabled(false);
    // The keys start on the marked tone, or on the kind when no tone is marked.
    if (m_toneGrid->isVisibleTo(this) && isMarked(m_toneGrid->Row(), m_toneGrid->Col()))
        m_toneGrid->view()->setFocus(Qt::OtherFocusReason);
    else
        m_kindButtons[m_toneKind]->setFocus(Qt::OtherFocusReason);
}

void TonePicker::showCode(const QString &code)
{
    m_codeBox->setText(code);
    // Read with the window's title when it opens, and after every change.
    setAccessibleDescription(Tr(Texts::a11yToneMarked, m_language).arg(code.isEmpty() ? NoToneText(m_language) : code));
}

void TonePicker::selectKindButton(int kind)
{
    m_kindButtons[kind]->setChecked(true);
    for (int k = 0; k < 4; ++k)
        setBold(m_kindButtons[k], k == kind);
}

void TonePicker::setNoneGreen(bool green)
{
    m_noneGreen = green;
    QPalette palette = m_kindButtons[KindNone]->palette();
    palette.setColor(QPalette::Button, green ? MarkColor() : QPalette().color(QPalette::Button));
    palette.setColor(QPalette::ButtonText, green ? QPalette().color(QPalette::ButtonText) : NoneCaption);
    m_kindButtons[KindNone]->setPalette(palette);
}

void TonePicker::markCell(int row, int col, bool marked)
{
    m_toneGrid->SetCellBackColorAt(row, col, marked ? MarkColor() : QColor());
    m_toneGrid->SetCellBoldAt(row, col, marked);
}

bool TonePicker::isMarked(int row, int col) const
{
    return m_toneGrid->CellBackColorAt(row, col) == MarkColor();
}

void TonePicker::FillToneGrid(int kind)
{
    if (kind == KindNone) {
        m_toneGrid->hide();
        return;
    }
    m_toneGrid->show();
    const GridLayout layout = layoutOf(kind);
    m_toneGrid->SetRedraw(false);
    m_toneGrid->SetRows(layout.rows);
    m_toneGrid->SetCols(layout.cols);
    for (int row = 0; row < layout.rows; ++row)
        m_toneGrid->SetRowHeight(row, twips(layout.rowHeight));
    for (int col = 0; col < layout.cols; ++col) {
        m_toneGrid->SetColWidth(col, twips(layout.colWidth));
        m_toneGrid->SetColAlignment(col, Qt::AlignCenter);
    }
    for (int row = 0; row < layout.rows; ++row) {
        for (int col = 0; col < layout.cols; ++col) {
            // At most one cell is ever marked: the one holding ToneCode.
            markCell(row, col, false);
            const int k = layout.cols * row + col;
            if (k >= layout.count) {
                m_toneGrid->SetTextMatrix(row, col, QString());
                continue;
            }
            const QString &tone = m_toneTable[layout.first + k];
            m_toneGrid->SetTextMatrix(row, col, tone);
            if (tone == m_toneCode) {
                m_toneGrid->SetCurrentCell(row, col);
                markCell(row, col, true);
            }
        }
    }
    m_toneGrid->SetRedraw(true);
}

QString TonePicker::AdjustQtDqt(const QString &text) const
{
    return ::AdjustQtDqt(text, m_language);
}

void TonePicker::kindPressed(int kind)
{
    if (kind == KindNone && m_noneGreen) {
        done(Accepted);
        return;
    }
    markCell(m_toneGrid->Row(), m_toneGrid->Col(), false);
    setNoneGreen(false);
    switch (kind) {
    case KindNone:
        m_toneCode.clear();
        setNoneGreen(true);
        break;
    case KindQT:
        m_toneCode = m_toneTable[ToneTableIndex::FirstQt];
        break;
    case KindDQTN:
        m_toneCode = m_toneTable[ToneTableIndex::FirstDqtN];
        break;
    default:
        m_toneCode = m_toneTable[ToneTableIndex::FirstDqtI];
        break;
    }
    m_toneKind = kind;
    showCode(m_toneCode);
    selectKindButton(kind);
    FillToneGrid(kind);
}

void TonePicker::toneGridClick()
{
    // An empty cell stands for the kind's first tone.
    if (m_toneGrid->Text().isEmpty()) {
        m_toneGrid->SetCurrentCell(0, 0);
        markCell(0, 0, true);
    }
    m_toneCode = m_toneGrid->Text();
    showCode(m_toneCode);
    // A second press on the marked choice closes with it.
    if (isMarked(m_toneGrid->Row(), m_toneGrid->Col())) {
        done(Accepted);
        return;
    }
    markCell(m_toneGrid->Row(), m_toneGrid->Col(), true);
}

bool TonePicker::moveChoice(int key)
{
    // The arrow keys move the choice to the neighbouring tone; an empty cell
    // or the edge of the grid stops it.
    int row = m_toneGrid->Row();
    int col = m_toneGrid->Col();
    if (!isMarked(row, col) && m_toneGrid->TextMatrix(row, col) != m_toneCode) {
        row = 0;   // nothing chosen in this list yet: start at its first tone
        col = 0;
    } else {
        row += key == Qt::Key_Down ? 1 : key == Qt::Key_Up ? -1 : 0;
        col += key == Qt::Key_Right ? 1 : key == Qt::Key_Left ? -1 : 0;
    }
    if (m_toneGrid->TextMatrix(row, col).isEmpty())
        return false;
    m_toneGrid->SetCurrentCell(row, col);
    markCell(row, col, true);
    m_toneCode = m_toneGrid->Text();
    showCode(m_toneCode);
    return true;
}

bool TonePicker::moveKind(int kind, int key)
{
    // Down enters the list of tones shown, at its marked tone.
    if (key == Qt::Key_Down) {
        if (!m_toneGrid->isVisible())
            return false;
        m_toneGrid->view()->setFocus(Qt::TabFocusReason);
        return true;
    }
    if (key == Qt::Key_Up)
        return false;
    // Left to the kind before, Right to the kind after; the kind reached is pressed.
    const int next = kind + (key == Qt::Key_Left ? -1 : 1);
    if (next < 0 || next > KindDQTI)
        return false;
    m_kindButtons[next]->setFocus(Qt::TabFocusReason);
    kindPressed(next);
    return true;
}

void TonePicker::cancel()
{
    m_cancelled = true;
    done(Rejected);
}

void TonePicker::done(int result)
{
    // Every way of closing but Escape and Cancel chooses the code shown.
    if (!m_closed) {
        m_closed = true;
        if (!m_cancelled)
            m_chosenTone = AdjustQtDqt(m_codeBox->text());
    }
    QDialog::done(result);
}

void TonePicker::keyPressEvent(QKeyEvent *event)
{
    if (isEnter(event)) {
        done(Accepted);
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        cancel();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool TonePicker::eventFilter(QObject *watched, QEvent *event)
{
    // The dialog sees Enter and Escape before any of its controls.
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (isEnter(key) || key->key() == Qt::Key_Escape) {
            keyPressEvent(key);
            return true;
        }
        if (watched == m_toneGrid->view() && isArrow(key->key())) {
            // Up from the top row goes back to the kinds.
            if (key->key() == Qt::Key_Up && m_toneGrid->Row() == 0)
                m_kindButtons[m_toneKind]->setFocus(Qt::BacktabFocusReason);
            else
                moveChoice(key->key());
            return true;
        }
        for (int kind = 0; kind < 4; ++kind) {
            if (watched != m_kindButtons[kind])
                continue;
            if (isArrow(key->key())) {
                moveKind(kind, key->key());
                return true;
            }
            if (key->key() == Qt::Key_Space) {
                kindPressed(kind);
                return true;
            }
        }
    }
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
        for (int kind = 0; kind < 4; ++kind) {
            if (watched == m_kindButtons[kind] && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
                kindPressed(kind);
                break;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}
