/*
 * Fills and reads a table widget through items that bring their own sort order. The Set methods
 * for cells create an item and pass it to place, which adds rows and hands the item to the table.
 * When Qt sorts, it calls the items' operator<, which follows one sort mode shared by all tables.
 * The owner must be set before Init, since Init connects the table's signals to it, and Init must
 * run before any method that uses the table.
 */
#include "dialogs/base/CSimpleTableWidget.h"

#include "util/AnsiText.h"
#include "util/MessageBoxes.h"
#include "util/StringUtil.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QIcon>
#include <QStringList>
#include <QStyle>
#include <QTableWidget>
#include <QTextCodec>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

// Read at each comparison, so a change takes effect at the next sort and does not reorder rows
// already sorted.
unsigned char gTableSortMode = 0;

enum ESortMode { ESORT_ALPHABETICAL = 0, ESORT_NUMBER_PREFIX = 1 };

// The number a text starts with before its first "-": white space, a sign, digits.
long numberPrefix(const std::string &text)
{
    // "20-50" gives 20; a text that does not start with a number gives 0.
    std::vector<std::string> pieces;
    SplitStringAt(text, &pieces, '-');
    return pieces.empty() ? 0 : std::strtol(pieces.front().c_str(), nullptr, 10);
}

// The text in the system code page, Windows-1252.
std::string ansiBytes(const QString &text)
{
    QTextCodec *codec = AnsiCodec();
    return (codec ? codec->fromUnicode(text) : text.toLatin1()).toStdString();
}

} // namespace

CG3D_TableWidgetItem::CG3D_TableWidgetItem(int row)
    : mRow(row)
{
}

void CG3D_TableWidgetItem::SetSortMode(int mode)
{
    gTableSortMode = static_cast<unsigned char>(mode);
}

int CG3D_TableWidgetItem::GetSortMode()
{
    return gTableSortMode;
}

// By number, "9-x" comes before "10-x", because 9 < 10. Items with equal numbers are not less than
// each other, whatever text follows.
bool CG3D_TableWidgetItem::operator<(const QTableWidgetItem &other) const
{
    // The umlauts fold on the bytes of the system code page; as UTF-8 every umlaut would sort
    // before "A".
    const std::string a = ansiBytes(data(Qt::DisplayRole).toString());
    const std::string b = ansiBytes(other.data(Qt::DisplayRole).toString());
    if (gTableSortMode == ESORT_NUMBER_PREFIX)
        return numberPrefix(a) < numberPrefix(b);
    return CompareUmlautLess(a, b, false);
}

CSimpleTableWidget::CSimpleTableWidget() = default;

void CSimpleTableWidget::Init(QTableWidget *table)
{
    if (!table) {
        FatalExit("***** CSimpleTableWidget::Init Widget = NULL *****");
        return;
    }
    mTable = table;
    connect(table, SIGNAL(cellClicked(int, int)), mOwner, SLOT(SlotTableCellClicked(int, int)));
    connect(table, SIGNAL(itemSelectionChanged()), mOwner, SLOT(SlotItemSelectionChanged()));
}

// Rows grow to fit, so row 5 in a table of 3 rows makes 6; columns must already exist. The table
// takes ownership and deletes the item when the cell is replaced or cleared, so the returned
// pointer is good only until then.
CG3D_TableWidgetItem *CSimpleTableWidget::place(int row, int column, CG3D_TableWidgetItem *item)
{
    if (row >= mTable->rowCount())
        mTable->setRowCount(row + 1);
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    mTable->setItem(row, column, item);
    return item;
}

CG3D_TableWidgetItem *CSimpleTableWidget::SetText(int row, int column, const QString &text)
{
    // The item remembers the row it was created for; sorting moves the item but leaves mRow
    // unchanged.
    auto *item = new CG3D_TableWidgetItem(row);
    item->setData(Qt::DisplayRole, text);
    return place(row, column, item);
}

CG3D_TableWidgetItem *CSimpleTableWidget::SetTextWithValue(
    int row, int column, int value, const QString &text)
{
    CG3D_TableWidgetItem *item = SetText(row, column, text);
    item->mValue = value;
    return item;
}

CG3D_TableWidgetItem *CSimpleTableWidget::SetNumber(int row, int column, int number)
{
    // Stored as text, so numeric order needs the number sort mode.
    return SetText(row, column, QString::number(number));
}

CG3D_TableWidgetItem *CSimpleTableWidget::SetIcon(int row, int column, const QIcon &icon)
{
    auto *item = new CG3D_TableWidgetItem(row);
    item->setData(Qt::TextAlignmentRole, int(Qt::AlignHCenter));
    item->setData(Qt::DecorationRole, icon);
    return place(row, column, item);
}

void CSimpleTableWidget::Clear()
{
    // clear() removes items and header labels but keeps the table's size, so the rows are dropped
    // separately. The columns stay, and their labels must be set again.
    mTable->clear();
    mTable->setRowCount(0);
}

void CSimpleTableWidget::SetHeaderLabels(const QStringList &labels)
{
    mTable->setHorizontalHeaderLabels(labels);
}

void CSimpleTableWidget::SetVerticalHeaderItem(int row, QTableWidgetItem *item)
{
    mTable->setVerticalHeaderItem(row, item);
}

void CSimpleTableWidget::HideRowHeader()
{
    mTable->verticalHeader()->hide();
}

void CSimpleTableWidget::SpanWrappedRow(int row, int columns)
{
    const QTableWidgetItem *item = mTable->item(row, 0);
    if (!item)
        return;
    mTable->setSpan(row, 0, 1, columns);
    mTable->setWordWrap(true);
    // The wrapping depends on the current column widths, so set these before calling this.
    int width = 0;
    for (int column = 0; column < columns; ++column)
        width += mTable->columnWidth(column);
    // The item's text margin on either side and the grid's pixel at the right and bottom.
    const int margin
        = mTable->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, mTable) + 1;
    const QRect needed = QFontMetrics(mTable->font())
                             .boundingRect(QRect(0, 0, width - 2 * margin - 1, 10000),
                                 Qt::TextWordWrap, item->text());
    mTable->setRowHeight(row, std::max(mTable->rowHeight(row), needed.height() + 2 * margin + 1));
}

void CSimpleTableWidget::SetColumnWidths(const std::vector<int> &widths)
{
    // Surplus widths are ignored, and columns beyond the list keep their width.
    const int columns = std::min(mTable->columnCount(), int(widths.size()));
    const QHeaderView *header = mTable->horizontalHeader();
    for (int column = 0; column < columns; ++column)
        // A column that the header stretches over the room the others leave keeps that room;
        // a width given to it would stay and could make the table wider than its view.
        if (header->sectionResizeMode(column) != QHeaderView::Stretch)
            mTable->setColumnWidth(column, widths[size_t(column)]);
}

void CSimpleTableWidget::SetCurrentCell(int row, int column)
{
    mTable->setCurrentCell(row, column);
}

// Returns null for an empty cell. Moving the current cell can change the selection, and so call
// the owner's SlotItemSelectionChanged.
QTableWidgetItem *CSimpleTableWidget::SelectCell(int row, int column)
{
    mTable->setCurrentCell(row, column);
    return mTable->currentItem();
}

QTableWidgetItem *CSimpleTableWidget::GetItem(int row, int column)
{
    return SelectCell(row, column);
}

int CSimpleTableWidget::GetItemValue(int row, int column)
{
    QTableWidgetItem *item = SelectCell(row, column);
    // The cast yields null both for an empty cell and for an item of another class. A returned 0
    // can also be a real value, since items made without one hold 0.
    auto *own = dynamic_cast<CG3D_TableWidgetItem *>(item);
    if (!own) {
        ShowMessageBox("gecell=NULL!");
        return 0;
    }
    return own->mValue;
}

QList<QTableWidgetItem *> CSimpleTableWidget::SelectedItems() const
{
    return mTable->selectedItems();
}

void CSimpleTableWidget::SetItemFlag(QTableWidgetItem *item, int flag, bool on)
{
    // Only the given bits change; the item must not be null.
    Qt::ItemFlags flags = item->flags();
    if (on)
        flags |= Qt::ItemFlags(flag);
    else
        flags &= ~Qt::ItemFlags(flag);
    item->setFlags(flags);
}
