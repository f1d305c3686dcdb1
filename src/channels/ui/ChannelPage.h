#pragma once

#include "channels/ChannelFind.h"
#include "channels/ChannelImport.h"
#include "channels/RepeaterEdits.h"
#include "data/Bands.h"
#include "foundation/Language.h"
#include "foundation/Texts.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <memory>
#include <optional>

class GridControl;
class RadioData;
class GridCellTable;
class QComboBox;
class QKeyEvent;
class RowOrder;
struct PasteTarget;
class QLineEdit;
class QPushButton;

// Tab 0 of the main window: the channel grid with its in-place editors (the
// text box txtInput and the drop-down cboInput), and the Delete and Add buttons.
// The grid's cell texts are the working copy of the channels: edits change
// them, StoreAllChannels writes them into the image. Every change the page
// makes by itself (a typed cell, a tone, Del, Add, a paste, erased channels,
// a move, a sort, a repeater or tone helper) ends with edited(), which names
// it for the undo history; rows can be selected, copied, cut and pasted as
// tab-separated text or CSV, moved and dragged by their numbers. Under the
// grid, beside the buttons, the find box.
class ChannelPage : public QWidget
{
    Q_OBJECT
public:
    // The page edits the channels of `data`, judged against `bands`.
    ChannelPage(RadioData &data, const Bands &bands, QWidget *parent = nullptr);
    ~ChannelPage() override;

    // 11 columns, 100 rows, column widths, channel numbers 1..99, current cell (1, 1).
    void SetupChannelGrid();
    // The language of the page's texts and cell words; DisplayTexts shows the
    // fixed texts, the next ShowAllChannels the words.
    void setLanguage(Language language) { m_language = language; }
    Language language() const { return m_language; }
    // Header row 0 and the Delete/Add captions in the page's language.
    void DisplayTexts();
    // The title of the page's questions (the program's caption).
    void setMessageTitle(const QString &title) { m_messageTitle = title; }
    // Ends an open in-place editor through its validation.
    void CommitCellEdit();
    // Grid <- image: every channel row from the memory image.
    void ShowAllChannels();
    // Image <- grid: every row that has a receive frequency.
    void StoreAllChannels();

    // Row (1..99) and column (0..10) of the cell whose edit began last.
    int curRow() const { return m_curRow; }
    int curCol() const { return m_curCol; }

    // Opens the editor of the grid's current cell (the tone picker modally).
    void BeginCellEdit();
    // Moves the current cell on after an edit ended with Enter or Tab, and
    // back after Shift+Tab: through the shown columns, row after row.
    void MoveToNextCell();
    void MoveToPreviousCell();
    // The Delete and Add buttons on the grid's current row. Add asks before it
    // pushes a channel out of row 99; false when the user said no.
    void DeleteChannelRow();
    bool InsertChannelRow();

    // Channels 1..99 of the selected rows (the current row when none is selected).
    QList<int> selectedRows() const;
    // Selects rows first..last; the first becomes the current row.
    void selectRows(int first, int last);

    // The selected rows from the first to the last that holds a channel, as
    // the clipboard takes them: tab-separated text (what spreadsheets paste
    // into cells) and CSV, each with the header line; a row between them
    // without a channel is a line with its number only. Empty texts when none
    // of the rows holds a channel.
    struct CopiedChannels
    {
        QString tabSeparated;
        QString csv;
        int channels = 0;
    };
    CopiedChannels copySelectedChannels() const;
    // Erases the channels of the selected rows (their records too, as erasing a
    // receive frequency does). Returns how many channels were erased.
    int eraseSelectedChannels();
    // Stores pasted text (ReadChannelPaste): channels from the first selected
    // row down, or values into the selected cells of one column. A text that
    // cannot be pasted changes nothing and returns false with the reason in
    // `error`; false without a reason when the user declined to replace
    // channels or to leave lines out.
    bool pasteChannels(const QString &text, QString *error);

    // Move Up (step -1) or Move Down (+1) of the selected rows, whole records
    // and all; the selection follows them. False when nothing moved.
    bool moveSelectedRows(int step);
    // The selected rows dropped before row `before` (1..100), as a drag by
    // their numbers puts them. False when nothing moved.
    bool moveSelectedRowsBefore(int before);
    // Sorts the channels of the selected rows (of every row when fewer than
    // two are selected) by receive frequency, empty rows last. Returns how
    // many channels it sorted; `moved` says whether any changed place.
    int sortByReceiveFrequency(bool *moved);

    // The repeater and tone helpers on the channels of the selected rows.
    HelperResult setTransmitOffset(TransmitShift shift, qint64 offsetUnits);
    HelperResult sameToneBothWays();
    HelperResult clearTones();

    // Makes the next (or previous) cell after the current one that matches
    // `query` (FindChannelCell) the current cell and shows it.
    std::optional<FoundCell> findCell(const QString &query, bool forward);
    // Reads the bytes of a channel file (either layout, told by its header) for
    // the grid as it stands and, unless the file is refused (the result's
    // `error`), puts its channels into the grid where `placement` says. The
    // caller records it: a command of the window, not an edit of the page.
    ChannelImport importChannels(const QByteArray &bytes, const QString &fileLabel,
                                 const ImportPlacement &placement = {});
    // Puts channels read for the grid as it stands (an import, a channel plan)
    // into it, in one redraw; the caller records the change.
    void applyChannels(const ChannelImport &channels);
    // The grid's cells as the channel-list formats read them.
    const CellTable &cellTable() const;

    // Cells 1..10 of rows 1..99, row by row, and back; the words are those of
    // the page's language.
    QStringList cellTexts() const;
    void setCellTexts(const QStringList &texts);

signals:
    // The user changed the channels; `step` names the change for the undo history.
    void edited(const DualText &step);
    // A typed value was stored differently from how it was typed (clamped into
    // the band, snapped to the raster); `note` says how, in the page's language.
    void valueNormalised(const QString &note);
    // The drop-down editor's value changed from the keyboard while it was
    // closed, which shows nothing a screen reader would speak: `text` says
    // the column and the new value.
    void valueReported(const QString &text);
    // The right mouse button was pressed on the grid at `globalPos`.
    void contextMenuRequested(QPoint globalPos);
    // Enter (forward) or Shift+Enter (back) in the find box.
    void findRequested(bool forward);

public:
    GridControl *channelGrid() const { return m_channelGrid; }
    QLineEdit *txtInput() const { return m_txtInput; }
    QComboBox *cboInput() const { return m_cboInput; }
    QPushButton *deleteButton() const { return m_deleteButton; }
    QPushButton *addButton() const { return m_addButton; }
    QLineEdit *findBox() const { return m_findBox; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void gridKeyPress(int charCode);
    void gridMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
    bool confirmPushOut(const QString &text);
    DualText cellStep(int row, int col) const;
    void gridScroll();
    bool txtInputKeyPress(int charCode);
    bool cboInputKeyPress(int charCode);
    void ValidateTxtInput();
    void ValidateCboInput();
    void hideEditor(QWidget *editor);
    void nameEditors();
    void moveToCell(int step);
    // Ctrl+Tab (forward) or Ctrl+Shift+Tab: the focus leaves the grid for the
    // next (previous) control.
    void leaveGrid(bool forward);
    bool gridViewKeyPress(const QKeyEvent *key);
    bool findBoxKeyPress(const QKeyEvent *key);
    // Puts the rows into `order` and lets the selection follow; true when anything moved.
    bool reorderRows(const RowOrder &order, const DualText &step);
    HelperResult helperStep(const HelperResult &result, const QStringList &before, const DualText &step);
    PasteTarget pasteTarget() const;
    // Column widths for the grid's width now; the open editor follows its cell.
    void fitColumns();
    void placeOpenEditor();
    // Frame and vertical scroll bar: the grid's width that no column can use.
    int gridChromeWidth() const;
    int minimumSharedColumnWidth() const;

    RadioData &m_data;
    const Bands &m_bands;
    Language m_language = Language::English;
    QString m_messageTitle;
    GridControl *m_channelGrid = nullptr;
    std::unique_ptr<GridCellTable> m_cells;
    QLineEdit *m_txtInput = nullptr;
    QComboBox *m_cboInput = nullptr;
    QPushButton *m_deleteButton = nullptr;
    QPushButton *m_addButton = nullptr;
    QLineEdit *m_findBox = nullptr;
    int m_curRow = 1;
    int m_curCol = 1;
    QString m_savedCellText;
    // An editor counts as open from BeginCellEdit until its validation or
    // Escape ends it; hiding it moves the focus, which must not validate twice.
    bool m_textEditOpen = false;
    bool m_txtInputFontSet = false;   // the editor's face is set at its first opening
    bool m_choiceEditOpen = false;
    // A click opened the drop-down: its list shows when the button is released.
    bool m_listOnRelease = false;
    int m_minColumnWidth = 0;   // pixels; 0 until the grid is set up
};
