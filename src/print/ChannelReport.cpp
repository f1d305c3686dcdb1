#include "print/ChannelReport.h"

#include "data/ChannelBinding.h"
#include "data/MemoryMap.h"
#include "foundation/OutsideText.h"
#include "foundation/Texts.h"
#include "tools/ShownImage.h"

#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>

#include <array>

namespace {

// Point sizes of the printed texts.
constexpr qreal BodyPoints = 9.0;
constexpr qreal HeadingPoints = 11.0;
constexpr qreal TitlePoints = 14.0;

// The channel table's columns, CH to BCL, and their share of the page's width
// in percent: room for the longest cell of either language ("446.01250",
// "D754I", "Narrow", "Carrier") on A4 and Letter alike.
constexpr int FirstPrintedColumn = ChannelColumn::Number;
constexpr int LastPrintedColumn = ChannelColumn::Lockout;
constexpr std::array<qreal, LastPrintedColumn + 1> ColumnPercent{6, 14, 14, 11, 11, 10, 11, 11, 12};

QTextCharFormat textFormat(qreal points, bool bold = false)
{
    QTextCharFormat format;
    format.setFontPointSize(points);
    format.setFontWeight(bold ? QFont::Bold : QFont::Normal);
    return format;
}

// A new block for a heading or a line of text, spaced from what stands above.
void addLine(QTextCursor &cursor, const QString &text, const QTextCharFormat &format, qreal spaceAbove)
{
    QTextBlockFormat block;
    block.setTopMargin(spaceAbove);
    block.setBottomMargin(2);
    if (cursor.block().length() > 1 || cursor.position() > 0)
        cursor.insertBlock(block, format);
    else
        cursor.setBlockFormat(block);
    cursor.insertText(text, format);
}

// A table of the report; `border` in points (0: none).
QTextTableFormat tableFormat(int headerRows, qreal border)
{
    QTextTableFormat format;
    format.setBorder(border);
    format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    format.setBorderBrush(Qt::black);
    format.setCellSpacing(0);
    format.setCellPadding(2);
    format.setHeaderRowCount(headerRows);
    format.setWidth(QTextLength(QTextLength::PercentageLength, 100));
    format.setTopMargin(4);
    return format;
}

void setCell(QTextTable *table, int row, int column, const QString &text, const QTextCharFormat &format,
             Qt::Alignment alignment = Qt::AlignLeft)
{
    QTextCursor cell = table->cellAt(row, column).firstCursorPosition();
    QTextBlockFormat block;
    block.setAlignment(alignment);
    cell.setBlockFormat(block);
    cell.insertText(text, format);
}

// The band and the function settings as the settings page shows them: the
// lists of the frame on the left, top to bottom, the check boxes on the right.
void addSettings(QTextCursor &cursor, const ReportContent &content)
{
    const Language lang = content.language;
    const FunctionValues &values = content.values;
    const QTextCharFormat body = textFormat(BodyPoints);
    const QTextCharFormat bold = textFormat(BodyPoints, true);

    const QString band = BandListItems().value(values.list[SettingList::Band]);
    addLine(cursor, Tr(Texts::tabFunctions, lang), textFormat(HeadingPoints, true), 10);
    addLine(cursor, Tr(Texts::reportLabelValue, lang).arg(Tr(Texts::settingLabel[SettingList::Band], lang), band),
            bold, 4);

    const int rows = std::max<int>(std::size(SettingList::PageOrder), SettingCheck::Count);
    QTextTable *table = cursor.insertTable(rows, 4, tableFormat(0, 0));
    int row = 0;
    for (const int list : SettingList::PageOrder) {
        setCell(table, row, 0, Tr(Texts::settingLabel[list], lang), body);
        setCell(table, row, 1, SettingListItems(list, lang).value(values.list[size_t(list)]), bold);
        ++row;
    }
    for (int check = 0; check < SettingCheck::Count; ++check) {
        setCell(table, check, 2, Tr(Texts::settingCheck[check], lang), body);
        const bool on = values.check[size_t(check)] == 1;
        setCell(table, check, 3, Tr(on ? Texts::reportOn : Texts::reportOff, lang), bold);
    }
    cursor.movePosition(QTextCursor::End);
}

void addChannels(QTextCursor &cursor, const ReportContent &content)
{
    const Language lang = content.language;
    const CellTable &grid = *content.grid;
    const int inUse = ShownChannelCount(grid);
    const QString heading = content.allChannels ? Tr(Texts::reportAllChannels, lang).arg(inUse)
                                                : Tr(Texts::reportChannels, lang).arg(inUse);
    addLine(cursor, heading, textFormat(HeadingPoints, true), 12);

    QList<int> channels;
    for (int channel = MemoryMap::FirstChannel; channel <= MemoryMap::LastChannel; ++channel) {
        if (content.allChannels || !grid.cellText(channel, ChannelColumn::RxFreq).isEmpty())
            channels << channel;
    }
    if (channels.isEmpty()) {
        addLine(cursor, Tr(Texts::reportNoChannels, lang), textFormat(BodyPoints), 4);
        return;
    }

    const int columns = LastPrintedColumn - FirstPrintedColumn + 1;
    QTextTableFormat format = tableFormat(1, 0.5);
    QList<QTextLength> widths;
    for (int column = FirstPrintedColumn; column <= LastPrintedColumn; ++column)
        widths << QTextLength(QTextLength::PercentageLength, ColumnPercent[size_t(column)]);
    format.setColumnWidthConstraints(widths);
    QTextTable *table = cursor.insertTable(int(channels.size()) + 1, columns, format);

    QTextCharFormat header = textFormat(BodyPoints, true);
    header.setBackground(QColor(0xE8, 0xE8, 0xE8));
    for (int column = FirstPrintedColumn; column <= LastPrintedColumn; ++column) {
        table->cellAt(0, column).setFormat(header);
        setCell(table, 0, column, Tr(Texts::gridHeader[column], lang), header, Qt::AlignHCenter);
    }
    const QTextCharFormat body = textFormat(BodyPoints);
    for (int i = 0; i < channels.size(); ++i) {
        const int channel = channels.at(i);
        setCell(table, i + 1, ChannelColumn::Number, QString::number(channel), body, Qt::AlignHCenter);
        for (int column = ChannelColumn::RxFreq; column <= LastPrintedColumn; ++column)
            setCell(table, i + 1, column, grid.cellText(channel, column), body, Qt::AlignHCenter);
    }
    cursor.movePosition(QTextCursor::End);
}

} // namespace

QString ReportFileName(const ReportContent &content)
{
    // A name is the system's: a line break would break the header's line, a
    // right-to-left override would show another name than the file's.
    return content.fileName.isEmpty() ? Tr(Texts::untitled, content.language) : EscapeOutsideText(content.fileName);
}

QString ReportTime(const ReportContent &content)
{
    return content.printedAt.toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

std::unique_ptr<QTextDocument> BuildChannelReport(const ReportContent &content)
{
    auto document = std::make_unique<QTextDocument>();
    QFont font = document->defaultFont();
    font.setPointSizeF(BodyPoints);
    // Without ligatures: a PDF's text is then searched and copied as it reads
    // ("Off", not "O" and the ligature "ff"). Qt sets none when letters are spaced.
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0.1);
    document->setDefaultFont(font);
    document->setMetaInformation(QTextDocument::DocumentTitle,
                                 Tr(Texts::reportTitle, content.language).arg(ReportFileName(content)));

    // Text from outside (the file name) goes in as plain text, never as markup.
    QTextCursor cursor(document.get());
    addLine(cursor, Tr(Texts::reportTitle, content.language).arg(ReportFileName(content)),
            textFormat(TitlePoints, true), 0);
    addLine(cursor, Tr(Texts::reportPrinted, content.language).arg(ReportTime(content)), textFormat(BodyPoints), 2);
    addSettings(cursor, content);
    if (content.grid)
        addChannels(cursor, content);
    return document;
}
