// Wraps one QTableWidget of a dialog form: routes its click and selection signals to the
// dialog, fills cells (growing the rows as needed) and reads back a value kept per item.
// Its items sort alphabetically with umlaut folding, or by the number before the first "-".
#pragma once

#include <QTableWidgetItem>
#include <QWidget>

#include <vector>

class QIcon;
class QStringList;
class QTableWidget;

class CG3D_TableWidgetItem : public QTableWidgetItem
{
public:
    explicit CG3D_TableWidgetItem(int row);

    // Program-wide: 0 alphabetical (start value), 1 by the number in front of the first "-".
    static void SetSortMode(int mode);
    static int GetSortMode();
    bool operator<(const QTableWidgetItem &other) const override;

    int mRow = 0;
    int mValue = 0;
};

class CSimpleTableWidget : public QWidget
{
    Q_OBJECT
public:
    CSimpleTableWidget();

    // Connects cellClicked(int,int) and itemSelectionChanged() to the owner's slots
    // SlotTableCellClicked(int,int) and SlotItemSelectionChanged(). A null table ends the
    // program: a form without its table is a build fault.
    void Init(QTableWidget *table);

    CG3D_TableWidgetItem *SetText(int row, int column, const QString &text);
    CG3D_TableWidgetItem *SetTextWithValue(int row, int column, int value, const QString &text);
    CG3D_TableWidgetItem *SetNumber(int row, int column, int number);
    CG3D_TableWidgetItem *SetIcon(int row, int column, const QIcon &icon);
    void Clear();
    void SetHeaderLabels(const QStringList &labels);
    void SetVerticalHeaderItem(int row, QTableWidgetItem *item);
    void HideRowHeader();
    // A message longer than the columns: its row spans the first `columns` columns and is as
    // high as the message's wrapped lines, so it reads whole without changing the columns.
    void SpanWrappedRow(int row, int columns);
    // Needs a width for every column.
    void SetColumnWidths(const std::vector<int> &widths);
    void SetCurrentCell(int row, int column);
    // Reading a cell makes it the current one.
    QTableWidgetItem *SelectCell(int row, int column);
    QTableWidgetItem *GetItem(int row, int column);
    // 0 (after a message box) for an empty cell.
    int GetItemValue(int row, int column);
    QList<QTableWidgetItem *> SelectedItems() const;
    static void SetItemFlag(QTableWidgetItem *item, int flag, bool on);

    QTableWidget *mTable = nullptr;
    QWidget *mOwner = nullptr;

private:
    CG3D_TableWidgetItem *place(int row, int column, CG3D_TableWidgetItem *item);
};
