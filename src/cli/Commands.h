#pragma once

#include <QStringList>
#include <vector>

// Exit codes of every fmcps-cli command.
namespace ExitCode {
constexpr int Ok = 0;
constexpr int Failure = 1;    // the work could not be done (unreadable file, port, ...)
constexpr int BadInput = 2;   // bad usage or malformed input; a one-line reason is printed
} // namespace ExitCode

// One command of fmcps-cli: `fmcps-cli <name> <args...>`. `run` gets the words
// after the name, handles its own --help and returns an ExitCode.
struct CliCommand
{
    const char *name;
    const char *summary;   // one line for the command list
    int (*run)(const QStringList &args);
};

// Every command, in the order `fmcps-cli --help` lists them.
const std::vector<CliCommand> &CliCommands();
