/*
 * Shows legend entries as a column of rows in a scroll area, above a footer with the resize
 * button. setEntries drives it: it trims or reuses the rows kept by position in m_rows, hands them
 * the entries and size settings, and closes the column with a spacer. Factor, picture base and the
 * check box switch are read during that call, so they must be set before it. Clicks come back from
 * the rows through slotClicked, which keeps one current row and passes the entry on.
 */
#include "catalogue/LegendePage.h"

#include "catalogue/Legendeansicht.h"
#include "catalogue/PsdLayerInfoQt.h"
#include "mainwindow/kit/Button.h"
#include "mainwindow/kit/FlickCharm.h"
#include "mainwindow/kit/ScrollArea.h"
#include "mainwindow/skin/MyUI.h"
#include "mainwindow/skin/SkinColors.h"
#include "mainwindow/skin/StyleSheets.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace {

// One kinetic scrolling for all legend pages, kept to the end of the program.
FlickCharm *legendeCharm()
{
    // Made at the first call, so not before the first page is built; later pages share it.
    static FlickCharm *charm = new FlickCharm;
    return charm;
}

} // namespace

LegendePage::LegendePage(QWidget *parent)
    : QWidget(parent)
    , m_pictureBase(15.0 * MyUI::scale())
{
    setObjectName(QStringLiteral("LegendePage"));
    resize(400, 327);
    auto *layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);

    auto *area = new ScrollArea(this);
    m_scrollArea = area;
    area->setObjectName(QStringLiteral("scrollArea"));
    area->setFrameShape(QFrame::NoFrame);
    area->setFrameShadow(QFrame::Plain);
    area->setWidgetResizable(true);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_content = new QWidget;
    m_content->setObjectName(QStringLiteral("scrollAreaWidgetContents"));
    m_content->setGeometry(0, 0, 399, 275);
    // The content widget is created without a parent; setWidget makes the scroll area its owner.
    area->setWidget(m_content);
    layout->addWidget(area);

    auto *trenner = new QWidget(this);
    trenner->setObjectName(QStringLiteral("trenner"));
    trenner->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    trenner->setFixedHeight(1);
    layout->addWidget(trenner);

    m_footer = new QWidget(this);
    m_footer->setObjectName(QStringLiteral("footer"));
    m_footer->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto *footerLayout = new QHBoxLayout(m_footer);
    footerLayout->setObjectName(QStringLiteral("horizontalLayout_3"));
    footerLayout->setSpacing(5);
    footerLayout->setContentsMargins(5, 5, 5, 5);
    footerLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_resizeButton = new Button(m_footer);
    m_resizeButton->setObjectName(QStringLiteral("btnResize"));
    m_resizeButton->setCheckable(true);
    m_resizeButton->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    // The main window connects the button of its own pages to its resize slot (this page sits
    // below it); the other pages hide their footer.
    footerLayout->addWidget(m_resizeButton);
    // The second stretch matches the one before the button, so the two share the spare width and
    // keep the button centred.
    footerLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    layout->addWidget(m_footer);
    MyUI::instance()->scaleLayouts({layout, footerLayout});

    legendeCharm()->activateOn(area);
    m_rowLayout = new QVBoxLayout(m_content);
    m_rowLayout->setObjectName(QStringLiteral("vl"));
    m_rowLayout->setSpacing(0);
    m_rowLayout->setContentsMargins(0, 0, 0, 0);
    m_bottomSpacer = new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding);
    m_rowLayout->addItem(m_bottomSpacer);
    // These calls come last because they work on the widgets made above; updateButtonText reads
    // the state of m_resizeButton.
    updateStyle();
    updateButtonText();
}

// Child widgets and their layouts are destroyed by the base class destructor, after this body, so
// m_rowLayout can still be asked here.
LegendePage::~LegendePage()
{
    // The spacer is owned by the layout only while it is in it.
    if (m_rowLayout->indexOf(m_bottomSpacer) < 0)
        delete m_bottomSpacer;
}

void LegendePage::updateStyle()
{
    MyUI::instance()->styleLegendePage(this);
}

// The caption is taken from the check state at the moment of the call, so it has to be called
// again after that state changes.
void LegendePage::updateButtonText()
{
    m_resizeButton->setToolTip(tr("Legende vergrößern oder verkleinern"));
    m_resizeButton->setText(
        m_resizeButton->isChecked() ? tr("Legende verkleinern") : tr("Legende vergrößern"));
}

void LegendePage::setFooterVisible(bool visible)
{
    m_footer->setVisible(visible);
}

// The rows keep bare pointers to the entries and the page never deletes them, so the entries must
// live until the next call replaces or resets them.
void LegendePage::setEntries(QList<PsdLayerInfoQt *> *entries)
{
    const bool empty = !entries || entries->isEmpty();
    if (empty && m_rows.isEmpty())
        return;
    // An empty list still counts as one, which keeps a single hidden row for reuse. With 5 rows
    // and 3 entries, positions 4 and 3 are dropped and 0 to 2 are filled again.
    const int n = empty ? 1 : entries->size();
    while (m_rows.size() > n) {
        const int key = m_rows.lastKey();
        Legendeansicht *row = m_rows.take(key);
        m_rowLayout->removeWidget(row);
        if (row == m_current)
            m_current = nullptr;
        row->hide();
        // Deletion waits for the event loop, so a row whose own click led here is not destroyed
        // while its signal is still running.
        row->deleteLater();
    }
    // Every kept row starts hidden and without an entry, so one whose position now holds a null
    // entry does not show its old content.
    for (Legendeansicht *row : qAsConst(m_rows)) {
        row->hide();
        row->reset();
    }
    m_current = nullptr;
    // New rows are appended to the layout, so the spacer has to leave first and return after them.
    // removeItem does not delete it; after an empty list it stays outside, which is the case the
    // destructor handles.
    m_rowLayout->removeItem(m_bottomSpacer);
    if (empty)
        return;
    for (int i = 0; i < n; ++i) {
        const PsdLayerInfoQt *entry = entries->at(i);
        if (!entry)
            continue;
        Legendeansicht *row = m_rows.value(i);
        if (!row) {
            row = new Legendeansicht(m_content);
            // Connected only on creation: changing connectRows later has no effect on rows that
            // are reused.
            if (connectRows)
                connect(row, &Legendeansicht::signalClicked, this, &LegendePage::slotClicked);
            m_rowLayout->addWidget(row);
            m_rows.insert(i, row);
        }
        row->setObjectName(QStringLiteral("legende_%1").arg(i));
        // The size values go in before setEntry, which computes the font and picture size from
        // them.
        row->factor = m_factor;
        row->pictureBase = m_pictureBase;
        row->setCheckboxVisible(m_checkable);
        row->setEntry(entry);
        // An entry that is not visible still gets a row at its position, only hidden.
        row->setVisible(entry->visible);
    }
    m_rowLayout->addItem(m_bottomSpacer);
}

// The widget is null for a check box or for an entry without a ready picture; the selection then
// stays as it is, but the entry is still reported.
void LegendePage::slotClicked(const PsdLayerInfoQt *pli, QWidget *w)
{
    auto *row = qobject_cast<Legendeansicht *>(w);
    if (row && m_selectable) {
        if (m_current)
            m_current->setSelected(false);
        row->setSelected(true);
        m_current = row;
    }
    emit signalClicked(pli);
}

// The map iterates by key, so the titles come in row order.
QStringList LegendePage::checkedTitles() const
{
    QStringList titles;
    for (Legendeansicht *row : m_rows)
        if (row->isChecked())
            titles.append(row->text());
    return titles;
}

bool LegendePage::hasSelection() const
{
    for (Legendeansicht *row : m_rows)
        if (row->isSelected())
            return true;
    return false;
}

// Goes by the entry's flag and the size hints, not by the widget's own visibility, so the sum also
// holds while the page itself is not on screen.
int LegendePage::visibleRowsHeight() const
{
    int height = 0;
    for (Legendeansicht *row : m_rows)
        if (row->entryVisible())
            height += row->sizeHint().height();
    return height;
}

int LegendePage::maxVisibleRowWidth() const
{
    int width = 0;
    for (Legendeansicht *row : m_rows)
        if (row->entryVisible())
            width = qMax(width, row->sizeHint().width());
    return width;
}

// The null receiver delivers the pending layout requests of all objects, not just those of this
// page.
void LegendePage::layOutRows()
{
    // The first round lays the rows out in the content widget, the second lets the scroll
    // area give the content widget its new height.
    for (int round = 0; round < 2; ++round)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
}
