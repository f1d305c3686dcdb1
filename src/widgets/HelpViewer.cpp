/*
 * Shows the guide built into the program in one non-modal window for the whole program, held in a
 * guarded pointer. showSection builds that window under the caller's top-level window, or rebuilds
 * it when the owner differs, then loads the page and brings the window forward. showGuide
 * recaptions the window and its buttons in the language and loads the page at a section.
 * followLanguage reloads the open window's current section in another language. The Back and
 * Forward buttons follow the browser's history through its availability signals.
 */
#include "widgets/HelpViewer.h"

#include "foundation/Texts.h"

#include <QBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QTextBrowser>

// The guide is a resource of this static library, registered by name.
static void InitGuideResource()
{
    Q_INIT_RESOURCE(guide);
}

namespace {

// The one guide window of the program.
QPointer<HelpViewer> g_viewer;

// The window's first size, in pixels: a page of text, not the whole screen.
constexpr int ViewerWidth = 760;
constexpr int ViewerHeight = 640;

} // namespace

HelpViewer::HelpViewer(QWidget *owner)
    : QDialog(owner, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint)
{
    // Registers the guide's resource before any qrc:/guide page is loaded, so that setSource can
    // find it.
    InitGuideResource();
    setObjectName(QStringLiteral("helpViewer"));
    // Closing deletes the window, and the QPointer g_viewer then reads as null, so openViewer and
    // followLanguage see no window.
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);

    m_browser = new QTextBrowser(this);
    m_browser->setObjectName(QStringLiteral("guideBrowser"));
    // Links to other pages of the guide stay inside; a web address opens in the browser.
    m_browser->setOpenExternalLinks(true);
    m_backButton = new QPushButton(this);
    m_forwardButton = new QPushButton(this);
    m_contentsButton = new QPushButton(this);
    m_closeButton = new QPushButton(this);
    // Without this, Enter pressed in the dialog could press a focused button such as Close.
    for (QPushButton *button : {m_backButton, m_forwardButton, m_contentsButton, m_closeButton})
        button->setAutoDefault(false);
    // Both start disabled and are enabled only by backwardAvailable and forwardAvailable as the
    // history grows.
    m_backButton->setEnabled(false);
    m_forwardButton->setEnabled(false);
    connect(m_backButton, &QPushButton::clicked, m_browser, &QTextBrowser::backward);
    connect(m_forwardButton, &QPushButton::clicked, m_browser, &QTextBrowser::forward);
    // Goes to the contents: the language last shown, with no fragment.
    connect(m_contentsButton, &QPushButton::clicked, this, [this] { showGuide(m_language, QString()); });
    connect(m_closeButton, &QPushButton::clicked, this, &QDialog::close);
    connect(m_browser, &QTextBrowser::backwardAvailable, m_backButton, &QPushButton::setEnabled);
    connect(m_browser, &QTextBrowser::forwardAvailable, m_forwardButton, &QPushButton::setEnabled);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_backButton);
    buttons->addWidget(m_forwardButton);
    buttons->addWidget(m_contentsButton);
    buttons->addStretch(1);
    buttons->addWidget(m_closeButton);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(m_browser, 1);
    resize(ViewerWidth, ViewerHeight);
}

QUrl HelpViewer::guideUrl(Language language, const QString &section)
{
    // Any language other than Chinese gets the English page; for example, (English, "ports") gives
    // "qrc:/guide/en/index.html#ports".
    QUrl url(language == Language::Chinese ? QStringLiteral("qrc:/guide/zh/index.html")
                                           : QStringLiteral("qrc:/guide/en/index.html"));
    if (!section.isEmpty())
        url.setFragment(section);
    return url;
}

void HelpViewer::showGuide(Language language, const QString &section)
{
    m_language = language;
    // All captions are set on every call, so a change of language also retitles the buttons.
    setWindowTitle(Tr(Texts::guideCaption, language));
    m_backButton->setText(Tr(Texts::guideBack, language));
    m_forwardButton->setText(Tr(Texts::guideForward, language));
    m_contentsButton->setText(Tr(Texts::guideContents, language));
    m_closeButton->setText(Tr(Texts::guideClose, language));
    // The same page at another section only scrolls (and is a step of Back).
    m_browser->setSource(guideUrl(language, section));
}

HelpViewer *HelpViewer::showSection(QWidget *parent, Language language, const QString &section)
{
    // The owner is the top-level window of `parent`; a call from a widget inside a modal dialog
    // gives that dialog.
    QWidget *owner = parent ? parent->window() : nullptr;
    // A window under another owner is closed, which deletes it, and the pointer is cleared, so
    // that a new window is made under the new owner.
    if (g_viewer && g_viewer->parentWidget() != owner) {
        g_viewer->close();
        g_viewer = nullptr;
    }
    if (!g_viewer)
        g_viewer = new HelpViewer(owner);
    g_viewer->showGuide(language, section);
    g_viewer->show();
    g_viewer->raise();
    g_viewer->activateWindow();
    return g_viewer;
}

void HelpViewer::followLanguage(Language language)
{
    // Does nothing when no window is open or the language is already shown; the current fragment
    // keeps the same section in view.
    if (g_viewer && g_viewer->language() != language)
        g_viewer->showGuide(language, g_viewer->browser()->source().fragment());
}

HelpViewer *HelpViewer::openViewer()
{
    return g_viewer;
}
