#include "app/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QPointer>
#include <QTranslator>

#include <memory>

namespace {

// The catalogue in force, owned by the application; null while Qt speaks English.
QPointer<QTranslator> g_installed;

} // namespace

QString QtTranslations::folder()
{
    return QLibraryInfo::path(QLibraryInfo::TranslationsPath);
}

bool QtTranslations::use(Language language)
{
    if (language == Language::English) {
        if (g_installed) {
            QCoreApplication::removeTranslator(g_installed);
            delete g_installed;
            g_installed = nullptr;
        }
        return true;
    }
    if (g_installed)
        return true;
    auto translator = std::make_unique<QTranslator>();
    // qtbase holds the texts of the widgets and dialogs the program uses.
    if (!translator->load(QStringLiteral("qtbase_zh_CN"), folder()))
        return false;
    g_installed = translator.release();
    g_installed->setParent(QCoreApplication::instance());
    QCoreApplication::installTranslator(g_installed);
    return true;
}
