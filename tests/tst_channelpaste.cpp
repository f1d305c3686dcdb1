// Pasted text read for the channel grid: rows a spreadsheet copies (tab-
// separated, with or without the header, decimal commas), the program's own
// CSV in either language, the shared layout with or without its header, blank
// lines kept as empty channels, and single values for the cells of one column.
#include "channels/ChannelEdits.h"
#include "channels/ChannelPaste.h"
#include "data/ChannelBinding.h"

#include <QtTest>

namespace {

namespace Col = ChannelColumn;

// The grid's own header row as a spreadsheet copies it: the channel number, then the eight grid
// columns, tab-separated. A paste that starts with it takes its first channel from the next line,
// so a header line never becomes a channel.
const QString OurHeader = QStringLiteral("CH\tRx Freq\tTx Freq\tDecode\tEncode\tW/N\tScan Add\tTx Power\tBCL\n");
// The shared comma-separated layout's header of 21 fields. Only the Location, Frequency, Duplex,
// Offset, Tone, tone, Mode, Skip and Power fields show up in the grid cells these tests compare.
const QString SharedHeader =
    QStringLiteral("Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,DtcsPolarity,"
                   "RxDtcsCode,CrossMode,Mode,TStep,Skip,Power,Comment,URCALL,RPT1CALL,RPT2CALL,DVCODE\n");

// Default bands from SetDefaultBands. The tests expect frequencies near 446 MHz to be stored and
// accepted against them.
Bands uhfBands()
{
    Bands bands;
    SetDefaultBands(bands);
    return bands;
}

// Channels at rows 1..3 (446.0, 446.1, 446.2 MHz) with the new-channel cells.
TextTable threeChannels()
{
    TextTable table;
    RadioData scratch;
    // "446.%1" with row - 1 gives 446.0, 446.1 and 446.2. The grid shows row 3 as "446.20000
    // 446.20000": the receive text also fills the transmit cell.
    for (int row = 1; row <= 3; ++row)
        StoreRxFreq(table, scratch, uhfBands(), Language::English, row, QStringLiteral("446.%1").arg(row - 1));
    return table;
}

// Columns 1..8 of a row, or "(empty)".
QString shown(const CellTable &table, int row)
{
    QStringList cells;
    bool any = false;
    // Empty cells still take their place between the spaces. A row with no transmit frequency
    // therefore reads "447.25000  None ...", with two spaces. Only a row whose eight cells are all
    // empty reads "(empty)".
    for (int col = Col::RxFreq; col <= Col::Lockout; ++col) {
        cells << table.cellText(row, col);
        any = any || !cells.last().isEmpty();
    }
    return any ? cells.join(' ') : QStringLiteral("(empty)");
}

// Fields are joined without quoting, so a field must hold no comma.
QString sharedRow(const QStringList &fields)
{
    return fields.join(',') + '\n';
}

} // namespace

// Each *_data slot adds named rows. Qt Test runs the slot of the same name without the suffix once
// per row and reads the row with QFETCH.
class TestChannelPaste : public QObject
{
    Q_OBJECT

private slots:
    void paste_data();
    void paste();
    void refused_data();
    void refused();
    void tooLargeIsRefusedUnread_data();
    void tooLargeIsRefusedUnread();
};

void TestChannelPaste::paste_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<int>>("rows");        // the selected rows
    QTest::addColumn<int>("column");             // a column of cells, or 0 for rows
    QTest::addColumn<QStringList>("expected");   // "row=cells" afterwards
    // Selected or reached rows that held a channel before the paste and are overwritten or
    // emptied.
    QTest::addColumn<QList<int>>("replaced");
    // The number of pasted lines that are read but not stored.
    QTest::addColumn<int>("skipped");

    // The cells a channel gets when only its frequencies are given: Decode, Encode, W/N, Scan Add,
    // Tx Power, BCL.
    const QString newChannel = QStringLiteral("None None Wide Add High Off");
    // The header line is passed over and the leading number 7 is ignored. The single channel lands
    // in the selected row 10, and row 11 stays empty. Row 10 held nothing, so nothing counts as
    // replaced.
    QTest::newRow("spreadsheet rows with the header")
        << OurHeader + "7\t446.50000\t446.50000\tNone\t88.5\tNarrow\tDel\tLow\tCarrier\n" << QList<int>{10} << 0
        << QStringList{"10=446.50000 446.50000 None 88.5 Narrow Del Low Carrier", "11=(empty)"} << QList<int>{} << 0;
    // "446,5" is read as 446.5 and "441" fills the transmit cell. The second line gives only a
    // receive frequency, so row 6 keeps an empty transmit cell rather than a copy.
    QTest::newRow("spreadsheet rows without header or numbers, decimal commas")
        << QStringLiteral("446,5\t441\n447.25\n") << QList<int>{5} << 0
        << QStringList{"5=446.50000 441.00000 " + newChannel, "6=447.25000  " + newChannel} << QList<int>{} << 0;
    // The Chinese words map onto the English grid: 无 to None, 窄 to Narrow, 删除 to Del, 低 to Low, 载波
    // to Carrier. Row 2 held 446.1, so it is listed as replaced, while row 3 is untouched.
    QTest::newRow("numbered CSV lines in Chinese words over a channel")
        << QStringLiteral("12,446.00625,446.00625,无,D023N,窄,删除,低,载波\n") << QList<int>{2} << 0
        << QStringList{"2=446.00625 446.00625 None D023N Narrow Del Low Carrier", "3=446.20000 446.20000 " + newChannel}
        << QList<int>{2} << 0;
    // After the header, the copied row of empty fields and the blank line empty rows 2 and 3. Both
    // held channels, so they count as replaced along with row 1.
    QTest::newRow("blank lines and copied empty rows are empty channels")
        << OurHeader + "1\t450.00000\t450.00000\tNone\tNone\tWide\tAdd\tHigh\tOff\n" + "2\t\t\t\t\t\t\t\t\n" + "\n"
               + "4\t451.00000\t451.00000\tNone\tNone\tWide\tAdd\tHigh\tOff\n\n"
        << QList<int>{1} << 0
        << QStringList{"1=450.00000 450.00000 " + newChannel, "2=(empty)", "3=(empty)", "4=451.00000 451.00000 " + newChannel}
        << QList<int>{1, 2, 3} << 0;
    // Duplex "+" with offset 5.000000 gives transmit 451.00000. Tone mode "Tone" sets Encode to
    // rToneFreq 88.5 and leaves Decode at None. NFM becomes Narrow, Skip "S" becomes Del, and
    // Power becomes Low.
    QTest::newRow("shared layout with its header")
        << SharedHeader
               + sharedRow({"1", "RPT", "446.000000", "+", "5.000000", "Tone", "88.5", "88.5", "023", "NN", "023",
                            "Tone->Tone", "NFM", "12.50", "S", "Low", "", "", "", "", ""})
        << QList<int>{20} << 0 << QStringList{"20=446.00000 451.00000 None 88.5 Narrow Del Low Off"} << QList<int>{} << 0;
    // The AM line cannot be stored and is counted in skipped, and it takes no row. The TSQL line
    // therefore lands in row 30, with cToneFreq 100.0 in both tone cells; its rToneFreq of 88.5
    // does not appear.
    QTest::newRow("shared layout without header, a row it cannot store")
        << sharedRow({"5", "", "446.000000", "", "0.000000", "", "88.5", "88.5", "023", "NN", "023", "Tone->Tone",
                      "AM", "12.50", "", "High", "", "", "", "", ""})
               + sharedRow({"6", "", "446.100000", "", "0.000000", "TSQL", "88.5", "100.0", "023", "NN", "023",
                            "Tone->Tone", "FM", "12.50", "", "High", "", "", "", "", ""})
        << QList<int>{30} << 0 << QStringList{"30=446.10000 446.10000 100.0 100.0 Wide Add High Off", "31=(empty)"}
        << QList<int>{} << 1;
    // Fourteen fields with a quoted last field are still recognised as the shared layout.
    QTest::newRow("older shared layout without header")
        << QStringLiteral("1,CALL,446.52000,,0.00000,,88.5,88.5,023,NN,FM,5,,\"calling\"\n") << QList<int>{40} << 0
        << QStringList{"40=446.52000 446.52000 " + newChannel} << QList<int>{} << 0;
    // With row 99 selected, the second line would need row 100, so it is counted in skipped.
    QTest::newRow("lines past row 99 are left out")
        << QStringLiteral("450\n451\n") << QList<int>{99} << 0 << QStringList{"99=450.00000 450.00000 " + newChannel}
        << QList<int>{} << 1;

    // A single value goes only into the named column of row 1. "446.006" is stored as 446.00625,
    // and the receive cell keeps 446.00000.
    QTest::newRow("a frequency into one transmit cell")
        << QStringLiteral("446.006") << QList<int>{1} << int(Col::TxFreq)
        << QStringList{"1=446.00000 446.00625 " + newChannel} << QList<int>{} << 0;
    // Every selected row with a channel takes the value. Row 4 has no channel, so it stays empty
    // instead of gaining one.
    QTest::newRow("a Chinese word into a column of cells; an empty row takes nothing")
        << QStringLiteral("低\n") << QList<int>{1, 2, 3, 4} << int(Col::Power)
        << QStringList{"1=446.00000 446.00000 None None Wide Add Low Off",
                       "3=446.20000 446.20000 None None Wide Add Low Off", "4=(empty)"}
        << QList<int>{} << 0;
    // Surrounding spaces are dropped and 67 is shown as "67.0".
    QTest::newRow("a tone as the tone picker stores it")
        << QStringLiteral(" 67 ") << QList<int>{2} << int(Col::RxTone)
        << QStringList{"2=446.10000 446.10000 67.0 None Wide Add High Off"} << QList<int>{} << 0;
    // A receive frequency in an empty row is the one cell value that makes a new channel, with the
    // transmit cell copied from it.
    QTest::newRow("a receive frequency makes a channel in an empty row")
        << QStringLiteral("446.5") << QList<int>{30} << int(Col::RxFreq)
        << QStringList{"30=446.50000 446.50000 " + newChannel} << QList<int>{} << 0;
    // The values fill rows 2 and 3 downward from the first selected row, and CRLF endings split
    // lines like LF. Only the receive cells change; the transmit cells keep 446.10000 and
    // 446.20000.
    QTest::newRow("a column of values goes down from the first cell")
        << QStringLiteral("446.5\r\n447.5\r\n") << QList<int>{2} << int(Col::RxFreq)
        << QStringList{"2=446.50000 446.10000 " + newChannel, "3=447.50000 446.20000 " + newChannel} << QList<int>{}
        << 0;
}

void TestChannelPaste::paste()
{
    QFETCH(QString, text);
    QFETCH(QList<int>, rows);
    QFETCH(int, column);
    QFETCH(QStringList, expected);
    QFETCH(QList<int>, replaced);
    QFETCH(int, skipped);

    const TextTable table = threeChannels();
    // ReadChannelPaste only reads. It builds the resulting rows in paste.result against the
    // selection (rows, column) and leaves the table it is given as it was.
    const ChannelPaste paste = ReadChannelPaste(text, {rows, column}, table, uhfBands(), Language::English);
    QVERIFY2(paste.result.error.isEmpty(), qPrintable(paste.result.error));
    for (const QString &row : expected)
        QCOMPARE(row.section('=', 0, 0) + '=' + shown(paste.result.rows, row.section('=', 0, 0).toInt()), row);
    QCOMPARE(paste.replaced, replaced);
    QCOMPARE(paste.result.skipped.size(), skipped);
    // intoCells is true exactly when a column was named. Column 0 means whole rows.
    QCOMPARE(paste.intoCells, column != 0);
    // Reading changed nothing.
    QCOMPARE(shown(table, 1), QStringLiteral("446.00000 446.00000 None None Wide Add High Off"));
}

void TestChannelPaste::refused_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("error");

    // Blank lines alone hold no channel and are refused. Between channels, the same blank lines
    // become empty channels.
    QTest::newRow("nothing") << QStringLiteral("\n\n") << 0 << QStringLiteral("The pasted text holds no channel");
    QTest::newRow("no frequency for a frequency cell")
        << QStringLiteral("abc") << int(Col::RxFreq)
        << QStringLiteral("Line 1 of the pasted text: Rx Freq 'abc' is not a frequency in MHz");
    QTest::newRow("a word the column does not have")
        << QStringLiteral("Loud") << int(Col::Power)
        << QStringLiteral("Line 1 of the pasted text: Tx Power 'Loud' is not one of High/Low");
    // Nine fields pass as a channel number plus eight columns, as in the numbered CSV case. Ten
    // are refused.
    QTest::newRow("more fields than the grid has columns")
        << QStringLiteral("1\t2\t3\t4\t5\t6\t7\t8\t9\t10\n") << 0
        << QStringLiteral("Line 1 of the pasted text: 10 fields where the grid has 8 columns");
    QTest::newRow("a bad line among good ones")
        << OurHeader + "1\t446.1\t\tNone\tNone\tWide\tAdd\tHigh\tOff\n2\t446.2\t\tNone\tNone\tWide\tAdd\tSometimes\tOff\n"
        << 0 << QStringLiteral("Line 3 of the pasted text: Tx Power 'Sometimes' is not one of High/Low");
}

// A text longer than a paste reads is refused before it is read; one of
// exactly that length is read (here a single value and blank lines).
void TestChannelPaste::tooLargeIsRefusedUnread_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<qsizetype>("extra");
    QTest::addColumn<QString>("error");
    // Padding of zero makes a text of exactly MaxPasteChars, which is read and fills row 2 without
    // error.
    QTest::newRow("at the bound") << int(Language::English) << qsizetype(0) << QString();
    QTest::newRow("one more, English")
        << int(Language::English) << qsizetype(1)
        << QStringLiteral("The pasted text is too large for a channel list: 131073 characters, where a paste reads at most 131072.");
    QTest::newRow("one more, Chinese")
        << int(Language::Chinese) << qsizetype(1)
        << QStringLiteral("粘贴的文本太大，不是信道列表：共 131073 个字符，粘贴最多读取 131072 个字符。");
}

void TestChannelPaste::tooLargeIsRefusedUnread()
{
    QFETCH(int, language);
    QFETCH(qsizetype, extra);
    QFETCH(QString, error);
    QString text = QStringLiteral("446.5");
    // "446.5" is five characters. Newlines bring the total to MaxPasteChars + extra, so everything
    // after the value is blank lines.
    text += QString(MaxPasteChars + extra - text.size(), QLatin1Char('\n'));
    const ChannelPaste paste =
        ReadChannelPaste(text, {{2}, int(Col::RxFreq)}, threeChannels(), uhfBands(), Language(language));
    QCOMPARE(paste.result.error, error);
    // A refused text fills no row, and a text at the bound fills only the selected row 2.
    QCOMPARE(paste.filled, error.isEmpty() ? QList<int>{2} : QList<int>{});
}

void TestChannelPaste::refused()
{
    QFETCH(QString, text);
    QFETCH(int, column);
    QFETCH(QString, error);
    // Each refused case selects row 1 of the three-channel table.
    const ChannelPaste paste = ReadChannelPaste(text, {{1}, column}, threeChannels(), uhfBands(), Language::English);
    QCOMPARE(paste.result.error, error);
}

// The tests run without an application object, which QTEST_APPLESS_MAIN does not create.
QTEST_APPLESS_MAIN(TestChannelPaste)
#include "tst_channelpaste.moc"
