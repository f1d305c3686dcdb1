#pragma once

#include "data/Bands.h"
#include "data/RadioData.h"
#include "foundation/Language.h"
#include "settings/FunctionSettings.h"

#include <QStringList>

// Everything the user edits, at one moment: the memory image, the band limits,
// the channel grid's cells (the working copy of the channels, in the words of
// `language`) and the settings page's values. An undo step keeps the state
// before and after it.
struct EditorState
{
    RadioData image;
    Bands bands;
    QStringList cells;        // rows 1..99, columns 1..10, row by row
    FunctionValues values;
    Language language = Language::English;

    // Same content, whatever the language of the words.
    bool operator==(const EditorState &other) const;
    bool operator!=(const EditorState &other) const { return !(*this == other); }

    // The same state with the grid's words in `to`.
    EditorState inLanguage(Language to) const;
};
