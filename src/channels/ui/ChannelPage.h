#pragma once

#include <QString>
#include <QWidget>

struct AppContext;
class GridControl;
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

    GridControl *grid();

private:
    AppContext &m_context;
    GridControl *m_grid = nullptr;
    QLineEdit *m_txtInput = nullptr;
    QComboBox *m_cboInput = nullptr;
    QPushButton *m_command1[2] = {nullptr, nullptr};
    int m_curRow = 1;
    int m_curCol = 1;
    QString m_savedCellText;
};
