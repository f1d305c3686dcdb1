/*
 * Builds the port dialog with layouts: a frame of twenty Com options in two columns, a list of the
 * serial ports the finder reports, Use and Refresh buttons, and OK and Cancel. Each option shows
 * its number, its device from m_devices and whether that device is there, with present ones in
 * bold. Picking a found row and pressing Use (or double-clicking it) writes that device into
 * m_devices, which drives the option texts, and into m_assigned, which assignedDevices returns
 * only after OK sets m_accepted. updateUseButton runs on every option toggle and list selection
 * change, so the Use caption and its enabled state follow the current choice.
 */
#include "link/ui/PortDialog.h"

#include "foundation/Texts.h"
#include "widgets/HelpViewer.h"
#include "widgets/Twips.h"

#include <QBoxLayout>
#include <QFrame>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QKeyEvent>
#include <QRadioButton>
#include <QTreeWidget>

namespace {

// The options stand in two columns: Com 1..10, then Com 11..20.
constexpr int OptionRows = 10;
// The found ports list shows this many lines before it scrolls.
constexpr int FoundListLines = 5;

} // namespace

PortDialog::PortDialog(Language language, uint8_t comPortNo, const PortDeviceMap &devices, PortFinder findPorts,
                 QWidget *owner)
    : QDialog(owner, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_language(language),
      m_comPortNo(comPortNo),
      m_devices(devices),
      m_findPorts(std::move(findPorts))
{
    setObjectName(QStringLiteral("portDialog"));
    setModal(true);
    setWindowTitle(Tr(Texts::portCaption, language));

    const QFont buttonFont(QStringLiteral("宋体"), 9);

    portFrame = new QFrame(this);
    portFrame->setObjectName(QStringLiteral("portFrame"));
    portFrame->setFrameShape(QFrame::StyledPanel);
    auto *options = new QGridLayout(portFrame);
    options->setHorizontalSpacing(twips(360));
    for (int i = 0; i < PortCount; ++i) {
        auto *option = new QRadioButton(portFrame);
        option->setObjectName(QStringLiteral("portOption%1").arg(i + 1));
        // Row i % 10, column i / 10: Com 14 (i = 13) sits in row 3 of the second column.
        options->addWidget(option, i % OptionRows, i / OptionRows);
        portOptions[i] = option;
    }

    auto *foundLabel = new QLabel(Tr(Texts::portFound, language), this);
    foundLabel->setWordWrap(true);
    foundList = new QTreeWidget(this);
    foundList->setObjectName(QStringLiteral("foundList"));
    foundLabel->setBuddy(foundList);
    foundList->setAccessibleName(Tr(Texts::portFound, language));
    foundList->setRootIsDecorated(false);
    foundList->setUniformRowHeights(true);
    QStringList headers;
    for (const BiText &header : Texts::portFoundHeader)
        headers << Tr(header, language);
    foundList->setHeaderLabels(headers);
    foundList->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Room for the header and five rows at one and a half font heights each, so the list keeps at
    // least that height before it scrolls.
    foundList->setMinimumHeight(foundList->header()->sizeHint().height()
                                + FoundListLines * foundList->fontMetrics().height() * 3 / 2);
    connect(foundList, &QTreeWidget::itemSelectionChanged, this, &PortDialog::updateUseButton);
    connect(foundList, &QTreeWidget::itemDoubleClicked, this, &PortDialog::useFoundPort);

    useButton = new QPushButton(this);
    useButton->setObjectName(QStringLiteral("useButton"));
    useButton->setAutoDefault(false);
    // Wide enough for the longest caption it takes ("Use for Com 20").
    useButton->setText(Tr(Texts::portUse, language).arg(PortCount));
    useButton->setMinimumWidth(useButton->sizeHint().width());
    connect(useButton, &QPushButton::clicked, this, &PortDialog::useFoundPort);
    refreshButton = new QPushButton(Tr(Texts::portRefresh, language), this);
    refreshButton->setObjectName(QStringLiteral("refreshButton"));
    refreshButton->setAutoDefault(false);
    connect(refreshButton, &QPushButton::clicked, this, [this] {
        // A cable plugged in since: its port, and the presence of every Com.
        fillFoundList();
        for (int number = 1; number <= PortCount; ++number)
            showOption(number);
    });

    cmdOK = new QPushButton(Tr(Texts::portOK, language), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setFont(buttonFont);
    cmdOK->setDefault(true);
    connect(cmdOK, &QPushButton::clicked, this, &PortDialog::onOK);
    cmdCancel = new QPushButton(Tr(Texts::portCancel, language), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setFont(buttonFont);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    for (QPushButton *button : {cmdOK, cmdCancel})
        button->setMinimumSize(twips(1215), twips(375));

    auto *foundButtons = new QHBoxLayout;
    foundButtons->addWidget(useButton);
    foundButtons->addWidget(refreshButton);
    foundButtons->addStretch(1);
    auto *closeButtons = new QHBoxLayout;
    closeButtons->addStretch(1);
    closeButtons->addWidget(cmdOK);
    closeButtons->addWidget(cmdCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(portFrame);
    layout->addWidget(foundLabel);
    layout->addWidget(foundList, 1);
    layout->addLayout(foundButtons);
    layout->addLayout(closeButtons);

    // The found ports must be listed before the options are labelled, since showOption takes its
    // tooltips from m_found.
    fillFoundList();
    for (int number = 1; number <= PortCount; ++number)
        showOption(number);
    if (comPortNo >= 1 && comPortNo <= PortCount)
        portOptions[comPortNo - 1]->setChecked(true);
    // Connected only after the starting option is checked; the explicit call below then sets the
    // Use button once.
    for (QRadioButton *option : portOptions)
        connect(option, &QRadioButton::toggled, this, &PortDialog::updateUseButton);
    updateUseButton();
    // At least the designed width, otherwise as small as the layouts allow.
    resize(minimumSizeHint().expandedTo(QSize(twips(6090), 0)));
}

void PortDialog::keyPressEvent(QKeyEvent *event)
{
    // F1, wherever the focus is in the dialog: the guide's section on the cable and the port.
    if (event->matches(QKeySequence::HelpContents)) {
        HelpViewer::showSection(this, m_language, QString::fromLatin1(HelpSection));
        return;
    }
    QDialog::keyPressEvent(event);
}

void PortDialog::showOption(int number)
{
    const PortInfo info = DescribePort(number, m_devices);
    QRadioButton *option = portOptions[number - 1];
    option->setText(Tr(info.present ? Texts::portPresent : Texts::portAbsent, m_language)
                        .arg(number)
                        .arg(info.device));
    // The ports that are there stand out at a glance.
    QFont font = option->font();
    font.setBold(info.present);
    option->setFont(font);
    QString tip = info.device;
    // If several found ports share the option's device, the last one's description becomes the
    // tooltip; with none, the bare device name is used.
    for (const FoundPort &port : m_found) {
        if (port.device == info.device)
            tip = DescribeFoundPort(port);
    }
    option->setToolTip(tip);
}

void PortDialog::fillFoundList()
{
    // Without a finder the list is simply empty.
    m_found = m_findPorts ? m_findPorts() : QList<FoundPort>();
    foundList->clear();
    for (const FoundPort &port : m_found) {
        auto *item = new QTreeWidgetItem(
            foundList, QStringList{port.device, port.description, port.manufacturer, port.usbId()});
        item->setToolTip(0, DescribeFoundPort(port));
    }
    // A placeholder row that cannot be selected and spans all columns; m_found stays empty, so Use
    // stays disabled even if this row became current.
    if (m_found.isEmpty()) {
        auto *item = new QTreeWidgetItem(foundList, QStringList{Tr(Texts::portNoneFound, m_language)});
        item->setFlags(Qt::NoItemFlags);
        item->setFirstColumnSpanned(true);
    }
    updateUseButton();
}

// The number of the lowest checked option, 1..20, or 0 when none is checked.
int PortDialog::selectedNumber() const
{
    for (int i = 0; i < PortCount; ++i) {
        if (portOptions[i]->isChecked())
            return i + 1;
    }
    return 0;
}

void PortDialog::updateUseButton()
{
    const int number = selectedNumber();
    // The caption shows the checked number, or ? when none is checked.
    useButton->setText(Tr(Texts::portUse, m_language).arg(number > 0 ? QString::number(number) : QStringLiteral("?")));
    const QTreeWidgetItem *item = foundList->currentItem();
    // Use needs a checked option, a selected current row, and at least one real found port.
    useButton->setEnabled(number > 0 && item && item->isSelected() && !m_found.isEmpty());
}

void PortDialog::useFoundPort()
{
    const int number = selectedNumber();
    // List rows were added in the order of m_found, so the top-level index picks the matching
    // found port; the guard drops the cases with nothing checked or no usable current row.
    const int row = foundList->indexOfTopLevelItem(foundList->currentItem());
    if (number == 0 || row < 0 || row >= m_found.size())
        return;
    // Giving a number a second port replaces the first in both maps.
    m_devices[number] = m_found.at(row).device;
    m_assigned[number] = m_found.at(row).device;
    showOption(number);
}

void PortDialog::onOK()
{
    // With no option checked, the starting port stays.
    if (const int number = selectedNumber())
        m_comPortNo = uint8_t(number);
    // Only this path makes assignedDevices return the assignments.
    m_accepted = true;
    accept();
}

void PortDialog::showEvent(QShowEvent *event)
{
    // Centred on the owner.
    if (QWidget *owner = parentWidget())
        move(owner->frameGeometry().center() - rect().center());
    QDialog::showEvent(event);
}
