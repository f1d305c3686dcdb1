#pragma once

#include "foundation/Language.h"

#include <QDialog>
#include <QString>
#include <QUrl>

class QPushButton;
class QTextBrowser;

// The user guide in a window of its own: the guide built into the program, in
// English or Chinese, in a text browser with Back, Forward and Contents. Every
// section of the guide is an anchor ("ports", "transfer", "settings"...), so
// that F1 in a window opens the guide at that window's section.
class HelpViewer : public QDialog
{
    Q_OBJECT

public:
    // Shows the guide in `language` at `section` (empty: the contents) in the
    // guide window of `parent`'s window, made when needed and raised. It is
    // not modal: it can stay open beside the program. Opened from a modal
    // dialog it belongs to that dialog, so it takes input while the dialog is
    // open, and closes with it.
    static HelpViewer *showSection(QWidget *parent, Language language, const QString &section = QString());

    // The open guide window, if any, shows the same section in `language`.
    static void followLanguage(Language language);

    // The open guide window; nullptr when none is open.
    static HelpViewer *openViewer();

    // The guide's address in a language, at a section:
    // "qrc:/guide/en/index.html#ports".
    static QUrl guideUrl(Language language, const QString &section = QString());

    QTextBrowser *browser() const { return m_browser; }
    Language language() const { return m_language; }

private:
    explicit HelpViewer(QWidget *owner);
    void showGuide(Language language, const QString &section);

    QTextBrowser *m_browser = nullptr;
    QPushButton *m_backButton = nullptr;
    QPushButton *m_forwardButton = nullptr;
    QPushButton *m_contentsButton = nullptr;
    QPushButton *m_closeButton = nullptr;
    Language m_language = Language::English;
};
