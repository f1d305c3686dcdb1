#include "TestData.h"

#include <QRandomGenerator>

void fillRandom(RadioData &data, quint32 seed)
{
    QRandomGenerator rng(seed);
    for (int a = 0; a < RadioData::Size; ++a)
        data.set(a, uint8_t(rng.bounded(256)));
}

Bands vhfBands()
{
    Bands bands;
    bands.BandLow = {136.0f, 136.0f, 87.5f};
    bands.BandHigh = {174.0f, 174.0f, 108.0f};
    return bands;
}

RadioData RadioAfterWrite(const RadioData &image, const RadioData &radioBefore, int rowLimit)
{
    RadioData expected = radioBefore;
    for (int row = 0; row <= rowLimit && row < RadioData::RowCount; ++row) {
        if (!ClonePlan::WriteSendsRow(row))
            continue;
        for (int column = 0; column < RadioData::ColumnCount; ++column)
            expected.set(row, column, image.at(row, column));
    }
    if (rowLimit >= 8) {  // row 8 went out patched
        expected.set(0x080, uint8_t((image.at(0x080) & 0x7F) | (radioBefore.at(0x080) & 0x80)));
        expected.set(0x085, radioBefore.at(0x085));
        expected.set(0x086, radioBefore.at(0x086));
    }
    return expected;
}

QString FirstDifference(const RadioData &actual, const RadioData &expected)
{
    const auto hex = [](int value, int digits) {
        return QStringLiteral("0x") + QString::number(value, 16).toUpper().rightJustified(digits, QLatin1Char('0'));
    };
    for (int a = 0; a < RadioData::Size; ++a) {
        if (actual.at(a) != expected.at(a))
            return QStringLiteral("%1: %2, expected %3").arg(hex(a, 3), hex(actual.at(a), 2), hex(expected.at(a), 2));
    }
    return {};
}

RadioFaults FaultsWith(const std::function<void(RadioFaults &)> &set)
{
    RadioFaults faults;
    set(faults);
    return faults;
}
