/*
 * Lets the user pick one public channel plan, where its channels go and whether its repeater pairs
 * come too, and keeps that choice for the caller. Every plan is listed with its range and channel
 * count; a plan for which PlanBandMismatch returns a reason stays in the list, disabled, showing
 * that reason. Each change of plan, placement or repeater box runs showChoice. showChoice reads
 * the choice back from the widgets through shownChoice and previews the result with
 * ReadChannelPlan against the grid's cells. accept stores the choice in m_choice only while an
 * enabled plan is current.
 */
#include "channels/ui/ChannelPlanDialog.h"

#include "channels/ChannelPlans.h"
#include "data/CellTable.h"
#include "data/ChannelBinding.h"
#include "data/MemoryMap.h"
#include "foundation/Texts.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Counts the channel rows whose receive-frequency cell is empty, for the "Into empty rows"
// caption; a row with other cells filled but no receive frequency still counts as free.
int emptyRows(const CellTable &table)
{
    int count = 0;
    for (int row = MemoryMap::FirstChannel; row <= MemoryMap::LastChannel; ++row)
        count += table.cellText(row, ChannelColumn::RxFreq).isEmpty() ? 1 : 0;
    return count;
}

// Plain text keeps plan names and mismatch reasons from being read as rich-text markup; word wrap
// lets long reasons break over lines.
QLabel *wrappedLabel(QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    return label;
}

} // namespace

ChannelPlanDialog::ChannelPlanDialog(const CellTable &table, const Bands &bands, int currentRow, Language language,
                                     QWidget *owner)
    : QDialog(owner), m_table(table), m_bands(bands), m_currentRow(currentRow), m_language(language)
{
    setObjectName(QStringLiteral("channelPlanDialog"));
    setWindowTitle(Tr(Texts::planCaption, language));

    auto *intro = wrappedLabel(this);
    // Only the first entry of BandLow and BandHigh is named here, while PlanBandMismatch judges
    // each plan against the whole of `bands`.
    intro->setText(PickText(language, "选择一个公用信道规划（对讲机的频段：%1-%2 MHz）：",
                            "Choose a public channel plan (the radio's band: %1-%2 MHz):")
                       .arg(QString::number(bands.BandLow[0]), QString::number(bands.BandHigh[0])));

    m_planList = new QListWidget(this);
    m_planList->setAccessibleName(Tr(Texts::a11yPlanList, language));
    m_planList->setObjectName(QStringLiteral("planList"));
    const QList<ChannelPlan> &plans = PublicChannelPlans();
    for (int i = 0; i < plans.size(); ++i) {
        const ChannelPlan &plan = plans.at(i);
        const QString range = QStringLiteral("%1-%2 MHz").arg(PlanFrequencyText(plan.lowest()),
                                                               PlanFrequencyText(plan.highest()));
        QString text = PickText(language, "%1（%2 个信道，%3）", "%1 (%2 channels, %3)")
                           .arg(plan.name)
                           .arg(plan.channelCount())
                           .arg(range);
        const QString mismatch = PlanBandMismatch(plan, bands, language);
        auto *item = new QListWidgetItem(m_planList);
        // The plan's index in PublicChannelPlans travels with the item, and shownChoice reads it
        // from there rather than from the list row.
        item->setData(Qt::UserRole, i);
        if (!mismatch.isEmpty()) {
            // Listed, so the user sees it exists and why it cannot be chosen.
            text = PickText(language, "%1（%2 个信道）：%3", "%1 (%2 channels): %3")
                       .arg(plan.name)
                       .arg(plan.channelCount())
                       .arg(mismatch);
            // With these flags cleared the plan cannot be picked; shownChoice and the opening loop
            // below test ItemIsEnabled to tell such items apart.
            item->setFlags(item->flags() & ~(Qt::ItemIsEnabled | Qt::ItemIsSelectable));
        }
        item->setText(text);
        item->setToolTip(Tr(plan.rules, language));
    }
    m_rules = wrappedLabel(this);
    m_rules->setObjectName(QStringLiteral("planRules"));

    auto *where = new QGroupBox(PickText(language, "放在哪里", "Where"), this);
    m_fromRow = new QRadioButton(PickText(language, "从当前行（第 %1 行）起", "From the current row (row %1) down")
                                     .arg(currentRow),
                                 where);
    m_fromRow->setObjectName(QStringLiteral("fromRowButton"));
    m_emptyRows = new QRadioButton(PickText(language, "放入空行（空行 %1 个）", "Into empty rows (%1 free)")
                                       .arg(emptyRows(table)),
                                   where);
    m_emptyRows->setObjectName(QStringLiteral("emptyRowsButton"));
    // Nothing is replaced unless the user asks for it.
    m_emptyRows->setChecked(true);
    auto *whereLayout = new QVBoxLayout(where);
    whereLayout->addWidget(m_fromRow);
    whereLayout->addWidget(m_emptyRows);

    m_repeaters = new QCheckBox(this);
    m_repeaters->setObjectName(QStringLiteral("repeaterBox"));
    m_summary = wrappedLabel(this);
    m_summary->setObjectName(QStringLiteral("planSummary"));

    m_buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    okButton()->setText(Tr(Texts::dialogOK, language));
    cancelButton()->setText(Tr(Texts::dialogCancel, language));
    connect(m_buttons, &QDialogButtonBox::accepted, this, &ChannelPlanDialog::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &ChannelPlanDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addWidget(m_planList, 1);
    layout->addWidget(m_rules);
    layout->addWidget(where);
    layout->addWidget(m_repeaters);
    layout->addWidget(m_summary);
    layout->addWidget(m_buttons);

    connect(m_planList, &QListWidget::currentRowChanged, this, &ChannelPlanDialog::showChoice);
    // Switching between the two radio buttons emits toggled on both of them, so showChoice runs
    // twice; each run reads the same state, so the result is the same.
    for (QAbstractButton *button : {static_cast<QAbstractButton *>(m_fromRow), static_cast<QAbstractButton *>(m_emptyRows),
                                    static_cast<QAbstractButton *>(m_repeaters)})
        connect(button, &QAbstractButton::toggled, this, &ChannelPlanDialog::showChoice);

    // The first plan the band holds is chosen; the keys start on the list.
    for (int i = 0; i < m_planList->count(); ++i) {
        if (m_planList->item(i)->flags() & Qt::ItemIsEnabled) {
            m_planList->setCurrentRow(i);
            break;
        }
    }
    // This runs even when no plan was made current, so the no-plan texts and the disabled OK
    // button show when no plan fits the band.
    showChoice();
    m_planList->setFocus(Qt::OtherFocusReason);
    resize(560, 400);
}

QPushButton *ChannelPlanDialog::okButton() const
{
    return m_buttons->button(QDialogButtonBox::Ok);
}

QPushButton *ChannelPlanDialog::cancelButton() const
{
    return m_buttons->button(QDialogButtonBox::Cancel);
}

PlanChoice ChannelPlanDialog::shownChoice() const
{
    PlanChoice choice;
    const QListWidgetItem *item = m_planList->currentItem();
    // The value is -1 when no item is current or the current item is a disabled plan; otherwise it
    // is the stored index, for example 2 for the third plan.
    choice.plan = item && (item->flags() & Qt::ItemIsEnabled) ? item->data(Qt::UserRole).toInt() : -1;
    choice.placement = m_fromRow->isChecked() ? PlanPlacement::FromRow : PlanPlacement::EmptyRows;
    // A disabled repeater box counts as unchecked, so a tick left over from a plan with pairs does
    // not carry over to a plan without any.
    choice.repeaterPairs = m_repeaters->isEnabled() && m_repeaters->isChecked();
    return choice;
}

void ChannelPlanDialog::showChoice()
{
    const PlanChoice choice = shownChoice();
    // This branch is reached only when no enabled plan is current, which is the case when every
    // plan is refused for the band.
    if (choice.plan < 0) {
        m_rules->clear();
        m_repeaters->setEnabled(false);
        m_repeaters->setText(PickText(m_language, "包括中继信道", "Include the repeater pairs"));
        m_summary->setText(PickText(m_language, "对讲机的频段容不下任何一个信道规划。",
                                    "No channel plan fits the radio's band."));
        okButton()->setEnabled(false);
        return;
    }
    const ChannelPlan &plan = PublicChannelPlans().at(choice.plan);
    m_rules->setText(Tr(plan.rules, m_language));
    const int pairs = plan.repeaterCount();
    m_repeaters->setEnabled(pairs > 0);
    m_repeaters->setText(pairs > 0 ? PickText(m_language, "包括 %1 个中继信道（发射在中继的输入频率）",
                                              "Include the %1 repeater pairs (transmit on the repeater's input)")
                                         .arg(pairs)
                                   : PickText(m_language, "包括中继信道（此规划没有）",
                                              "Include the repeater pairs (this plan has none)"));
    // The preview reads the plan against the cell table as it stands, from m_currentRow or into
    // free rows. OK stays off when the preview fills no row, for example "Into empty rows" with 0
    // free.
    const PlanInsert insert = ReadChannelPlan(plan, choice, m_currentRow, m_table, m_bands, m_language);
    m_summary->setText(PlanInsertSummary(insert, m_language));
    okButton()->setEnabled(!insert.rows.isEmpty());
}

void ChannelPlanDialog::accept()
{
    const PlanChoice choice = shownChoice();
    // With no enabled plan current, the dialog stays open and m_choice is left as it was.
    if (choice.plan < 0)
        return;
    m_choice = choice;
    QDialog::accept();
}
