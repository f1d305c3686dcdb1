#pragma once

#include <QString>
#include <cstdint>

// LangMode: 1 = Chinese; every other value = English.
inline bool IsChinese(uint8_t langMode) { return langMode == 1; }

// The Chinese text when LangMode is 1, the English one otherwise.
inline QString PickText(uint8_t langMode, const char *chinese, const char *english)
{
    return IsChinese(langMode) ? QString::fromUtf8(chinese) : QString::fromUtf8(english);
}

// The word that stands for "no tone": "无" in Chinese, "None" in English.
inline QString NoToneText(uint8_t langMode) { return PickText(langMode, "无", "None"); }
