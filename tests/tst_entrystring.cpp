// The programming-mode entry string: exactly 7 printable ASCII characters.
#include "link/EntryString.h"

#include <QTest>

// Table-driven check of ValidateEntryString: each row pairs a text with whether it must pass.
class TestEntryString : public QObject
{
    Q_OBJECT

private slots:
    void validation_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        // Rows probe length (6, 7 and 8 characters, empty) and character range: a tab, an escape
        // sequence, DEL and non-ASCII letters are each refused, while spaces and symbols pass.
        QTest::newRow("default") << QString::fromLatin1(DefaultEntryString()) << true;
        QTest::newRow("blanks and symbols") << " A~1 !@" << true;
        QTest::newRow("6 characters") << "ABCDEF" << false;
        QTest::newRow("8 characters") << "ABCDEFGH" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("control character") << "ABC\tDEF" << false;
        QTest::newRow("terminal escape") << "\x1b[2JABC" << false;
        QTest::newRow("DEL") << "ABCDEF\x7f" << false;
        QTest::newRow("not ASCII") << QString::fromUtf8("ABCDEF\xc3\xa9") << false;
        QTest::newRow("Chinese") << QString::fromUtf8("编程模式ABC") << false;
    }

    void validation()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QString error;
        // The result and the error text must agree: valid means no message, invalid means a
        // non-empty one.
        QCOMPARE(ValidateEntryString(text, &error), valid);
        QCOMPARE(error.isEmpty(), valid);
        // The text comes from the settings file or the command line: shown escaped.
        for (const QChar c : error)
            QVERIFY2(c.category() != QChar::Other_Control, qPrintable(error));
        // Whatever the row, the default must be exactly EntryStringLength characters long.
        QCOMPARE(DefaultEntryString().size(), EntryStringLength);
    }
};

QTEST_GUILESS_MAIN(TestEntryString)
#include "tst_entrystring.moc"
