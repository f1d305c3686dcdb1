/*
 * Ties the three repeater and tone helpers to their actions, runs each on the channel page's
 * selection and reports how many channels changed. Set Transmit Offset counts the selected rows
 * that hold a receive frequency, proposes the last offset chosen or one picked by band, and keeps
 * the dialog's choice for the next call.
 */
#include "app/RepeaterController.h"

#include "app/Editor.h"
#include "channels/ui/ChannelPage.h"
#include "data/ChannelBinding.h"
#include "widgets/GridControl.h"

namespace {
// In the 10 Hz units the page takes: 60000 × 10 Hz = 0.6 MHz and 500000 × 10 Hz = 5 MHz.
constexpr qint64 VhfOffset = 60000;    // 0.6 MHz in 10 Hz steps
constexpr qint64 UhfOffset = 500000;   // 5 MHz
} // namespace

RepeaterController::RepeaterController(Editor &editor, AppSettings &settings, QWidget *window)
    : Controller(editor, settings, window)
{
    transmitOffsetAction =
        addAction("transmitOffsetAction", Texts::editTransmitOffset, {}, &RepeaterController::setTransmitOffset);
    sameToneAction = addAction("sameToneAction", Texts::editSameTone, {}, &RepeaterController::sameToneBothWays);
    clearTonesAction = addAction("clearTonesAction", Texts::editClearTones, {}, &RepeaterController::clearTones);
    addChannelActions({transmitOffsetAction, sameToneAction, clearTonesAction});
}

void RepeaterController::setTransmitOffset()
{
    ChannelPage *page = m_editor.channelPage();
    // Commits the cell being edited first, so that the counted rows and the change both see its
    // value.
    page->CommitCellEdit();
    int channels = 0;
    // Only rows with a non-empty receive frequency count; empty rows in the selection add nothing.
    for (const int row : page->selectedRows())
        channels += page->channelGrid()->TextMatrix(row, ChannelColumn::RxFreq).isEmpty() ? 0 : 1;
    if (channels == 0) {
        report(Texts::statusNoChannelSelected);
        return;
    }
    TransmitOffsetDialog::Choice initial;
    // The first band's lower limit decides: 144.0 is below 300, so VhfOffset is proposed; 400.0
    // gives UhfOffset.
    initial.offsetUnits = m_editor.bands().BandLow[0] < 300.0f ? VhfOffset : UhfOffset;
    TransmitOffsetDialog dialog(m_lastOffset.value_or(initial), channels, language(), m_window);
    dialog.exec();
    const std::optional<TransmitOffsetDialog::Choice> choice = dialog.choice();
    // A cancelled dialog changes nothing and keeps the previous offset.
    if (!choice)
        return;
    m_lastOffset = choice;
    reportChanged(page->setTransmitOffset(choice->shift, choice->offsetUnits));
}

void RepeaterController::sameToneBothWays()
{
    reportChanged(m_editor.channelPage()->sameToneBothWays());
}

void RepeaterController::clearTones()
{
    reportChanged(m_editor.channelPage()->clearTones());
}

void RepeaterController::reportChanged(const HelperResult &result)
{
    const Language lang = language();
    // With some channels held at an edge, the message gives both counts, changed first; for
    // example 5 and 2.
    if (result.clamped > 0)
        report(Tr(Texts::statusHeldAtEdge, lang).arg(result.changed).arg(result.clamped));
    else
        report(Texts::statusChannelsChanged, QString::number(result.changed));
}
