/*
 * Lets the user pick one tone code by kind: no tone, QT, DQT-N or DQT-I. The constructor reads the
 * cell text to choose the starting kind and code. FillToneGrid then lays out that kind's tones and
 * turns the cell equal to m_toneCode green. Kind presses, grid clicks and Enter change m_toneCode
 * and the code box together, and a second press on the green choice closes the dialog. done stores
 * the code box's text through AdjustQtDqt as m_chosenTone the first time it runs, however the
 * dialog closes; Escape is swallowed.
 */
#include "channels/ui/FrmQTDQT.h"

#include "widgets/GridControl.h"
#include "widgets/Twips.h"
#include "channels/ToneTable.h"
#include "foundation/Language.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableView>

namespace {

// Marks the chosen cell and the None button while no tone is the choice; toneGridClick compares a
// cell's colour against it to spot a second press.
const QColor Green(0x00, 0xFF, 0x00);
const QColor CellGrey(0xE0, 0xE0, 0xE0);

// A rectangle in twips; only rectOf turns it into pixels.
struct Placement
{
    int left, top, width, height;   // twips
};

// The kind buttons inside the kind frame.
constexpr Placement KindButton[4] = {
    {720, 240, 975, 495}, {2280, 240, 1095, 495}, {3960, 240, 1100, 495}, {5640, 240, 975, 495}};
constexpr Placement KindFrame{360, 120, 9015, 975};
// Relative to the kind frame, since the code box is created as the frame's child.
constexpr Placement CodeBox{7320, 240, 1455, 495};
constexpr Placement ToneGridPlace{360, 1320, 9015, 4560};

// One kind's grid shape: cells are filled row by row from tone table entry `first`, and cells at
// index `count` or above stay blank.
struct GridLayout
{
    int rows, cols, rowHeight, colWidth;   // heights and widths in twips
    int first, count;                      // tone table entries shown
};

// Any kind other than QT and DQT-N, KindNone included, gets the DQT-I layout; FillToneGrid returns
// before asking for KindNone.
GridLayout layoutOf(int kind)
{
    switch (kind) {
    case FrmQTDQT::KindQT:
        return {11, 5, 400, 1800, ToneTableIndex::FirstQt, ToneTableIndex::QtCount};
    case FrmQTDQT::KindDQTN:
        return {12, 9, 350, 990, ToneTableIndex::FirstDqtN, ToneTableIndex::DqtCount};
    default:
        return {12, 9, 350, 990, ToneTableIndex::FirstDqtI, ToneTableIndex::DqtCount};
    }
}

QRect rectOf(const Placement &p)
{
    return QRect(twips(p.left), twips(p.top), twips(p.width), twips(p.height));
}

// Builds a font of one fixed family at the given point size.
QFont yaHei(double points, bool bold = false)
{
    QFont font(QStringLiteral("微软雅黑"));
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

// Accepts both the main Return key and the keypad Enter key.
bool isEnter(const QKeyEvent *event)
{
    return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
}

} // namespace

FrmQTDQT::FrmQTDQT(const QString &caption, const QString &cellText, Language language, QWidget *owner)
    : QDialog(owner, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_language(language),
      m_toneTable(BuildToneTable(language))
{
    setModal(true);
    setFixedSize(twips(9705 - 90), twips(6180 - 300));   // client area of the designed window

    auto *kindFrame = new QGroupBox(this);
    kindFrame->setGeometry(rectOf(KindFrame));
    // None's caption starts empty and is set during loading, because it is the language's
    // NoToneText.
    static const char *const captions[4] = {"", "QT", "DQT-N", "DQT-I"};
    for (int kind = 0; kind < 4; ++kind) {
        auto *button = new QPushButton(QString::fromLatin1(captions[kind]), kindFrame);
        button->setGeometry(rectOf(KindButton[kind]));
        button->setCheckable(true);
        button->setAutoExclusive(true);
        // Not auto-default, so Enter never presses a kind button; keyPressEvent and eventFilter
        // handle Enter instead.
        button->setAutoDefault(false);
        button->setFont(yaHei(10.5));
        // Left presses on a kind button reach kindPressed through eventFilter.
        button->installEventFilter(this);
        m_kindButtons[kind] = button;
    }
    QPalette nonePalette = m_kindButtons[KindNone]->palette();
    nonePalette.setColor(QPalette::ButtonText, Qt::red);
    m_kindButtons[KindNone]->setPalette(nonePalette);
    // The inverted list is offered only when the dialog opens on an inverted code.
    m_kindButtons[KindDQTI]->hide();

    m_codeBox = new QLineEdit(kindFrame);
    m_codeBox->setGeometry(rectOf(CodeBox));
    m_codeBox->setAlignment(Qt::AlignCenter);
    m_codeBox->setFont(yaHei(15, true));
    QPalette codePalette = m_codeBox->palette();
    // Disabled is included because the box is disabled at the end of the constructor, and its text
    // keeps this colour.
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
    // Keys typed in the grid's view pass through eventFilter first, so Enter and Escape there
    // behave as elsewhere in the dialog.
    m_toneGrid->view()->installEventFilter(this);
    connect(m_toneGrid, &GridControl::Click, this, &FrmQTDQT::toneGridClick);
    // The cell the grid reports leaving goes back to the default colour, so a green mark does not
    // stay behind.
    connect(m_toneGrid, &GridControl::LeaveCell, this,
            [this](int row, int col) { m_toneGrid->SetCellBackColorAt(row, col, QColor()); });

    // Load.
    setWindowTitle(caption);
    m_kindButtons[KindNone]->setText(NoToneText(m_language));
    m_toneCode = cellText;
    // The kind is read from the text: NoToneText gives None with an empty code, a trailing 'I'
    // gives DQT-I, a trailing 'N' gives DQT-N, and anything else, such as "88.5", is taken as QT.
    if (m_toneCode == NoToneText(m_language)) {
        m_toneCode.clear();
        m_toneKind = KindNone;
        // None starts green, so a press on None closes the dialog at once.
        setNoneGreen(true);
    } else if (m_toneCode.endsWith(QLatin1Char('I'))) {
        m_toneKind = KindDQTI;
    } else if (m_toneCode.endsWith(QLatin1Char('N'))) {
        m_toneKind = KindDQTN;
    } else {
        m_toneKind = KindQT;
    }
    selectKindButton(m_toneKind);
    m_codeBox->setText(m_toneCode);
    // Needs m_toneCode set first, because the fill marks the cell that equals it.
    FillToneGrid(m_toneKind);
    // The code box only shows the code.
    m_codeBox->setEnabled(false);
}

void FrmQTDQT::selectKindButton(int kind)
{
    m_kindButtons[kind]->setChecked(true);
}

void FrmQTDQT::setNoneGreen(bool green)
{
    m_noneGreen = green;
    QPalette palette = m_kindButtons[KindNone]->palette();
    palette.setColor(QPalette::Button, green ? Green : QPalette().color(QPalette::Button));
    m_kindButtons[KindNone]->setPalette(palette);
}

// A cell's table entry is first + cols × row + col; for DQT-N, cell (2, 3) shows entry FirstDqtN +
// 21.
void FrmQTDQT::FillToneGrid(int kind)
{
    // The grid is only hidden; its cells keep the last kind's text.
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
            // At most one cell is ever green: the one holding ToneCode.
            m_toneGrid->SetCellBackColorAt(row, col, QColor());
            const int k = layout.cols * row + col;
            if (k >= layout.count) {
                m_toneGrid->SetTextMatrix(row, col, QString());
                continue;
            }
            const QString &tone = m_toneTable[layout.first + k];
            m_toneGrid->SetTextMatrix(row, col, tone);
            if (tone == m_toneCode) {
                // SetCellBackColor acts on the current cell, so the cell is made current first.
                m_toneGrid->SetCurrentCell(row, col);
                m_toneGrid->SetCellBackColor(Green);
            }
        }
    }
    m_toneGrid->SetRedraw(true);
}

// The leading :: calls the free function, passing it the dialog's language.
QString FrmQTDQT::AdjustQtDqt(const QString &text) const
{
    return ::AdjustQtDqt(text, m_language);
}

void FrmQTDQT::kindPressed(int kind)
{
    // Pressing None while it is already green closes the dialog with an empty code.
    if (kind == KindNone && m_noneGreen) {
        done(Accepted);
        return;
    }
    m_toneGrid->SetCellBackColor(QColor());
    setNoneGreen(false);
    switch (kind) {
    case KindNone:
        m_toneCode.clear();
        setNoneGreen(true);
        break;
    case KindQT:
        // Each tone kind starts on its list's first tone, so the refill turns cell (0, 0) green.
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
    m_codeBox->setText(m_toneCode);
    FillToneGrid(kind);
}

void FrmQTDQT::toneGridClick()
{
    // An empty cell stands for the kind's first tone.
    if (m_toneGrid->Text().isEmpty()) {
        m_toneGrid->SetCurrentCell(0, 0);
        m_toneGrid->SetCellBackColor(Green);
    }
    m_toneCode = m_toneGrid->Text();
    m_codeBox->setText(m_toneCode);
    // A second press on the marked choice closes with it.
    if (m_toneGrid->CellBackColor() == Green) {
        done(Accepted);
        return;
    }
    m_toneGrid->SetCellBackColor(Green);
}

void FrmQTDQT::done(int result)
{
    // Every way of closing chooses the code shown.
    if (!m_closed) {
        m_closed = true;
        m_chosenTone = AdjustQtDqt(m_codeBox->text());
    }
    QDialog::done(result);
}

void FrmQTDQT::keyPressEvent(QKeyEvent *event)
{
    if (isEnter(event)) {
        done(Accepted);
        return;
    }
    // Dropped rather than passed on, so QDialog never rejects on Escape.
    if (event->key() == Qt::Key_Escape)
        return;   // there is no cancel
    QDialog::keyPressEvent(event);
}

bool FrmQTDQT::eventFilter(QObject *watched, QEvent *event)
{
    // The dialog sees Enter and Escape before any of its controls.
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (isEnter(key)) {
            done(Accepted);
            // Returning true stops Enter and Escape before the watched control handles them.
            return true;
        }
        if (key->key() == Qt::Key_Escape)
            return true;
    }
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
        for (int kind = 0; kind < 4; ++kind) {
            if (watched == m_kindButtons[kind] && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
                // kindPressed may close the dialog, so the search stops at the matching button.
                kindPressed(kind);
                break;
            }
        }
    }
    // Mouse events are passed on here, so the pressed button still handles the press itself and
    // becomes checked.
    return QDialog::eventFilter(watched, event);
}
