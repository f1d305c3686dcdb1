#pragma once

#include "foundation/Language.h"

class QWidget;

// The status tips of the main window's menu items in `language`: a line in
// the status bar saying what the item under the pointer does. The items are
// found by their object names among the window's children; called from the
// window's language procedure. (The print and guide commands set their own.)
void ApplyMenuStatusTips(QWidget &window, Language language);
