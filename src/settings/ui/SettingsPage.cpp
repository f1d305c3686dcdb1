#include "settings/ui/SettingsPage.h"

#include "data/RadioData.h"
#include "foundation/Texts.h"
#include "widgets/Twips.h"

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

// The line under the band list: its place and width.
constexpr int BandNoteLeftTwips = 7920;
constexpr int BandNoteTopTwips = 1440;
constexpr int BandNoteWidthTwips = 4800;

// Room kept right of and below the page's controls.
constexpr int PageMarginTwips = 120;

// Rows of the "Common Set" frame: 480 twips apart from y = 360.
constexpr int FirstRowTwips = 360;
constexpr int RowStepTwips = 480;
constexpr int ListHeightTwips = 300;

namespace L = SettingList;
namespace C = SettingCheck;

// Left column of the frame, top to bottom: the list of each row.
constexpr int LeftColumn[] = {L::Voice, L::Volume, L::Backlight, L::ScanMode, L::Squelch,
                              L::Tot,   L::VoxDelay, L::VoxGain, L::LampInterval};
// Right column, top to bottom: the check box of each row.
constexpr int RightColumn[] = {C::KeyLock,   C::KeyBeep,   C::BreathingLamp, C::BatterySaver,
                               C::PanelPtt,  C::RogerTone, C::DeepSaver};

// Object names of the lists (by SettingList) and the check boxes (by SettingCheck).
constexpr const char *ListNames[L::Count] = {"bandList",      "voiceList",    "volumeList", "lampIntervalList",
                                             "backlightList", nullptr,        "scanModeList", "squelchList",
                                             "totList",       "voxDelayList", "voxGainList"};
constexpr const char *CheckNames[C::Count] = {"keyLockBox",  "keyBeepBox",   "breathingLampBox", "batterySaverBox",
                                              "panelPttBox", "rogerToneBox", "deepSaverBox"};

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

// A setting's label as the name of an undo step.
DualText stepOf(const BiText &label)
{
    return {Tr(label, Language::Chinese), Tr(label, Language::English)};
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

SettingsPage::SettingsPage(RadioData &data, Bands &bands, QWidget *parent)
    : QWidget(parent)
    , m_data(data)
    , m_bands(bands)
{
    // As the controls start: no list selected, no box checked.
    m_values.check.fill(0);
}

const SettingsPage &SettingsPage::controls() const
{
    // Made on demand by a const accessor: the page itself is never const.
    if (!built())
        const_cast<SettingsPage *>(this)->buildControls();
    return *this;
}

void SettingsPage::setVisible(bool visible)
{
    if (visible && !built())
        buildControls();
    QWidget::setVisible(visible);
}

void SettingsPage::buildControls()
{
    m_commonSetFrame = new QGroupBox(this);
    m_commonSetFrame->setObjectName(QStringLiteral("commonSetFrame"));
    m_commonSetFrame->setGeometry(twips(360), twips(600 - TabStripTwips), twips(7095), twips(4695));

    auto makeList = [this](int i) {
        // The band list and its label stand outside the frame.
        QWidget *container = i == L::Band ? static_cast<QWidget *>(this) : m_commonSetFrame;
        auto *list = new QComboBox(container);
        const QString name = QString::fromLatin1(ListNames[i]);
        list->setObjectName(name);
        list->installEventFilter(this);
        m_lists[size_t(i)] = list;
        auto *label = new QLabel(container);
        label->setObjectName(name + QStringLiteral("Label"));
        m_labels[size_t(i)] = label;
        // The label names the list for screen readers.
        label->setBuddy(list);
        if (i != L::Band)
            connect(list, &QComboBox::activated, this, [this, i] { emit edited(stepOf(Texts::settingLabel[i])); });
        // A list changed from the keyboard while closed shows nothing else
        // that a screen reader would speak: the new value is reported.
        connect(list, &QComboBox::activated, this, [this, i] {
            emit valueReported(Tr(Texts::a11ySettingValue, m_language)
                                   .arg(Tr(Texts::settingLabel[i], m_language), this->list(i)->currentText()));
        });
    };
    for (const int i : LeftColumn)
        makeList(i);
    for (const int i : RightColumn) {
        auto *box = new QCheckBox(m_commonSetFrame);
        box->setObjectName(QString::fromLatin1(CheckNames[i]));
        box->installEventFilter(this);
        m_checkBoxes[size_t(i)] = box;
        connect(box, &QCheckBox::clicked, this, [this, i] { emit edited(stepOf(Texts::settingCheck[i])); });
    }
    // Made last, the band list comes last in the tab order, after the common
    // settings beside it: the page reads the frame's lists top to bottom, its
    // check boxes, then the band.
    makeList(L::Band);

    for (int row = 0; row < 9; ++row) {
        const int y = FirstRowTwips + row * RowStepTwips;
        const int item = LeftColumn[row];
        const bool interval = item == L::LampInterval; // the twinkling interval row is laid out wider
        Place(label(item), 240, y, interval ? 1905 : 1305);
        Place(list(item), interval ? 2280 : 1680, y, interval ? 900 : 1500);
    }
    for (int row = 0; row < 7; ++row)
        Place(checkBox(RightColumn[row]), 3735, FirstRowTwips + row * RowStepTwips, 2800);

    Place(label(L::Band), 7920, 960 - TabStripTwips, 855);
    label(L::Band)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Place(bandList(), 8880, 960 - TabStripTwips, 1500);
    m_bandNote = new QLabel(this);
    m_bandNote->setObjectName(QStringLiteral("bandNote"));
    m_bandNote->setWordWrap(true);
    m_bandNote->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_bandNote->hide();

    connect(bandList(), &QComboBox::activated, this, &SettingsPage::onBandActivated);

    // What the page held until now, in the language in force.
    const FunctionValues held = m_values;
    if (m_bandEntries) {
        m_bandEntries = false;
        AddBandEntries();
    }
    DisplaySet();
    setValues(held);
    showBandNote();   // names the band now selected
}

void SettingsPage::AddBandEntries()
{
    if (!built()) {
        m_bandEntries = true;
        return;
    }
    bandList()->addItems(BandListItems());
    bandList()->setCurrentIndex(-1);
    FitList(bandList(), twips(1500));
}

void SettingsPage::DisplaySet()
{
    if (!built())
        return;   // shown when the controls are made
    m_commonSetFrame->setTitle(Tr(Texts::frameCommonSet, m_language));
    // Each setting's tooltip says what it does on the radio.
    for (const int i : L::All) {
        label(i)->setText(Tr(Texts::settingLabel[i], m_language));
        label(i)->setToolTip(Tr(Texts::settingListTip[i], m_language));
        list(i)->setToolTip(Tr(Texts::settingListTip[i], m_language));
    }
    for (int i = 0; i < C::Count; ++i) {
        checkBox(i)->setText(Tr(Texts::settingCheck[i], m_language));
        checkBox(i)->setToolTip(Tr(Texts::settingCheckTip[i], m_language));
    }
    bandList()->setToolTip(Tr(Texts::bandTip, m_language));
    label(L::Band)->setToolTip(Tr(Texts::bandTip, m_language));
    showBandNote();

    for (const int i : L::All) {
        if (i == L::Band)
            continue;   // the band entries are never translated
        QComboBox *box = list(i);
        const QStringList items = SettingListItems(i, m_language);
        for (int k = 0; k < items.size(); ++k) {
            if (k < box->count())
                box->setItemText(k, items[k]);
            else
                box->addItem(items[k]);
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
        const bool interval = item == L::LampInterval;
        FitLabel(label(item), twips(interval ? 1905 : 1305), twips((interval ? 2280 : 1680) - 240) - 4);
        FitList(list(item), twips(interval ? 900 : 1500));
    }
    FitLabel(label(L::Band), twips(855), twips(7920 + 855 - 7455) - 8);
    FitList(bandList(), twips(1500));
    // The page keeps its designed places; the window never gets so small
    // that a control of it is cut.
    const QRect used = childrenRect();
    setMinimumSize(used.right() + twips(PageMarginTwips), used.bottom() + twips(PageMarginTwips));
}

void SettingsPage::showOutsideBand(int hidden, int transmitOutside)
{
    m_hiddenChannels = hidden;
    m_transmitOutside = transmitOutside;
    if (built())
        showBandNote();
}

void SettingsPage::showBandNote()
{
    const QString band = bandList()->currentText();
    QStringList lines;
    if (m_hiddenChannels > 0)
        lines << Tr(Texts::bandHidesChannels, m_language).arg(m_hiddenChannels).arg(band);
    if (m_transmitOutside > 0)
        lines << Tr(Texts::bandCutsTransmit, m_language).arg(m_transmitOutside).arg(band);
    m_bandNote->setText(lines.join(QLatin1Char('\n')));
    m_bandNote->setVisible(!lines.isEmpty());
    const int width = twips(BandNoteWidthTwips);
    m_bandNote->setGeometry(twips(BandNoteLeftTwips), twips(BandNoteTopTwips - TabStripTwips), width,
                            m_bandNote->heightForWidth(width));
}

void SettingsPage::LoadSet()
{
    setValues(::LoadSet(m_data, m_bands));
}

void SettingsPage::StoreSet()
{
    ::StoreSet(values(), m_data, m_bands);
}

FunctionValues SettingsPage::values() const
{
    if (!built())
        return m_values;
    FunctionValues v;
    for (const int i : L::All)
        v.list[size_t(i)] = list(i)->currentIndex();
    for (int i = 0; i < C::Count; ++i)
        v.check[size_t(i)] = checkBox(i)->isChecked() ? 1 : 0;
    return v;
}

void SettingsPage::setValues(const FunctionValues &values)
{
    if (!built()) {
        // As the controls would take them: an index outside its list selects
        // nothing, a check value above 1 leaves the box as it is.
        for (const int i : L::All) {
            const int index = values.list[size_t(i)];
            const int count = i == L::Band && !m_bandEntries ? 0 : SettingListCount(i);
            m_values.list[size_t(i)] = index >= 0 && index < count ? index : -1;
        }
        for (int i = 0; i < C::Count; ++i) {
            const int value = values.check[size_t(i)];
            if (value <= 1)
                m_values.check[size_t(i)] = value == 1 ? 1 : 0;
        }
        return;
    }
    for (const int i : L::All)
        list(i)->setCurrentIndex(values.list[size_t(i)]);
    for (int i = 0; i < C::Count; ++i) {
        const int value = values.check[size_t(i)];
        if (value <= 1)
            checkBox(i)->setChecked(value == 1);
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
    ApplyBandEntry(bandList()->currentIndex(), m_bands);
    emit bandChosen();
    emit edited(stepOf(Texts::settingLabel[L::Band]));
}
