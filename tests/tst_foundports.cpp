// The serial ports found on the machine, as the port dialog and the offer of
// Read and Write see them.
#include "link/FoundPorts.h"

#include <QtTest>

namespace {

// Builds a FoundPort from C strings; a built-in port gets no vendor or product id, and description
// and manufacturer default to empty.
FoundPort Port(const char *device, std::optional<uint16_t> vendor = std::nullopt,
               std::optional<uint16_t> product = std::nullopt, const char *description = "",
               const char *manufacturer = "")
{
    return {QString::fromLatin1(device), QString::fromLatin1(description), QString::fromLatin1(manufacturer), vendor,
            product};
}

} // namespace

// Lets a FoundPort sit in a QTest data column, as describe_data needs.
Q_DECLARE_METATYPE(FoundPort)

class TestFoundPorts : public QObject
{
    Q_OBJECT
private slots:
    void soleUsbPort_data()
    {
        QTest::addColumn<QList<FoundPort>>("ports");
        QTest::addColumn<QString>("sole");
        // SoleUsbPort yields a port only when exactly one entry carries USB ids: none, built-in
        // only and two USB ports all give nothing, and built-in ports beside one USB port don't
        // count against it.
        QTest::newRow("none") << QList<FoundPort>{} << "";
        QTest::newRow("built-in ports only") << QList<FoundPort>{Port("/dev/ttyS0"), Port("/dev/ttyS1")} << "";
        QTest::newRow("one USB among built-in")
            << QList<FoundPort>{Port("/dev/ttyS0"), Port("/dev/ttyUSB0", 0x067b, 0x2303), Port("/dev/ttyS1")}
            << "/dev/ttyUSB0";
        QTest::newRow("two USB") << QList<FoundPort>{Port("/dev/ttyACM0", 0x2341, 0x0043), Port("/dev/ttyUSB0", 0x1a86, 0x7523)}
                                 << "";
    }
    void soleUsbPort()
    {
        QFETCH(QList<FoundPort>, ports);
        QFETCH(QString, sole);
        const std::optional<FoundPort> found = SoleUsbPort(ports);
        // An empty expected device stands for no result.
        QCOMPARE(found.has_value(), !sole.isEmpty());
        if (found)
            QCOMPARE(found->device, sole);
    }

    void describe_data()
    {
        QTest::addColumn<FoundPort>("port");
        QTest::addColumn<QString>("usbId");
        QTest::addColumn<QString>("text");
        // The description is the device, then the known description and manufacturer, then "USB"
        // with the ids as two four-digit lower-case hex numbers; with nothing known only the
        // device is left, without a colon.
        QTest::newRow("USB, all known")
            << Port("/dev/ttyUSB0", 0x067b, 0x2303, "USB-Serial Controller", "Prolific") << "067b:2303"
            << "/dev/ttyUSB0: USB-Serial Controller, Prolific, USB 067b:2303";
        QTest::newRow("USB, ids only") << Port("/dev/ttyACM0", 0x0483, 0x5740) << "0483:5740"
                                       << "/dev/ttyACM0: USB 0483:5740";
        QTest::newRow("built-in") << Port("/dev/ttyS0", std::nullopt, std::nullopt, "ttyS0") << ""
                                  << "/dev/ttyS0: ttyS0";
        QTest::newRow("nothing known") << Port("COM3") << "" << "COM3";
    }
    void describe()
    {
        QFETCH(FoundPort, port);
        QFETCH(QString, usbId);
        QFETCH(QString, text);
        // usbId is empty for a port with no ids and "vendor:product" in lower-case hex otherwise.
        QCOMPARE(port.usbId(), usbId);
        QCOMPARE(DescribeFoundPort(port), text);
    }
};

QTEST_GUILESS_MAIN(TestFoundPorts)
#include "tst_foundports.moc"
