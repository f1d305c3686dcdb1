/*
 * Maps port-dialog numbers and the user's port text to devices, and checks whether a numbered port
 * exists now.
 */
#include "link/PortNames.h"

#include <QFileInfo>
#include <QSerialPortInfo>

QString PortDeviceForNumber(int number, const PortDeviceMap &configured)
{
#ifdef Q_OS_WIN
    Q_UNUSED(configured);
    return QStringLiteral("COM%1").arg(number);
#else
    const QString device = configured.value(number).trimmed();
    if (!device.isEmpty())
        return device;
    // Without a non-blank configured entry, number n gives /dev/ttyUSB(n-1), so 1 gives
    // /dev/ttyUSB0.
    return QStringLiteral("/dev/ttyUSB%1").arg(number - 1);
#endif
}

QString ResolvePortDevice(const QString &port, const PortDeviceMap &configured)
{
    const QString text = port.trimmed();
    bool isNumber = false;
    const int number = text.toInt(&isNumber);
    // A number below 1, such as "0" or "-3", resolves to an empty string. Any non-numeric text is
    // returned trimmed, as given.
    if (isNumber)
        return number >= 1 ? PortDeviceForNumber(number, configured) : QString();
    return text;
}

PortInfo DescribePort(int number, const PortDeviceMap &configured)
{
    PortInfo info;
    info.device = PortDeviceForNumber(number, configured);
#ifdef Q_OS_WIN
    for (const QSerialPortInfo &p : QSerialPortInfo::availablePorts()) {
        if (p.portName().compare(info.device, Qt::CaseInsensitive) == 0)
            info.present = true;
    }
#else
    // A bare configured name such as "ttyACM0" is looked for under /dev.
    const QString path = info.device.startsWith(QLatin1Char('/')) ? info.device
                                                                  : QStringLiteral("/dev/") + info.device;
    info.present = QFileInfo::exists(path);
#endif
    return info;
}
