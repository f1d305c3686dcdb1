/*
 * Lists the serial ports Qt reports as FoundPort records sorted by device name, picks the one USB
 * port when exactly one exists, and formats a one-line description of a port for display.
 */
#include "link/FoundPorts.h"

#include <QSerialPortInfo>
#include <QStringList>

#include <algorithm>

QString FoundPort::usbId() const
{
    // Both ids are needed, else the result is empty; each prints as four zero-padded lowercase hex
    // digits, so 0x403 and 0x6001 give "0403:6001".
    if (!vendorId || !productId)
        return {};
    return QStringLiteral("%1:%2").arg(*vendorId, 4, 16, QLatin1Char('0')).arg(*productId, 4, 16, QLatin1Char('0'));
}

QList<FoundPort> FindSerialPorts()
{
    QList<FoundPort> ports;
    for (const QSerialPortInfo &info : QSerialPortInfo::availablePorts()) {
        FoundPort port;
#ifdef Q_OS_WIN
        // Windows takes the port name (COM3), other systems the full device path (/dev/ttyUSB0).
        port.device = info.portName();
#else
        port.device = info.systemLocation();
#endif
        port.description = info.description();
        port.manufacturer = info.manufacturer();
        if (info.hasVendorIdentifier())
            port.vendorId = info.vendorIdentifier();
        if (info.hasProductIdentifier())
            port.productId = info.productIdentifier();
        ports << port;
    }
    // The comparison is on plain strings, so "COM10" sorts before "COM3".
    std::sort(ports.begin(), ports.end(),
              [](const FoundPort &a, const FoundPort &b) { return a.device < b.device; });
    return ports;
}

std::optional<FoundPort> SoleUsbPort(const QList<FoundPort> &ports)
{
    std::optional<FoundPort> sole;
    for (const FoundPort &port : ports) {
        if (!port.isUsb())
            continue;
        // A second USB port makes the choice ambiguous, so nothing is returned; no USB port also
        // gives nothing.
        if (sole)
            return std::nullopt;
        sole = port;
    }
    return sole;
}

QString DescribeFoundPort(const FoundPort &port)
{
    QStringList parts;
    for (const QString &part : {port.description, port.manufacturer}) {
        if (!part.isEmpty())
            parts << part;
    }
    if (port.isUsb())
        parts << QStringLiteral("USB ") + port.usbId();
    return parts.isEmpty() ? port.device : port.device + QStringLiteral(": ") + parts.join(QStringLiteral(", "));
}
