#include "app/Editor.h"

#include "app/EditHistory.h"
#include "channels/ui/ChannelPage.h"
#include "data/ChannelBinding.h"
#include "data/Codecs.h"
#include "settings/FunctionSettings.h"
#include "settings/ui/SettingsPage.h"

Editor::Editor(QObject *owner)
    : m_channelPage(new ChannelPage(m_image, m_bands)), m_settingsPage(new SettingsPage(m_image, m_bands)),
      m_history(new EditHistory([this] { return capture(); }, [this](const EditorState &state) { restore(state); },
                                owner))
{
    // A picked band first stores the rows as shown, under the old limits, then
    // shows the memory under the new ones: channels outside it leave the grid
    // (the memory keeps them) and those inside it appear.
    QObject::connect(m_settingsPage, &SettingsPage::bandChoiceStarting, m_channelPage,
                     &ChannelPage::StoreAllChannels);
    QObject::connect(m_settingsPage, &SettingsPage::bandChosen, m_channelPage, &ChannelPage::ShowAllChannels);
    // Whatever changed the document (a band, a load, an undo, the memory map),
    // the page says which channels the band keeps out.
    QObject::connect(m_history, &EditHistory::changed, m_settingsPage, [this] { showOutsideBand(); });
    QObject::connect(m_channelPage, &ChannelPage::edited, m_history, &EditHistory::record);
    QObject::connect(m_settingsPage, &SettingsPage::edited, m_history, &EditHistory::record);
}

void Editor::setLanguage(Language language)
{
    m_language = language;
    m_channelPage->setLanguage(language);
    m_settingsPage->setLanguage(language);
    m_history->setLanguage(language);
}

void Editor::CommitEdits()
{
    m_channelPage->CommitCellEdit();
    m_history->reform([this] {
        m_settingsPage->StoreSet();
        m_channelPage->StoreAllChannels();
    });
}

void Editor::RefreshData()
{
    m_settingsPage->LoadSet();
    m_channelPage->ShowAllChannels();
}

void Editor::showImage(const RadioData &image)
{
    m_image = image;
    DecodeBandLimits(m_image, m_bands);
    RefreshData();
}

int Editor::channelCount() const
{
    const QStringList cells = m_channelPage->cellTexts();
    int count = 0;
    for (int i = 0; i < cells.size(); i += ChannelColumn::Last)
        count += cells.at(i).isEmpty() ? 0 : 1;
    return count;
}

RadioData Editor::committedImage() const
{
    RadioData image = m_image;
    ::StoreSet(m_settingsPage->values(), image, m_bands);
    ::StoreAllChannels(m_channelPage->cellTable(), image, m_language);
    return image;
}

void Editor::showOutsideBand()
{
    const OutsideBand outside = ChannelsOutsideBand(m_image, m_bands);
    // A transmit frequency typed since the last store replaces the one outside.
    int transmitCut = 0;
    for (const int channel : outside.transmitOutside)
        transmitCut += m_channelPage->cellTable().cellText(channel, ChannelColumn::TxFreq).isEmpty() ? 1 : 0;
    m_settingsPage->showOutsideBand(int(outside.hidden.size()), transmitCut);
}

EditorState Editor::capture() const
{
    EditorState state;
    state.image = m_image;
    state.bands = m_bands;
    state.cells = m_channelPage->cellTexts();
    state.values = m_settingsPage->values();
    state.language = m_language;
    return state;
}

void Editor::restore(const EditorState &state)
{
    m_image = state.image;
    m_bands = state.bands;
    m_settingsPage->setValues(state.values);
    m_channelPage->setCellTexts(state.cells);
}
