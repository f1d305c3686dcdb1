#include "settings/ui/SettingsPage.h"

#include "app/AppContext.h"
#include "app/Texts.h"
#include "app/ui/Twips.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QStyle>
#include <QStyleOptionComboBox>

#include <algorithm>

namespace {

// The page was laid out on a tab control whose coordinates include the tab
// strip; the Qt page starts below the strip.
constexpr int TabStripTwips = 300;

// Rows of the "Common Set" frame: 480 twips apart from y = 360.
constexpr int FirstRowTwips = 360;
constexpr int RowStepTwips = 480;
constexpr int ListHeightTwips = 300;

// Left column of the frame, top to bottom: the list (Combo1 item) of each row.
constexpr int LeftColumn[] = {1, 2, 4, 6, 7, 8, 9, 10, 3};
// Right column, top to bottom: the check box (ChkSet item) of each row.
constexpr int RightColumn[] = {0, 1, 2, 3, 4, 5, 6};

// Places `w` at x twips with `width` twips, vertically centred on a list of the
// designed height whose top is at y twips (Qt's controls are a little taller or
// shorter than the designed 300 twips; centring keeps the rows even).
void Place(QWidget *w, int x, int y, int width)
{
    const int height = w->sizeHint().height();
    const int centre = twips(y) + twips(ListHeightTwips) / 2;
    w->setGeometry(twips(x), centre - height / 2, twips(width), height);
}

// Widens `label` from its designed width up to `maxWidth` pixels for its text;
// a text still too long is drawn in a smaller font rather than cut (Qt's fonts
// are wider than the ones the page was designed with).
void FitLabel(QLabel *label, int designedWidth, int maxWidth)
{
    label->setFont(QFont());
    QFont font = label->font();
    const QString text = label->text();
    while (QFontMetrics(font).horizontalAdvance(text) > maxWidth && font.pointSizeF() > 6.0)
        font.setPointSizeF(font.pointSizeF() - 0.5);
    if (font != label->font())
        label->setFont(font);
    const int width = std::clamp(QFontMetrics(font).horizontalAdvance(text) + 2, designedWidth, maxWidth);
    QRect box = label->geometry();
    if (label->alignment() & Qt::AlignRight)
        box.setLeft(box.right() + 1 - width);
    else
        box.setWidth(width);
    label->setGeometry(box);
}

// A list is never narrower than its longest item.
void FitList(QComboBox *list, int designedWidth)
{
    const QFontMetrics metrics(list->font());
    int text = 0;
    for (int i = 0; i < list->count(); ++i)
        text = std::max(text, metrics.horizontalAdvance(list->itemText(i)));
    QStyleOptionComboBox option;
    option.initFrom(list);
    const int needed =
        list->style()->sizeFromContents(QStyle::CT_ComboBox, &option, QSize(text, metrics.height()), list).width();
    list->resize(std::max(designedWidth, needed), list->height());
}

// Moves the focus to the next control of the window's tab order, as Tab does.
void FocusNext(QWidget *from)
{
    for (QWidget *w = from->nextInFocusChain(); w && w != from; w = w->nextInFocusChain()) {
        if (w->window() == from->window() && (w->focusPolicy() & Qt::TabFocus) && w->isVisible()
            && w->isEnabled() && !w->focusProxy()) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

} // namespace

SettingsPage::SettingsPage(AppContext &context, QWidget *parent)
    : QWidget(parent)
    , m_context(context)
{
    m_frame = new QGroupBox(this);
    m_frame->setObjectName("Frame1");
    m_frame->setGeometry(twips(360), twips(600 - TabStripTwips), twips(7095), twips(4695));

    for (int i = 0; i < 11; ++i) {
        if (i == 5)
            continue;
        auto *list = new QComboBox(i == 0 ? static_cast<QWidget *>(this) : m_frame);
        list->setObjectName(QStringLiteral("Combo1_%1").arg(i));
        list->installEventFilter(this);
        m_combo[static_cast<size_t>(i)] = list;
        auto *label = new QLabel(i == 0 ? static_cast<QWidget *>(this) : m_frame);
        label->setObjectName(QStringLiteral("Label2_%1").arg(i));
        m_label[static_cast<size_t>(i)] = label;
    }
    for (int i = 0; i < 7; ++i) {
        auto *box = new QCheckBox(m_frame);
        box->setObjectName(QStringLiteral("ChkSet_%1").arg(i));
        box->installEventFilter(this);
        m_check[static_cast<size_t>(i)] = box;
    }

    for (int row = 0; row < 9; ++row) {
        const int y = FirstRowTwips + row * RowStepTwips;
        const int item = LeftColumn[row];
        const bool interval = item == 3; // the twinkling interval row is laid out wider
        Place(label(item), 240, y, interval ? 1905 : 1305);
        Place(combo(item), interval ? 2280 : 1680, y, interval ? 900 : 1500);
    }
    for (int row = 0; row < 7; ++row)
        Place(check(RightColumn[row]), 3735, FirstRowTwips + row * RowStepTwips, 2800);

    Place(label(0), 7920, 960 - TabStripTwips, 855);
    label(0)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Place(combo(0), 8880, 960 - TabStripTwips, 1500);

    // Tab order: the lists of the left column, the first six check boxes, the
    // band list, the deep battery saver and last the twinkling interval.
    const QList<QWidget *> order{combo(1),  combo(2),  combo(4), combo(6), combo(7), combo(8),
                                 combo(9),  combo(10), check(0), check(1), check(2), check(3),
                                 check(4),  check(5),  combo(0), check(6), combo(3)};
    for (int i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);

    connect(combo(0), &QComboBox::activated, this, &SettingsPage::onBandActivated);
}

void SettingsPage::AddBandEntries()
{
    combo(0)->addItems(BandListItems());
    combo(0)->setCurrentIndex(-1);
    FitList(combo(0), twips(1500));
}

void SettingsPage::DisplaySet()
{
    const uint8_t lang = m_context.langMode();
    m_frame->setTitle(Tr(Texts::frameCommonSet, lang));
    for (int i : {0, 1, 2, 3, 4, 6, 7, 8, 9, 10})
        label(i)->setText(Tr(Texts::settingLabel[i], lang));
    for (int i = 0; i < 7; ++i)
        check(i)->setText(Tr(Texts::settingCheck[i], lang));

    for (int i : {1, 2, 3, 4, 6, 7, 8, 9, 10}) {
        QComboBox *list = combo(i);
        const QStringList items = SettingListItems(i, lang);
        for (int k = 0; k < items.size(); ++k) {
            if (k < list->count())
                list->setItemText(k, items[k]);
            else
                list->addItem(items[k]);
        }
    }
    fitTexts();
}

void SettingsPage::fitTexts()
{
    // Labels grow up to 4 pixels before their list; the band label, right-
    // aligned outside the frame, grows to the left.
    for (int row = 0; row < 9; ++row) {
        const int item = LeftColumn[row];
        const bool interval = item == 3;
        FitLabel(label(item), twips(interval ? 1905 : 1305), twips((interval ? 2280 : 1680) - 240) - 4);
        FitList(combo(item), twips(interval ? 900 : 1500));
    }
    FitLabel(label(0), twips(855), twips(7920 + 855 - 7455) - 8);
    FitList(combo(0), twips(1500));
}

void SettingsPage::LoadSet()
{
    setValues(::LoadSet(m_context.radioData, m_context.bands));
}

void SettingsPage::StoreSet()
{
    ::StoreSet(values(), m_context.radioData, m_context.bands);
}

FunctionValues SettingsPage::values() const
{
    FunctionValues v;
    for (int i = 0; i < 11; ++i)
        v.list[static_cast<size_t>(i)] = combo(i) ? combo(i)->currentIndex() : -1;
    for (int i = 0; i < 7; ++i)
        v.check[static_cast<size_t>(i)] = check(i)->isChecked() ? 1 : 0;
    return v;
}

void SettingsPage::setValues(const FunctionValues &values)
{
    for (int i = 0; i < 11; ++i) {
        if (combo(i))
            combo(i)->setCurrentIndex(values.list[static_cast<size_t>(i)]);
    }
    for (int i = 0; i < 7; ++i) {
        const int value = values.check[static_cast<size_t>(i)];
        if (value <= 1)
            check(i)->setChecked(value == 1);
    }
}

bool SettingsPage::eventFilter(QObject *watched, QEvent *event)
{
    // Enter on a list or a check box behaves as Tab.
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            FocusNext(static_cast<QWidget *>(watched));
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void SettingsPage::onBandActivated(int)
{
    emit bandChoiceStarting();
    ApplyBandEntry(combo(0)->currentIndex(), m_context.bands);
}
