#pragma once

#include "foundation/Language.h"
#include <QString>
#include <QStringList>
#include <cstdint>

// Layout of the tone table: entry 0 the none word, then 50 CTCSS tones,
// 105 DCS codes normal ("D023N"), the same 105 inverted ("D023I").
namespace ToneTableIndex {
constexpr int None = 0;
constexpr int FirstQt = 1;
constexpr int QtCount = 50;
constexpr int FirstDqtN = 51;
constexpr int FirstDqtI = 156;
constexpr int DqtCount = 105;
constexpr int Size = 261;
} // namespace ToneTableIndex

// The 261 tone texts the tone picker offers; entry 0 is NoToneText of `language`.
QStringList BuildToneTable(Language language);

// The text the tone picker stores in its cell: empty -> NoToneText, a DCS code
// ("D...") unchanged, any other text a CTCSS tone in Hz clamped to 50.0..259.9
// with one decimal (halves up). A text that is no number gives NoToneText.
QString AdjustQtDqt(const QString &text, Language language);
