#include "channels/ChannelPaste.h"

#include "channels/ChannelEdits.h"
#include "data/ChannelBinding.h"
#include "foundation/Texts.h"

#include <QRegularExpression>

namespace {

// The export's header line, for text pasted without one.
QByteArray exportHeader()
{
    QStringList names;
    for (int c = 0; c <= CsvLastColumn; ++c)
        names << Tr(Texts::gridHeader[c], Language::English);
    return names.join(QLatin1Char(',')).toUtf8() + '\n';
}

// True when the first non-blank line starts with a channel number, as the
// export's channel lines do and its header line does not.
bool startsWithChannelLine(const QString &text)
{
    static const QRegularExpression channelLine(QStringLiteral("^\\s*\"?\\s*\\d"));
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        if (!line.trimmed().isEmpty())
            return channelLine.match(line).hasMatch();
    }
    return false;
}

} // namespace

bool ParsePastedChannels(const QString &text, std::vector<CsvChannel> *channels, CsvError *error)
{
    if (!startsWithChannelLine(text))
        return ParseChannelCsv(text.toUtf8(), channels, error);
    // Line numbers refer to the pasted text, not to the header put before it.
    const bool parsed = ParseChannelCsv(exportHeader() + text.toUtf8(), channels, error);
    if (!parsed)
        error->line -= 1;
    for (CsvChannel &channel : *channels)
        channel.line -= 1;
    return parsed;
}

int StorePastedChannels(CellTable &table, RadioData &data, const Bands &bands, Language language, int startRow,
                        const std::vector<CsvChannel> &channels)
{
    int row = startRow;
    for (const CsvChannel &channel : channels) {
        if (row < 1 || row >= CellTable::RowCount)
            break;
        const QString rx = channel.cells[ChannelColumn::RxFreq].value_or(QString());
        if (rx.isEmpty() || rx != table.cellText(row, ChannelColumn::RxFreq))
            StoreRxFreq(table, data, bands, language, row, rx);
        if (!rx.isEmpty()) {
            for (int column = ChannelColumn::TxFreq; column <= CsvLastColumn; ++column) {
                const std::optional<QString> &cell = channel.cells[size_t(column)];
                if (!cell)
                    continue;
                // The parser gives the English words; the grid holds its own language's.
                const QString text = TranslateCellText(column, *cell, Language::English, language);
                if (table.cellText(row, column) == text)
                    continue;   // an unchanged cell is not normalised again
                if (column == ChannelColumn::TxFreq)
                    StoreTxFreq(table, bands, row, text);
                else
                    table.setCellText(row, column, text);
            }
        }
        ++row;
    }
    return row - startRow;
}
