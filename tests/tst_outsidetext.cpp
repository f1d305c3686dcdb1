#include "foundation/OutsideText.h"

#include <QtTest>

class TestOutsideText : public QObject
{
    Q_OBJECT
private slots:
    void escapesBytes_data();
    void escapesBytes();
    void escapesDecodedText();
    void cutsLongText();
};

void TestOutsideText::escapesBytes_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("escaped");

    QTest::newRow("plain") << QByteArray("145.00625 'x' \\ \"y\"") << "145.00625 'x' \\ \"y\"";
    QTest::newRow("Chinese kept") << QByteArray("\xe5\xae\xbd") << QString::fromUtf8("宽");
    QTest::newRow("four-byte character kept") << QByteArray("\xf0\x9f\x93\xbb") << QString::fromUtf8("📻");
    // The length 10 is given explicitly so that the constructor takes every listed byte.
    QTest::newRow("C0 controls and DEL") << QByteArray("a\tb\r\n\x1b[0m\x7f", 10) << "a\\x09b\\x0D\\x0A\\x1B[0m\\x7F";
    // The length 3 is needed because the literal holds a NUL byte, and the plain C-string
    // constructor would stop there.
    QTest::newRow("NUL") << QByteArray("a\0b", 3) << "a\\x00b";
    QTest::newRow("C1 control as UTF-8") << QByteArray("\xc2\x9b") << "\\u{009B}";
    QTest::newRow("right-to-left override") << QByteArray("\xe2\x80\xae") << "\\u{202E}";
    QTest::newRow("line separator") << QByteArray("\xe2\x80\xa8") << "\\u{2028}";
    QTest::newRow("Latin-1 byte") << QByteArray("caf\xe9") << "caf\\xE9";
    // Overlong forms, surrogates, values past U+10FFFF and cut-off sequences are not valid UTF-8,
    // so each byte is escaped on its own.
    QTest::newRow("overlong slash") << QByteArray("\xc0\xaf") << "\\xC0\\xAF";
    QTest::newRow("overlong three bytes") << QByteArray("\xe0\x80\xaf") << "\\xE0\\x80\\xAF";
    QTest::newRow("surrogate in UTF-8") << QByteArray("\xed\xa0\x80") << "\\xED\\xA0\\x80";
    QTest::newRow("beyond U+10FFFF") << QByteArray("\xf4\x90\x80\x80") << "\\xF4\\x90\\x80\\x80";
    QTest::newRow("sequence cut short") << QByteArray("\xe5\xae") << "\\xE5\\xAE";
    // A lone continuation byte is escaped, and the decoding starts again at the next byte, so the
    // following "x" is kept as it is.
    QTest::newRow("lone continuation") << QByteArray("\x80x") << "\\x80x";
}

void TestOutsideText::escapesBytes()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, escaped);
    QCOMPARE(EscapeOutsideText(bytes), escaped);
    // Short text is quoted without a cut, so the quoted form is just the escaped form inside
    // single quotes.
    QCOMPARE(QuoteOutsideText(bytes), "'" + escaped + "'");
}

void TestOutsideText::escapesDecodedText()
{
    // A file name: already text, possibly with a lone surrogate, which has no
    // UTF-8 form and shows as '?'.
    const QString name = QStringLiteral("a\nb") + QChar(0xD800) + QString::fromUtf8("宽📻\u200f");
    // Controls and formatting marks in an already decoded QString are escaped the same way as in
    // bytes.
    QCOMPARE(EscapeOutsideText(name), QString::fromUtf8("a\\x0Ab?宽📻\\u{200F}"));
}

void TestOutsideText::cutsLongText()
{
    const QByteArray longField(1000, 'x');
    // Quoting cuts 1000 characters down to 60 plus "...". Escaping with no length given keeps all
    // of them.
    QCOMPARE(QuoteOutsideText(longField), "'" + QString(60, 'x') + "...'");
    QCOMPARE(EscapeOutsideText(longField), QString(1000, 'x'));
    // The cut counts characters, not bytes, and never splits an escape.
    QCOMPARE(EscapeOutsideText(QByteArray(5, '\x01'), 2), QString("\\x01\\x01..."));
    // A limit of 1 keeps one whole three-byte character and never part of its bytes.
    QCOMPARE(EscapeOutsideText(QByteArray("\xe5\xae\xbd\xe5\xae\xbd"), 1), QString::fromUtf8("宽..."));
}

QTEST_APPLESS_MAIN(TestOutsideText)
#include "tst_outsidetext.moc"
