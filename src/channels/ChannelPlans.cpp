#include "channels/ChannelPlans.h"

#include <algorithm>

namespace {

// Frequencies in 10 Hz steps.
constexpr int kHz = 100;
constexpr int MHz = 100000;

PlanChannel simplex(const QString &label, int freq, bool wide, bool lowPower)
{
    return {label, freq, freq, wide, lowPower, false};
}

// `count` channels numbered from `first`, `spacing` apart from `start`.
void addSeries(QList<PlanChannel> &channels, int first, int count, int start, int spacing, bool wide, bool lowPower)
{
    for (int i = 0; i < count; ++i)
        channels << simplex(QString::number(first + i), start + i * spacing, wide, lowPower);
}

// Repeater pairs on the channels numbered first..first + count - 1: receive
// on the channel (the repeater's output), transmit `offset` above it.
void addRepeaterPairs(QList<PlanChannel> &channels, int first, int count, int offset)
{
    QList<PlanChannel> pairs;
    for (const PlanChannel &c : std::as_const(channels)) {
        const int number = c.label.toInt();
        if (c.repeaterPair || number < first || number >= first + count)
            continue;
        PlanChannel pair = c;
        pair.label = QStringLiteral("R") + c.label;
        pair.tx = c.rx + offset;
        pair.repeaterPair = true;
        pairs << pair;
    }
    channels << pairs;
}

// The channels numbered in `numbers` receive only.
void receiveOnly(QList<PlanChannel> &channels, std::initializer_list<std::pair<int, int>> numbers)
{
    for (PlanChannel &c : channels) {
        const int number = c.label.toInt();
        for (const auto &[from, to] : numbers) {
            if (!c.repeaterPair && number >= from && number <= to)
                c.tx = 0;
        }
    }
}

// Europe, ECC Decision (15)05: 446.0-446.2 MHz, 16 channels of 12.5 kHz
// centred 6.25 kHz above the 12.5 kHz grid, 0.5 W ERP.
ChannelPlan pmr446()
{
    ChannelPlan plan{QStringLiteral("PMR446"),
                     {"欧洲免执照（ECC (15)05）：16 个窄带信道，发射功率不超过 0.5 W ERP。",
                      "Europe, licence-free (ECC Decision (15)05): 16 narrow channels, at most 0.5 W ERP."},
                     {}};
    addSeries(plan.channels, 1, 16, 446 * MHz + 625, 1250, false, true);   // 6.25 kHz up, 12.5 kHz apart
    return plan;
}

// USA, FCC Part 95 subparts B (FRS) and E (GMRS): 22 shared channels. The 467
// MHz interstitial channels 8-14 are 12.5 kHz wide with 0.5 W (FRS); the others
// 20 kHz. GMRS repeaters listen 5 MHz above their output on channels 15-22.
ChannelPlan frsGmrs()
{
    ChannelPlan plan{QStringLiteral("FRS/GMRS"),
                     {"美国（FCC Part 95）：22 个信道；8-14 为窄带、0.5 W；15-22 超过 2 W 及中继需 GMRS 执照（中继 +5 MHz）。",
                      "USA (FCC Part 95): 22 channels; 8-14 narrow at 0.5 W; 15-22 above 2 W and the repeaters (+5 MHz) "
                      "need a GMRS licence."},
                     {}};
    addSeries(plan.channels, 1, 7, 462 * MHz + 56250, 25 * kHz, true, false);
    addSeries(plan.channels, 8, 7, 467 * MHz + 56250, 25 * kHz, false, true);
    addSeries(plan.channels, 15, 8, 462 * MHz + 55000, 25 * kHz, true, false);
    addRepeaterPairs(plan.channels, 15, 8, 5 * MHz);
    return plan;
}

// Europe, ERC Recommendation 70-03 (annex 1): 433.050-434.790 MHz, 69
// channels 25 kHz apart from 433.075 MHz, 10 mW ERP.
ChannelPlan lpd433()
{
    ChannelPlan plan{QStringLiteral("LPD433"),
                     {"欧洲（ERC 70-03）：69 个信道，间隔 25 kHz，发射功率不超过 10 mW。",
                      "Europe (ERC Recommendation 70-03): 69 channels 25 kHz apart, at most 10 mW."},
                     {}};
    addSeries(plan.channels, 1, 69, 433 * MHz + 7500, 25 * kHz, true, true);
    return plan;
}

// Australia (ACMA CB class licence) and New Zealand: 80 channels of 12.5 kHz,
// 1-40 from 476.425 MHz and 41-80 from 476.4375 MHz, 25 kHz apart. Repeaters
// transmit on 1-8 and 41-48 and listen 750 kHz above, on 31-38 and 71-78,
// which carry no simplex talk. 22 and 23 carry data only; 61-63 are reserved.
ChannelPlan uhfCb()
{
    ChannelPlan plan{QStringLiteral("AU/NZ UHF CB"),
                     {"澳大利亚/新西兰 UHF CB：80 个窄带信道；5、35 为紧急信道；22、23、31-38、61-63、71-78 只收不发；中继 +750 kHz。",
                      "Australia/New Zealand UHF CB: 80 narrow channels; 5 and 35 for emergencies; 22, 23, 31-38, "
                      "61-63 and 71-78 receive only; repeaters +750 kHz."},
                     {}};
    addSeries(plan.channels, 1, 40, 476 * MHz + 42500, 25 * kHz, false, false);
    addSeries(plan.channels, 41, 40, 476 * MHz + 43750, 25 * kHz, false, false);
    receiveOnly(plan.channels, {{22, 23}, {31, 38}, {61, 63}, {71, 78}});
    addRepeaterPairs(plan.channels, 1, 8, 750 * kHz);
    addRepeaterPairs(plan.channels, 41, 8, 750 * kHz);
    return plan;
}

// USA, FCC Part 95 subpart J: 5 channels; 1-3 are 11.25 kHz wide, 4 and 5
// 20 kHz; 2 W.
ChannelPlan murs()
{
    ChannelPlan plan{QStringLiteral("MURS"),
                     {"美国（FCC Part 95 J）：5 个信道；1-3 为窄带，4、5 为宽带；发射功率不超过 2 W。",
                      "USA (FCC Part 95 J): 5 channels; 1-3 narrow, 4 and 5 wide; at most 2 W."},
                     {}};
    plan.channels << simplex(QStringLiteral("1"), 151 * MHz + 82000, false, false)
                  << simplex(QStringLiteral("2"), 151 * MHz + 88000, false, false)
                  << simplex(QStringLiteral("3"), 151 * MHz + 94000, false, false)
                  << simplex(QStringLiteral("4"), 154 * MHz + 57000, true, false)
                  << simplex(QStringLiteral("5"), 154 * MHz + 60000, true, false);
    return plan;
}

} // namespace

int ChannelPlan::channelCount() const
{
    return int(std::count_if(channels.begin(), channels.end(), [](const PlanChannel &c) { return !c.repeaterPair; }));
}

int ChannelPlan::repeaterCount() const
{
    return int(channels.size()) - channelCount();
}

int ChannelPlan::lowest() const
{
    int low = 0;
    for (const PlanChannel &c : channels) {
        for (const int f : {c.rx, c.tx}) {
            if (f > 0 && (low == 0 || f < low))
                low = f;
        }
    }
    return low;
}

int ChannelPlan::highest() const
{
    int high = 0;
    for (const PlanChannel &c : channels)
        high = std::max({high, c.rx, c.tx});
    return high;
}

const QList<ChannelPlan> &PublicChannelPlans()
{
    static const QList<ChannelPlan> plans{pmr446(), frsGmrs(), lpd433(), uhfCb(), murs()};
    return plans;
}

QString PlanFrequencyText(int steps)
{
    return QStringLiteral("%1.%2").arg(steps / MHz).arg(steps % MHz, 5, 10, QLatin1Char('0'));
}

QString PlanBandMismatch(const ChannelPlan &plan, const Bands &bands, Language language)
{
    // The grid keeps a frequency on either band limit as it is.
    const double low = bands.BandLow[0];
    const double high = bands.BandHigh[0];
    if (plan.lowest() >= low * MHz - 0.5 && plan.highest() <= high * MHz + 0.5)
        return {};
    return PickText(language, "需要 %1-%2 MHz；对讲机的频段为 %3-%4 MHz",
                    "needs %1-%2 MHz; the radio is set to %3-%4 MHz")
        .arg(PlanFrequencyText(plan.lowest()), PlanFrequencyText(plan.highest()), QString::number(low),
             QString::number(high));
}
