#pragma once

#include "foundation/Language.h"
#include "link/PortNames.h"

#include <QDialog>
#include <array>
#include <cstdint>

class QFrame;
class QPushButton;
class QRadioButton;

// The port dialog: the serial port (1..20) that Read and Write open. Modal,
// fixed size, centred on its owner. OK takes the lowest selected option; Cancel
// and the close box change nothing. Nothing is written to Radio.INI here.
class FrmPort : public QDialog
{
    Q_OBJECT

public:
    static constexpr int PortCount = 20;

    // `comPortNo` is the current port; outside 1..20 no option starts selected.
    // `devices` maps port numbers to devices, for the tooltips.
    FrmPort(Language language, uint8_t comPortNo, const PortDeviceMap &devices, QWidget *owner = nullptr);

    // The port after the dialog: the choice when OK was pressed with an option
    // selected, else the port it was opened with.
    uint8_t ComPortNo() const { return m_comPortNo; }

    QFrame *portFrame = nullptr;
    std::array<QRadioButton *, PortCount> portOptions{};  // item i is port i + 1
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdCancel = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void onOK();

    uint8_t m_comPortNo;
};
