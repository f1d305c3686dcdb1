/*
 * Compares editor states by their content and rewrites the grid's cell texts into another
 * language, one cell at a time, each by its column.
 */
#include "app/EditorState.h"

#include "data/ChannelBinding.h"

namespace {
constexpr int FirstColumn = ChannelColumn::RxFreq;
constexpr int ColumnsPerRow = ChannelColumn::Last - ChannelColumn::RxFreq + 1;
} // namespace

bool EditorState::operator==(const EditorState &other) const
{
    if (image != other.image || bands.BandLow != other.bands.BandLow || bands.BandHigh != other.bands.BandHigh
        || values != other.values)
        return false;
    // When the languages differ, the other state's cells are carried into this state's language
    // before the lists are compared.
    return other.language == language ? cells == other.cells : cells == other.inLanguage(language).cells;
}

EditorState EditorState::inLanguage(Language to) const
{
    EditorState state = *this;
    state.language = to;
    if (to == language)
        return state;
    for (int i = 0; i < state.cells.size(); ++i) {
        // Cells run row by row, so with ten columns per row cell 13 falls in FirstColumn + 3.
        const int column = FirstColumn + i % ColumnsPerRow;
        state.cells[i] = TranslateCellText(column, cells.at(i), language, to);
    }
    return state;
}
