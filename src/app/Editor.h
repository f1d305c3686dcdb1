#pragma once

#include "app/EditorState.h"
#include "data/Bands.h"
#include "data/RadioData.h"
#include "foundation/Language.h"

class ChannelPage;
class EditHistory;
class QObject;
class SettingsPage;

// The document being edited: the memory image, the band limits that judge its
// frequencies, the two pages that show and edit them (the channel grid, whose
// cell texts are the working copy of the channels, and the function settings
// page), and the history that every change goes through. CommitEdits and
// RefreshData are the two points where the pages and the image meet.
//
// The pages are made here without a parent; the window places them on its tabs,
// which then own them.
class Editor
{
public:
    // The history is a child of `owner`.
    explicit Editor(QObject *owner);
    Editor(const Editor &) = delete;
    Editor &operator=(const Editor &) = delete;

    RadioData &image() { return m_image; }
    const RadioData &image() const { return m_image; }
    Bands &bands() { return m_bands; }
    ChannelPage *channelPage() const { return m_channelPage; }
    SettingsPage *settingsPage() const { return m_settingsPage; }
    EditHistory *history() const { return m_history; }

    // The language of the pages' words and of the steps' names; the pages
    // show it from their next redraw.
    void setLanguage(Language language);
    Language language() const { return m_language; }

    // Every pending edit into the image: the open cell editor (a change the
    // page records as a step of its own), then the settings page (band limits
    // first) and every channel row with a receive frequency, which keeps the
    // content and so makes no step.
    void CommitEdits();
    // The pages from the image: the settings page and band list, then the grid.
    void RefreshData();
    // A new image (a file loaded, a radio read): its band limits decoded, the
    // pages redrawn.
    void showImage(const RadioData &image);

    // Channels the grid shows.
    int channelCount() const;

    // The document as a commit would leave the image, without committing: the
    // pages' pending values stored into a copy of the image (an edit still
    // open in a cell is not part of it). The pages and the history are not touched.
    RadioData committedImage() const;

private:
    EditorState capture() const;
    void restore(const EditorState &state);
    // The settings page's line on the channels the band keeps out of the grid.
    void showOutsideBand();

    RadioData m_image;
    Bands m_bands;
    Language m_language = Language::English;
    ChannelPage *m_channelPage = nullptr;
    SettingsPage *m_settingsPage = nullptr;
    EditHistory *m_history = nullptr;
};
