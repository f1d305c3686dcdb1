// The channel CSV reader on arbitrary bytes.
//
// Properties: it either returns channels or one fault with its line; the
// channels are 1..99, each at most once, on the lines of the file after the
// header, in file order.
#include "FuzzSupport.h"
#include "channels/ChannelCsv.h"
#include "channels/CsvRecords.h"

#include <set>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    std::vector<CsvChannel> channels;
    CsvError error;
    // A line break in a quoted cell may stretch a record over lines, but never
    // past the end of the file.
    const int lines = int(input.count('\n')) + 1;
    if (!ParseChannelCsv(SplitCsvRecords(input), Language::English, &channels, &error)) {
        FUZZ_CHECK(error.line >= 1 && error.line <= lines);
        FUZZ_CHECK(!error.reason.isEmpty());
        return 0;
    }
    std::set<int> seen;
    int lastLine = 1;
    for (const CsvChannel &channel : channels) {
        FUZZ_CHECK(channel.channel >= 1 && channel.channel <= 99);
        FUZZ_CHECK(seen.insert(channel.channel).second);
        FUZZ_CHECK(channel.line > lastLine && channel.line <= lines);
        lastLine = channel.line;
    }
    return 0;
}
