#pragma once

#include "app/Controller.h"
#include "channels/ui/TransmitOffsetDialog.h"

// The repeater and tone helpers of the Edit menu, on the selected channels:
// Set Transmit Offset... (simplex, + or − an offset), Same Tone Both Ways
// (Encode takes Decode) and Clear Tones. Each is one step of the history, and
// the status bar says how many channels changed.
class RepeaterController : public Controller
{
    Q_OBJECT

public:
    RepeaterController(Editor &editor, AppSettings &settings, QWidget *window);

    QAction *transmitOffsetAction = nullptr;
    QAction *sameToneAction = nullptr;
    QAction *clearTonesAction = nullptr;

private:
    void setTransmitOffset();
    void sameToneBothWays();
    void clearTones();
    void reportChanged(const HelperResult &result);

    // The offset last chosen; at first the usual one of the band (0.6 MHz
    // below 300 MHz, 5 MHz above).
    std::optional<TransmitOffsetDialog::Choice> m_lastOffset;
};
