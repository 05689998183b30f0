/*
 * Lists the editions, marks the running one and asks before changing to another. refresh copies
 * the ids from the edition manager into m_ids, fills the list from them and lets selectCurrent
 * mark the running edition; the position in m_ids is used as the row, so both must keep the same
 * order. A press on an entry goes to slotAktivProductClicked, which emits signalApply to the
 * manager or restores the old selection. The highlight sits on the scroll bar, and rehighlight
 * allows the next scroll or resize to place it anew.
 */
#include "browser/PageProdukte.h"

#include "browser/BrowserContext.h"
#include "browser/HighlightScrollBar.h"
#include "browser/ProduktListview.h"
#include "core/AppContext.h"
#include "core/Messages.h"
#include "core/PlatformHost.h"
#include "mainwindow/kit/FlickCharm.h"
#include "mainwindow/skin/MyUI.h"
#include "mainwindow/skin/SkinColors.h"
#include "products/ZRProduktManager2.h"
#include "ui_ProduktListview.h"

#include <QListView>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Null as long as there is no application context; the platform host is not asked then. All
// callers test for it.
ZRProduktManager2 *editionManager()
{
    AppContext *a = browser::application();
    return a ? PlatformHost::current()->produktManager() : nullptr;
}

} // namespace

PageProdukte::PageProdukte(QWidget *parent)
    : QWidget(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("PageProdukte"));
    resize(1196, 531);
    auto *outer = new QVBoxLayout(this);
    outer->setObjectName(QStringLiteral("verticalLayout_2"));
    outer->setSpacing(0);
    outer->setContentsMargins(0, 0, 0, 0);
    wProduktAktiv = new QWidget(this);
    wProduktAktiv->setObjectName(QStringLiteral("wProduktAktiv"));
    auto *inner = new QVBoxLayout(wProduktAktiv);
    inner->setObjectName(QStringLiteral("verticalLayout"));
    inner->setSpacing(0);
    inner->setContentsMargins(0, 0, 0, 0);
    produktAktiv = new ProduktListview(wProduktAktiv);
    produktAktiv->setObjectName(QStringLiteral("produktAktiv"));
    inner->addWidget(produktAktiv);
    outer->addWidget(wProduktAktiv);
    MyUI::instance()->scaleLayouts({outer, inner});

    QListView *list = produktAktiv->ui->listView;
    list->setFlow(QListView::TopToBottom);
    // The direct connection runs the manager's slot inside the emit, so slotAktivProductClicked
    // goes on only when that slot has returned.
    if (ZRProduktManager2 *manager = editionManager())
        connect(this, &PageProdukte::signalApply, manager, &ZRProduktManager2::slotButtonClicked,
            Qt::DirectConnection);
    connect(list, &QListView::pressed, this, &PageProdukte::slotAktivProductClicked);

    scrollBar = new HighlightScrollBar(Qt::Horizontal, list);
    scrollBar->setObjectName(QStringLiteral("mHSBarProduktAktiv"));
    scrollBar->setContextMenuPolicy(Qt::NoContextMenu);
    connect(scrollBar, &QScrollBar::valueChanged, this, &PageProdukte::slotScrollBarValueChanged);
    scrollBar->setHighlightColor(0, skinColor(200));
    scrollBar->setHighlightPriority(0, 0);
    list->setHorizontalScrollBar(scrollBar);
    flick = new FlickCharm();
    flick->activateOn(list);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    list->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    MyUI::instance()->stylePageProdukte(this);
    retranslate();
}

PageProdukte::~PageProdukte()
{
    // Created without a parent, unlike the scroll bar, which belongs to the list.
    delete flick;
}

QAbstractItemView *PageProdukte::listView() const
{
    return produktAktiv->ui->listView;
}

void PageProdukte::retranslate()
{
    produktAktiv->ui->lblTitel->setText(tr("Meine Atlanten"));
}

// Without a manager m_ids stays empty, and selectCurrent then does no more than clear the
// selection.
void PageProdukte::refresh()
{
    m_ids.clear();
    if (ZRProduktManager2 *manager = editionManager())
        m_ids = manager->produkte().keys();
    produktAktiv->setProducts(&m_ids, 1);
    wProduktAktiv->setMaximumHeight(produktAktiv->maximumHeight());
    selectCurrent();
}

void PageProdukte::selectCurrent()
{
    QAbstractItemView *list = listView();
    list->clearSelection();
    if (m_ids.isEmpty() || !list->model())
        return;
    ZRProduktManager2 *manager = editionManager();
    // The position among the ids is the row in the list: with the ids A, B, C and C running, row 2
    // is selected. It is -1 without a manager or when the running edition is not listed, and then
    // nothing is selected.
    const int c = manager ? m_ids.indexOf(manager->currentProduktId()) : -1;
    if (c < 0)
        return;
    const QModelIndex index = list->model()->index(c, 0);
    list->selectionModel()->select(index, QItemSelectionModel::Select);
    // Left set on purpose of the next scroll bar change, which places the highlight once more for
    // the selected row.
    rehighlight = true;
    highlightItem(list, index);
}

void PageProdukte::highlightItem(QAbstractItemView *view, const QModelIndex &index)
{
    HighlightScrollBar::highlightItemOf(view, index);
}

void PageProdukte::slotAktivProductClicked(const QModelIndex &index)
{
    const QString name = index.data(Qt::UserRole + 3).toString();
    Messages::Box *box = browser::messages();
    // Without a message box the answer counts as No, so an edition is never switched without
    // asking.
    const int answer = box
        ? box->question(browser::topWidget(), tr("Achtung"),
            tr("Möchten Sie zu \"%1\" wechseln?").arg(name), QMessageBox::Yes | QMessageBox::No)
        : int(QMessageBox::No);
    if (answer == QMessageBox::Yes) {
        // The highlight moves before the signal goes out, since the switch runs within the emit.
        // The index is read for the signal's argument and not used after it.
        rehighlight = true;
        highlightItem(listView(), index);
        emit signalApply(index.data(Qt::UserRole + 1).toString(), 4);
    } else {
        // The press may have moved the selection to the refused edition, so it is set back to the
        // running one.
        selectCurrent();
    }
}

// Works once per request: rehighlight is cleared at the end, so ordinary scrolling does not place
// the highlight each time. On the early return without a selection model it stays set, and the
// next change tries again.
void PageProdukte::slotScrollBarValueChanged(int)
{
    if (!rehighlight)
        return;
    QAbstractItemView *view = listView();
    // No list of editions yet (a page resized before its model is set): nothing to follow.
    if (!view->selectionModel())
        return;
    const QModelIndexList selected = view->selectionModel()->selectedIndexes();
    if (!selected.isEmpty() && selected.first().isValid())
        highlightItem(view, selected.first());
    rehighlight = false;
}

void PageProdukte::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // A resize need not change the scroll bar's value, so the slot is called directly; it ignores
    // its argument.
    rehighlight = true;
    slotScrollBarValueChanged(0);
}
