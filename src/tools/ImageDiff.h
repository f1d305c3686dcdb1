#pragma once

#include "foundation/Language.h"
#include "foundation/Texts.h"
#include "data/RadioData.h"

#include <QList>
#include <QString>
#include <QStringList>

// One difference between two memory images, in the words the window uses.
struct ImageDifference
{
    QString subject;   // "channel 12 Tx Freq", "Squelch Level", "Band", "address 0x085"
    QString first;     // the value in the first image, as shown: "446.01250", "on", "(empty)", "5A"
    QString second;    // the value in the second image

    bool operator==(const ImageDifference &other) const
    {
        return subject == other.subject && first == other.first && second == other.second;
    }
};

// The differences between two images as the program shows them, each image
// with its own band: the band as the band list shows it; each function
// setting as the settings page shows it, in the page's order; each channel
// field as the grid shows it (a channel only one image has is one line with
// its cells); then every byte whose differing bits none of these explains,
// by address. A field is named only when its own bits differ, so two images
// that differ only in the band get the band line alone. Empty for equal images.
QList<ImageDifference> CompareImages(const RadioData &first, const RadioData &second, Language language);

// "<subject>: <sides>", where `sides` puts the two values in words:
// Texts::sidesVerify gives "channel 12 Tx Freq: wrote 446.01250, radio has 446.00000".
QString DescribeDifference(const ImageDifference &difference, const BiText &sides, Language language);
QStringList DescribeDifferences(const QList<ImageDifference> &differences, const BiText &sides, Language language);
