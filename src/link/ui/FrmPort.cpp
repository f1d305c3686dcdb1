/*
 * Shows the modal port choice as twenty radio options at fixed positions, five per row in four
 * rows, with OK and Cancel under a frame. The constructor checks the option for the current port
 * and gives each option a tooltip naming the device it opens and whether that device is present.
 * onOK copies the checked number into m_comPortNo before accepting, and ComPortNo reads it back
 * afterwards. Cancel and the close box reject without touching m_comPortNo.
 */
#include "link/ui/FrmPort.h"

#include "foundation/Texts.h"
#include "widgets/Twips.h"
#include "foundation/Language.h"
#include "link/PortNames.h"

#include <QFrame>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>

namespace {

// Column lefts and row tops of the options, indexed by i % 5 and i / 5; port 7 (i = 6) goes to
// left 1560, top 720.
constexpr int OptionLefts[5] = {480, 1560, 2640, 3720, 4800};
constexpr int OptionTops[4] = {360, 720, 1080, 1440};

// Where port n leads on this machine, so the user can tell which Com is the cable.
QString PortToolTip(int number, const PortDeviceMap &devices, Language language)
{
    // DescribePort gives the device for the number and whether it is present; the tooltip names
    // the device either way.
    const PortInfo info = DescribePort(number, devices);
    return info.present ? PickText(language, "%1（存在）", "%1 (present)").arg(info.device)
                        : PickText(language, "%1（不存在）", "%1 (not present)").arg(info.device);
}

} // namespace

FrmPort::FrmPort(Language language, uint8_t comPortNo, const PortDeviceMap &devices, QWidget *owner)
    : QDialog(owner, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_comPortNo(comPortNo)
{
    setObjectName(QStringLiteral("frmPort"));
    setFixedSize(twips(6090), twips(2730));
    setModal(true);
    setWindowTitle(Tr(Texts::portCaption, language));

    const QFont buttonFont(QStringLiteral("宋体"), 9);

    portFrame = new QFrame(this);
    portFrame->setObjectName(QStringLiteral("portFrame"));
    portFrame->setFrameShape(QFrame::StyledPanel);
    portFrame->setGeometry(twips(240), twips(120), twips(5655), twips(1815));

    for (int i = 0; i < PortCount; ++i) {
        // The options sit on the dialog (not in the frame) so the designed
        // positions stay relative to the window; they form one exclusive group.
        auto *option = new QRadioButton(QStringLiteral("Com %1").arg(i + 1), this);
        option->setObjectName(QStringLiteral("portOption%1").arg(i + 1));
        // Never narrower than the caption needs in the font at hand.
        option->setGeometry(twips(OptionLefts[i % 5]), twips(OptionTops[i / 5]),
                            std::max(twips(975), option->sizeHint().width()), twips(255));
        option->setToolTip(PortToolTip(i + 1, devices, language));
        portOptions[i] = option;
    }
    // A port outside 1..20 leaves every option unchecked, so onOK keeps it unless the user picks
    // one.
    if (comPortNo >= 1 && comPortNo <= PortCount)
        portOptions[comPortNo - 1]->setChecked(true);

    cmdOK = new QPushButton(Tr(Texts::portOK, language), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setGeometry(twips(1680), twips(2160), twips(1215), twips(375));
    cmdOK->setFont(buttonFont);
    cmdOK->setDefault(true);
    connect(cmdOK, &QPushButton::clicked, this, &FrmPort::onOK);

    cmdCancel = new QPushButton(Tr(Texts::portCancel, language), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setGeometry(twips(3240), twips(2160), twips(1215), twips(375));
    cmdCancel->setFont(buttonFont);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void FrmPort::onOK()
{
    // The first checked option wins; with none checked, the loop leaves the port the dialog was
    // opened with.
    for (int i = 0; i < PortCount; ++i) {
        if (portOptions[i]->isChecked()) {
            m_comPortNo = uint8_t(i + 1);
            break;
        }
    }
    accept();
}

void FrmPort::showEvent(QShowEvent *event)
{
    // Centred on the owner.
    if (QWidget *owner = parentWidget())
        move(owner->frameGeometry().center() - rect().center());
    QDialog::showEvent(event);
}
