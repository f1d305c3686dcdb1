/*
 * Judges a write against the radio's own band and puts the outcome into words.
 * CheckBandBeforeWrite copies the radio's band row into a scratch image so the image's codec
 * decodes it, treats limits whose low is not below high as no band, then tests each stored
 * channel's receive and transmit frequency against that band. DescribeBandRefusal turns a failing
 * check into lines, and BandNoteText shows the raw band bytes when no band decoded.
 */
#include "transfer/BandGuard.h"

#include "foundation/Texts.h"
#include "data/ChannelBinding.h"
#include "data/Codecs.h"
#include "data/MemoryMap.h"

BandCheck CheckBandBeforeWrite(const RadioData &image, const std::array<uint8_t, 16> &radioBandRow,
                               bool channelsSent)
{
    BandCheck check;
    // The radio's row in an image of its own, so the image's codec reads it.
    RadioData radio;
    for (int column = 0; column < RadioData::ColumnCount; ++column)
        radio.set(MemoryMap::BandLimitsRow, column, radioBandRow[size_t(column)]);
    // The three bytes are kept as sent, so BandNoteText can show them even when they decode to no
    // band.
    for (int i = 0; i < 3; ++i)
        check.bandBytes[size_t(i)] = radio.at(MemoryMap::BandLowTensAddr + i);
    check.radioBand = ReadBandLimits(radio);
    // Limits that hold no frequency (an erased or zeroed radio) are no band either.
    if (check.radioBand && check.radioBand->lowMHz >= check.radioBand->highMHz)
        check.radioBand.reset();
    // With no band, or a short write that sends no channel, `outside` stays empty and passes()
    // holds; the caller tells these apart by radioBand.
    if (!check.radioBand || !channelsSent)
        return check;

    // Receive and transmit get the same limits, since the radio has one band for both.
    Bands bands;
    for (const FreqKind kind : {Receive, Transmit}) {
        bands.BandLow[kind] = float(check.radioBand->lowMHz);
        bands.BandHigh[kind] = float(check.radioBand->highMHz);
    }
    for (const int channel : StoredChannels(image)) {
        const int row = MemoryMap::channelRow(channel);
        OutsideChannel found;
        found.channel = channel;
        // A frequency that does not decode is not judged; only one outside the band is recorded.
        const std::optional<qint64> rx = DecodeFreqUnits(image, row, Receive);
        if (rx && !FreqUnitsInBand(*rx, Receive, bands))
            found.rxUnits = rx;
        const std::optional<qint64> tx = DecodeFreqUnits(image, row, Transmit);
        if (tx && !FreqUnitsInBand(*tx, Transmit, bands))
            found.txUnits = tx;
        if (found.rxUnits || found.txUnits)
            check.outside.append(found);
    }
    return check;
}

QString BandRangeText(const BandRange &band)
{
    return QStringLiteral("%1-%2 MHz").arg(band.lowMHz).arg(band.highMHz);
}

QStringList DescribeBandRefusal(const BandCheck &check, Language language, int shown)
{
    QStringList lines;
    if (!check.radioBand)
        return lines;
    lines << Tr(Texts::bandOutside, language).arg(BandRangeText(*check.radioBand));
    for (qsizetype i = 0; i < check.outside.size() && i < shown; ++i) {
        const OutsideChannel &channel = check.outside.at(i);
        QStringList fields;
        if (channel.rxUnits)
            fields << Tr(Texts::gridHeader[ChannelColumn::RxFreq], language) + QLatin1Char(' ')
                          + FreqUnitsText(*channel.rxUnits);
        if (channel.txUnits)
            fields << Tr(Texts::gridHeader[ChannelColumn::TxFreq], language) + QLatin1Char(' ')
                          + FreqUnitsText(*channel.txUnits);
        lines << Tr(Texts::bandOutsideChannel, language)
                     .arg(channel.channel)
                     .arg(fields.join(Tr(Texts::listSeparator, language)));
    }
    // With 13 channels outside and `shown` 10: ten channel lines, then one line counting 3 more.
    if (check.outside.size() > shown)
        lines << Tr(Texts::verifyMore, language).arg(check.outside.size() - shown);
    return lines;
}

QString BandNoteText(const BandCheck &check, Language language)
{
    QStringList bytes;
    // Each byte as two upper-case hex digits: 0x0a becomes "0A".
    for (const uint8_t b : check.bandBytes)
        bytes << QStringLiteral("%1").arg(b, 2, 16, QLatin1Char('0')).toUpper();
    return Tr(Texts::bandUnreadable, language).arg(bytes.join(QLatin1Char(' ')));
}
