// The data-file loader and what the window does with a loaded image: any bytes
// as a file, then as an image taken through the load (band limits, settings
// page, channel grid) and the save (settings page and grid stored back).
//
// Properties: a file of any length but 4096 bytes is refused and leaves the
// image alone; a saved image loads back byte for byte; a save right after a
// load changes only the bytes the window owns (band limits and BandDefaultFreq,
// the function bytes, bytes 0-13 of every channel the grid shows); a second
// load and save changes nothing; the grid's language makes no difference to
// the bytes stored.
#include "FuzzSupport.h"
#include "data/CellTable.h"
#include "data/ChannelBinding.h"
#include "data/Codecs.h"
#include "data/DataFile.h"
#include "data/MemoryMap.h"
#include "settings/FunctionSettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

namespace {

// The image after a load and a save in the window, in `language`.
RadioData loadAndSave(const RadioData &file, Language language, TextTable *shown = nullptr)
{
    RadioData image = file;
    Bands bands;
    DecodeBandLimits(image, bands);
    const FunctionValues values = LoadSet(image, bands);
    TextTable table;
    ShowAllChannels(table, image, bands, language);
    StoreSet(values, image, bands);
    StoreAllChannels(table, image, language);
    if (shown)
        *shown = table;
    return image;
}

bool ownedByTheWindow(int address, const TextTable &shown)
{
    using namespace MemoryMap;
    if (address < 16 || (address >= BandLowTensAddr && address <= BandUnitsAddr))
        return true;
    if ((address >= FuncVoiceAddr && address <= FuncVolumeAddr) || address == FuncScanAddr || address == FuncTotAddr
        || address == FuncIntervalAddr)
        return true;
    const int row = address / 16;
    const int channel = row - ChannelRowOffset;
    return channel >= FirstChannel && channel <= LastChannel && address % 16 < 14
           && !shown.cellText(channel, ChannelColumn::RxFreq).isEmpty();
}

QString scratchFile()
{
    return QDir::temp().filePath(QStringLiteral("fmcps-fuzz-%1.dat").arg(QCoreApplication::applicationPid()));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString path = scratchFile();
    RadioData image;
    QString error;
    if (input.size() != RadioData::Size) {
        QFile file(path);
        FUZZ_CHECK(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        FUZZ_CHECK(file.write(input) == input.size());
        file.close();
        image.fill(0, RadioData::Size, 0x5A);
        const RadioData untouched = image;
        FUZZ_CHECK(!LoadDataFile(path, image, &error));
        FUZZ_CHECK(!error.isEmpty());
        FUZZ_CHECK(image == untouched);
        // The rest as an image: the input, cut or filled with erased bytes.
        image.assign(input.left(RadioData::Size) + QByteArray(qMax(0, RadioData::Size - int(input.size())), char(0xFF)));
    } else {
        image.assign(input);
    }

    FUZZ_CHECK(SaveDataFile(path, image, &error));
    RadioData loaded;
    FUZZ_CHECK(LoadDataFile(path, loaded, &error));
    FUZZ_CHECK(loaded == image);
    QFile::remove(path);

    // The load repairs unreadable band limits first; that is no part of the save.
    RadioData repaired = image;
    Bands bands;
    DecodeBandLimits(repaired, bands);
    TextTable shown;
    const RadioData saved = loadAndSave(image, Language::English, &shown);
    for (int a = 0; a < RadioData::Size; ++a)
        FUZZ_CHECK(saved.at(a) == repaired.at(a) || ownedByTheWindow(a, shown));
    FUZZ_CHECK(loadAndSave(saved, Language::English) == saved);
    FUZZ_CHECK(loadAndSave(image, Language::Chinese) == saved);
    return 0;
}
