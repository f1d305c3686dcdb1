#pragma once

#include "foundation/Language.h"

class MainWindow;

// The status tips of the main window's menu items in `language`: a line in
// the status bar saying what the item under the pointer does. Called from the
// window's language procedure. (The print and guide commands set their own.)
void ApplyMenuStatusTips(MainWindow &window, Language language);
