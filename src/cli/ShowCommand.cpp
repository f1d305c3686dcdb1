/*
 * Implements the show command: after parsing the arguments and loading one data file, it prints
 * two aligned tables to standard output. The first pairs each label with its value for the band,
 * the nine settings-page lists and seven check boxes. The second is the channel grid, filled into
 * a TextTable by ShowAllChannels and then read back row by row. Every label, word and header
 * follows the language chosen with --lang.
 */
#include "cli/ChannelCommands.h"
#include "cli/CliSupport.h"
#include "cli/Commands.h"

#include "foundation/Texts.h"
#include "data/CellTable.h"
#include "data/ChannelBinding.h"

namespace {

const char *const Help =
    "Usage: fmcps-cli show FILE.dat [--lang en|zh]\n"
    "\n"
    "Prints the band, the function settings (label and value, as the settings page\n"
    "shows them; [x] is a checked box) and the channel table of a data file, in\n"
    "English (default) or Chinese.\n";

// Settings page lists in the page's top-to-bottom order.
constexpr int PageLists[] = {SettingList::Voice,    SettingList::Volume,  SettingList::Backlight,
                             SettingList::ScanMode, SettingList::Squelch, SettingList::Tot,
                             SettingList::VoxDelay, SettingList::VoxGain, SettingList::LampInterval};

// Text of the item selected in one list. List 0 is the band, whose items come from BandListItems
// with no language. A stored index outside the list, such as -1 or one past the end, shows an
// empty value instead of reading out of range.
QString listValue(const FunctionValues &values, int list, Language language)
{
    const QStringList items = list == 0 ? BandListItems() : SettingListItems(list, language);
    const int selected = values.list[static_cast<size_t>(list)];
    return selected >= 0 && selected < items.size() ? items.at(selected) : QString();
}

} // namespace

int RunShow(const QStringList &args)
{
    const CommandArgs parsed = ParseCommandArgs(args, false, true);
    if (!parsed.error.isEmpty())
        return UsageError(QStringLiteral("show"), parsed.error);
    if (parsed.help) {
        PrintOut(QString::fromUtf8(Help));
        return ExitCode::Ok;
    }
    if (parsed.positional.size() != 1)
        return UsageError(QStringLiteral("show"), QStringLiteral("expects one data file (see --help)"));

    LoadedImage image;
    const int loaded = LoadImage(QStringLiteral("show"), parsed.positional.first(), image);
    if (loaded != ExitCode::Ok)
        return loaded;
    const Language lang = parsed.language;

    QList<QStringList> settings;
    settings << QStringList{Tr(Texts::settingLabel[0], lang) + QLatin1Char(':'), listValue(image.values, 0, lang)};
    for (int list : PageLists) {
        settings << QStringList{Tr(Texts::settingLabel[list], lang) + QLatin1Char(':'),
                                listValue(image.values, list, lang)};
    }
    // Check box i shows [x] only when its stored byte is exactly 1; 0 or any other value shows [
    // ].
    for (int i = 0; i < 7; ++i) {
        const bool checked = image.values.check[static_cast<size_t>(i)] == 1;
        settings << QStringList{Tr(Texts::settingCheck[i], lang) + QLatin1Char(':'),
                                checked ? QStringLiteral("[x]") : QStringLiteral("[ ]")};
    }

    TextTable table;
    ShowAllChannels(table, image.data, image.bands, lang);
    QList<QStringList> channels;
    QStringList header;
    for (int c = 0; c <= ChannelColumn::Lockout; ++c)
        header << Tr(Texts::gridHeader[c], lang);
    channels << header;
    // Row 0 of the table is its header, so channels start at row 1. A row whose Rx Freq cell
    // ShowChannel left empty (blank, unreadable or outside the band) is skipped. The scrambler and
    // name columns are never printed.
    for (int row = 1; row < CellTable::RowCount; ++row) {
        if (table.cellText(row, ChannelColumn::RxFreq).isEmpty())
            continue;
        QStringList cells{QString::number(row)};
        for (int c = ChannelColumn::RxFreq; c <= ChannelColumn::Lockout; ++c)
            cells << table.cellText(row, c);
        channels << cells;
    }

    PrintOut(FormatColumns(settings) + QLatin1Char('\n') + FormatColumns(channels));
    // When the list holds only the header row, no channel was shown; the header is still printed
    // above this note.
    if (channels.size() == 1)
        PrintOut(QStringLiteral("(no channels)\n"));
    return ExitCode::Ok;
}
