#pragma once

#include "app/Controller.h"

class DocumentFile;

// File > Import channels... and Export channels...: the channel table from and
// to a channel list (CSV) in our layout or the shared one. An import is one
// step of the history; what either leaves out is listed in a dialog.
class ChannelListController : public Controller
{
    Q_OBJECT

public:
    ChannelListController(Editor &editor, AppSettings &settings, DocumentFile &document, QWidget *window);

    QAction *importAction = nullptr;
    QAction *exportAction = nullptr;

signals:
    // Channels came in: the grid should be the page shown.
    void channelsImported();

private:
    void importChannels();
    void exportChannels();
    // The result in the status bar and, when something was left out (one line
    // each) or `always`, in the report dialog.
    void reportChannelList(const BiText &caption, const BiText &intro, const QString &summary,
                           const QStringList &lines, bool always = false);

    DocumentFile &m_document;
};
