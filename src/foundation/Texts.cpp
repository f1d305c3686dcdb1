#include "foundation/Texts.h"


QString Tr(const BiText &t, Language language)
{
    return PickText(language, t.zh, t.en);
}

namespace {
QStringList numbers(int from, int to, int factor = 1)
{
    QStringList items;
    for (int i = from; i <= to; ++i)
        items << QString::number(i * factor);
    return items;
}
} // namespace

QStringList SettingListItems(int list, Language language)
{
    const bool zh = (language == Language::Chinese);
    switch (list) {
    case 1: // voice prompts
        return zh ? QStringList{"关", "英文", "中文"} : QStringList{"Off", "English", "Chinese"};
    case 2: // volume level: item i shows i + 1
        return numbers(1, 8);
    case 3: // breathing-lamp interval in seconds (48, not 32)
        return {"8", "16", "24", "48"};
    case 4: // backlight
        return zh ? QStringList{"关", "自动", "常开"} : QStringList{"Off", "Auto", "On"};
    case 6: // scan mode
        return zh ? QStringList{"时间", "载波", "搜索"} : QStringList{"TO", "CO", "SE"};
    case 7: // squelch level
        return numbers(0, 9);
    case 8: { // transmit time-out: off, then 30 s steps
        QStringList items{zh ? "关" : "Off"};
        return items + numbers(1, 9, 30);
    }
    case 9: // VOX delay in seconds
        return {"0.3", "0.5", "1.0", "1.3", "1.6", "2.0", "2.5", "3.0"};
    case 10: { // VOX gain: off, then levels 1..9
        QStringList items{zh ? "关" : "Off"};
        return items + numbers(1, 9);
    }
    default:
        return {};
    }
}

QStringList BandListItems()
{
    return {"136-174MHz", "400-480MHz", "420-480MHz"};
}
