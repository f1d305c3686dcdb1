#pragma once

#include "foundation/Language.h"

#include <QString>

// Qt's own texts (the file, print and font dialogs, the buttons of standard
// dialogs, the context menus of text boxes) in the interface language. The
// catalogues come with Qt (Debian: qt6-translations-l10n); without them those
// texts stay English.
class QtTranslations
{
public:
    // Installs Qt's Chinese catalogue for Chinese and removes it for English.
    // Returns whether Qt's texts are now in `language`.
    static bool use(Language language);

    // The folder Qt's catalogues are looked for in.
    static QString folder();
};
