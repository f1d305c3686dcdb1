#include "cli/Commands.h"

#include "cli/ChannelCommands.h"

const std::vector<CliCommand> &CliCommands()
{
    static const std::vector<CliCommand> commands{
        {"show", "print the band, the function settings and the channels of a data file", RunShow},
        {"export", "write the channel table of a data file as CSV", RunExport},
        {"import", "replace the channel table of a data file from a CSV file", RunImport},
    };
    return commands;
}
