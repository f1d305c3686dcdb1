#pragma once

#include "foundation/Language.h"
#include "link/FoundPorts.h"
#include "link/PortNames.h"

#include <QDialog>
#include <array>
#include <cstdint>
#include <functional>

class QFrame;
class QLabel;
class QPushButton;
class QRadioButton;
class QTreeWidget;

// The port dialog: the serial port (1..20) that Read and Write open. Each Com
// number shows the device it opens and whether that device is there now; under
// them, the serial ports found on the machine (device, description,
// manufacturer, USB ids). "Use for Com n" (or a double click) gives the chosen
// Com number the picked port. Modal, centred on its owner. OK takes the lowest
// selected option and the ports given; Cancel and the close box change
// nothing. The caller stores the result. F1 opens the guide at its section.
class PortDialog : public QDialog
{
    Q_OBJECT

public:
    static constexpr int PortCount = 20;
    // The user guide's section F1 opens.
    static constexpr const char *HelpSection = "ports";
    using PortFinder = std::function<QList<FoundPort>()>;

    // `comPortNo` is the current port; outside 1..20 no option starts selected.
    // `devices` maps port numbers to devices; `findPorts` lists the machine's
    // serial ports (again on Refresh).
    PortDialog(Language language, uint8_t comPortNo, const PortDeviceMap &devices,
            PortFinder findPorts = FindSerialPorts, QWidget *owner = nullptr);

    // The port after the dialog: the choice when OK was pressed with an option
    // selected, else the port it was opened with.
    uint8_t ComPortNo() const { return m_comPortNo; }
    // The Com numbers given a found port, once OK was pressed; empty otherwise.
    PortDeviceMap assignedDevices() const { return m_accepted ? m_assigned : PortDeviceMap(); }

    QFrame *portFrame = nullptr;
    std::array<QRadioButton *, PortCount> portOptions{};  // item i is port i + 1
    QTreeWidget *foundList = nullptr;                     // the machine's serial ports
    QPushButton *useButton = nullptr;                     // "Use for Com n"
    QPushButton *refreshButton = nullptr;
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdCancel = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void onOK();
    void fillFoundList();
    void showOption(int number);
    void useFoundPort();
    int selectedNumber() const;
    void updateUseButton();

    Language m_language;
    uint8_t m_comPortNo;
    PortDeviceMap m_devices;
    PortDeviceMap m_assigned;
    PortFinder m_findPorts;
    QList<FoundPort> m_found;
    bool m_accepted = false;
};
