/*
 * Runs the "backups" command, which lists the automatic backups in the running program's backup
 * folder as a table under a line that names the folder. Each listed file is loaded so that its
 * channel count and band can be shown. A file that does not load still gets its row, with "?" in
 * those two columns. Once its arguments are accepted, the command exits with Ok, even when there
 * are no backups.
 */
#include "cli/CliSupport.h"
#include "cli/Commands.h"
#include "cli/ImageCommands.h"

#include "foundation/AppSettings.h"
#include "foundation/Texts.h"
#include "data/DataFile.h"
#include "tools/BackupStore.h"
#include "tools/ShownImage.h"

#include <QDir>

namespace {

const char *const Help =
    "Usage: fmcps-cli backups [--lang en|zh]\n"
    "\n"
    "Lists the automatic backups, newest first: date and time, read, write or\n"
    "radio, the number of channels, the band, and the file (open it with\n"
    "'fmcps FILE' or compare it with 'fmcps-cli diff'). Every read keeps the image\n"
    "read, every write the image it was about to send and, before it, what the\n"
    "radio held (radio). The newest 200 are kept, and always the newest read and\n"
    "radio backups; the same memory twice in a row is kept once.\n";

} // namespace

int RunBackups(const QStringList &args)
{
    const QString command = QStringLiteral("backups");
    // Takes --lang and --help but no -o, because the listing only goes to standard output.
    const CommandArgs parsed = ParseCommandArgs(args, false, true);
    if (const std::optional<int> ended = AnswerHelpOrError(command, parsed, Help))
        return ended.value();
    // The command takes no file or other word, so the first extra word is named in the usage
    // error.
    if (!parsed.positional.isEmpty())
        return UsageError(command, QStringLiteral("unexpected argument %1 (see --help)").arg(parsed.positional.first()));

    const Language lang = parsed.language;
    const BackupStore store(AppPaths::ofRunningProgram().backupFolder);
    const QList<BackupEntry> entries = store.list();
    // The folder line comes first, so it is printed even when the list is empty.
    PrintOut(Tr(Texts::backupsFolder, lang).arg(QDir::toNativeSeparators(store.folder())) + QLatin1Char('\n'));
    if (entries.isEmpty()) {
        PrintOut(Tr(Texts::backupsNone, lang) + QLatin1Char('\n'));
        return ExitCode::Ok;
    }
    QList<QStringList> rows;
    QStringList header;
    for (const BiText &title : Texts::backupsHeader)
        header << Tr(title, lang);
    // The header goes in as an ordinary row, so FormatColumns pads it together with the data.
    rows << header;
    for (const BackupEntry &entry : entries) {
        RadioData image;
        QString error;
        const bool readable = LoadDataFile(entry.path, image, &error);
        // ShowImage also runs on an image that failed to load, but the row only uses its count and
        // band when the load succeeded.
        const ShownImage shown = ShowImage(image, lang);
        // The time uses a fixed numeric format in both languages, while the backup kind is
        // translated.
        rows << QStringList{entry.time.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
                            Tr(BackupKindWord(entry.kind), lang),
                            readable ? QString::number(ShownChannelCount(shown)) : QStringLiteral("?"),
                            readable ? ShownBand(shown) : QStringLiteral("?"),
                            QDir::toNativeSeparators(entry.path)};
    }
    PrintOut(FormatColumns(rows));
    return ExitCode::Ok;
}
