#pragma once

#include "data/Bands.h"
#include "foundation/Language.h"
#include "foundation/Texts.h"

#include <QList>
#include <QString>

// The public channel plans Edit > Insert Channel Plan... offers: the channels
// anyone may use under a licence-free (or simply licensed) regime, written
// from the published plans. Frequencies are in 10 Hz steps, the unit of the
// radio's frequency fields (446.00625 MHz = 44600625).

struct PlanChannel
{
    QString label;          // the plan's own name of the channel: "1", "R15"...
    int rx = 0;             // receive frequency, 10 Hz steps
    int tx = 0;             // transmit frequency, 10 Hz steps; 0 = receive only
    bool wide = false;      // a 25 kHz (wide) or 12.5 kHz (narrow) channel
    bool lowPower = false;  // the plan's power limit is well under the radio's high power
    bool repeaterPair = false;   // listens on a repeater's output, talks to its input
};

struct ChannelPlan
{
    QString name;                  // "PMR446"
    BiText rules;                  // one line: where it applies and what to mind
    QList<PlanChannel> channels;   // the plan's channels in order, then its repeater pairs

    int channelCount() const;      // without the repeater pairs
    int repeaterCount() const;
    // Lowest and highest frequency any channel uses (repeater pairs included), 10 Hz steps.
    int lowest() const;
    int highest() const;
};

// PMR446, FRS/GMRS, LPD433, AU/NZ UHF CB, MURS, in that order.
const QList<ChannelPlan> &PublicChannelPlans();

// A frequency of 10 Hz steps as the grid writes it: "446.00625".
QString PlanFrequencyText(int steps);

// Whether every channel of `plan` lies inside band element 0 of `bands` (the
// band the grid judges against). Empty when it does; otherwise why not, in
// `language` ("needs 446.00625-446.19375 MHz; the radio is set to 136-174 MHz").
QString PlanBandMismatch(const ChannelPlan &plan, const Bands &bands, Language language);
