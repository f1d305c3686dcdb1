#pragma once

#include <QString>
#include <QWidget>
#include <memory>

struct AppContext;
class GridControl;
class GridCellTable;
class QComboBox;
class QLineEdit;
class QPushButton;

// Tab 0 of the main window (Frame2): the channel grid GridCH with its in-place
// editors txtInput and cboInput, and the Delete and Add buttons.
class ChannelPage : public QWidget
{
    Q_OBJECT
public:
    explicit ChannelPage(AppContext &context, QWidget *parent = nullptr);
    ~ChannelPage() override;

    // 11 columns, 100 rows, column widths, channel numbers 1..99, current cell (1, 1).
    void SetupChannelGrid();
    // Header row 0 and the Delete/Add captions in the context's language.
    void DisplayTexts();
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
    // Moves the current cell on after an edit ended with Enter.
    void MoveToNextCell();
    // The Delete and Add buttons on the grid's current row.
    void DeleteChannelRow();
    void InsertChannelRow();

    GridControl *grid();
    QLineEdit *txtInput() const { return m_txtInput; }
    QComboBox *cboInput() const { return m_cboInput; }
    QPushButton *command1(int index) const { return m_command1[index]; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void gridKeyPress(int charCode);
    void gridMouseDown(Qt::MouseButton button);
    void gridScroll();
    bool txtInputKeyPress(int charCode);
    bool cboInputKeyPress(int charCode);
    void ValidateTxtInput();
    void ValidateCboInput();
    void hideEditor(QWidget *editor);

    AppContext &m_context;
    GridControl *m_grid = nullptr;
    std::unique_ptr<GridCellTable> m_cells;
    QLineEdit *m_txtInput = nullptr;
    QComboBox *m_cboInput = nullptr;
    QPushButton *m_command1[2] = {nullptr, nullptr};
    int m_curRow = 1;
    int m_curCol = 1;
    QString m_savedCellText;
    // An editor counts as open from BeginCellEdit until its validation or
    // Escape ends it; hiding it moves the focus, which must not validate twice.
    bool m_textEditOpen = false;
    bool m_choiceEditOpen = false;
};
