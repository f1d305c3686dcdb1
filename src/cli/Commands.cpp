/*
 * Holds the fmcps-cli commands as one table of name, one-line summary and run function, in the
 * order that `fmcps-cli --help` lists them.
 */
#include "cli/Commands.h"

#include "cli/ChannelCommands.h"
#include "cli/ImageCommands.h"
#include "cli/ReadWriteCommands.h"

const std::vector<CliCommand> &CliCommands()
{
    // A function-local static is built once, on the first call, and lives until the program ends.
    // Every caller therefore gets a reference to the same vector, and that reference stays valid.
    static const std::vector<CliCommand> commands{
        {"show", "print the band, the function settings and the channels of a data file", RunShow},
        {"export", "write the channel table of a data file as CSV", RunExport},
        {"import", "replace the channel table of a data file from a CSV file", RunImport},
        {"print", "write the printed channel list of a data file as a PDF", RunPrint},
        {"read", "read the radio's memory into a data file over a serial port", RunRead},
        {"write", "write a data file into the radio over a serial port", RunWrite},
        {"verify", "compare the radio's memory with a data file, without writing", RunVerify},
        {"diff", "print the differences between two data files in words", RunDiff},
        {"backups", "list the automatic backups of reads and writes", RunBackups},
    };
    return commands;
}
