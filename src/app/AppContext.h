#pragma once

#include "app/AppSettings.h"
#include "data/Bands.h"
#include "data/RadioData.h"

#include <QString>

// What the running program works on: the memory image, the band limits that
// judge its frequencies, the settings from Radio.INI and the current data file.
// The main window owns one; its pages and dialogs get a reference.
struct AppContext
{
    RadioData radioData;
    Bands bands;
    AppSettings settings;
    QString currentFile;   // path that Save writes to; empty when none

    uint8_t langMode() const { return settings.LangMode; }
};
