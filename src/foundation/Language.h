#pragma once

#include <QString>
#include <cstdint>

// The interface language. Every text that exists in two languages is chosen
// at the moment it is shown.
enum class Language : uint8_t { English, Chinese };

// The language a stored Lang value stands for: 1 is Chinese, every other
// value English.
constexpr Language LanguageFromLangValue(int value)
{
    return value == 1 ? Language::Chinese : Language::English;
}

// The Lang value the settings file stores for a language: 1 Chinese, 0 English.
constexpr int LangValue(Language language)
{
    return language == Language::Chinese ? 1 : 0;
}

// The Chinese text in Chinese, the English one otherwise.
inline QString PickText(Language language, const char *chinese, const char *english)
{
    return language == Language::Chinese ? QString::fromUtf8(chinese) : QString::fromUtf8(english);
}

// The word that stands for "no tone": "无" in Chinese, "None" in English.
inline QString NoToneText(Language language) { return PickText(language, "无", "None"); }
