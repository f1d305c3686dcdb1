#include "link/PortNames.h"

#include "app/AppSettings.h"
#include "app/IniFile.h"

#include <QFileInfo>
#include <QSerialPortInfo>

QString PortsIniSection()
{
    return QStringLiteral("Ports");
}

QString PortsIniKey(int number)
{
    return QStringLiteral("Com%1").arg(number);
}

QString PortDeviceForNumber(int number)
{
#ifdef Q_OS_WIN
    return QStringLiteral("COM%1").arg(number);
#else
    const QString configured = ReadIniValue(PortsIniSection(), PortsIniKey(number), SettingsFilePath()).trimmed();
    if (!configured.isEmpty())
        return configured;
    return QStringLiteral("/dev/ttyUSB%1").arg(number - 1);
#endif
}

QString ResolvePortDevice(const QString &port)
{
    const QString text = port.trimmed();
    bool isNumber = false;
    const int number = text.toInt(&isNumber);
    if (isNumber)
        return number >= 1 ? PortDeviceForNumber(number) : QString();
    return text;
}

PortInfo DescribePort(int number)
{
    PortInfo info;
    info.device = PortDeviceForNumber(number);
#ifdef Q_OS_WIN
    for (const QSerialPortInfo &p : QSerialPortInfo::availablePorts()) {
        if (p.portName().compare(info.device, Qt::CaseInsensitive) == 0)
            info.present = true;
    }
#else
    const QString path = info.device.startsWith(QLatin1Char('/')) ? info.device
                                                                  : QStringLiteral("/dev/") + info.device;
    info.present = QFileInfo::exists(path);
#endif
    return info;
}
