/*
 * Shows the edition map as a column of tiles in a scroll area and passes their clicks to the
 * manager. setProdukte keeps a pointer to the map, fits the number of tiles to it and lets
 * buildTiles refill them in map order. The id-based calls go through findTile, which reads the map
 * again at the time of the call, so the map must outlive its use here. Tiles are keyed by
 * position, not by id, so an edition can move to another tile after a rebuild.
 */
#include "products/ProduktWidget2.h"

#include "mainwindow/kit/FlickCharm.h"
#include "mainwindow/kit/ScrollArea.h"
#include "mainwindow/skin/MyUI.h"
#include "products/ProduktParser.h"
#include "products/Produktansicht.h"
#include "products/ZRProduktManager2.h"

#include <QEvent>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {
// One charm serves every tile list of the program.
FlickCharm *sharedFlickCharm()
{
    // Created on the first call and owned by the application object, so no list may delete it.
    static FlickCharm *charm = new FlickCharm(QCoreApplication::instance());
    return charm;
}
} // namespace

ProduktWidget2::ProduktWidget2(QWidget *parent, ZRProduktManager2 *manager)
    : QWidget(parent)
    , manager(manager)
{
    setObjectName(QStringLiteral("produktwidget2"));
    resize(801, 567);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setMinimumSize(0, 0);

    outerLayout = new QVBoxLayout(this);
    outerLayout->setObjectName(QStringLiteral("verticalLayout_4"));
    outerLayout->setSpacing(0);
    outerLayout->setContentsMargins(0, 0, 0, 0);
    m_scrollArea = new ScrollArea(this);
    m_scrollArea->setObjectName(QStringLiteral("scrollArea"));
    m_scrollArea->setMinimumSize(0, 0);
    m_scrollArea->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    m_scrollArea->setFrameShape(QFrame::NoFrame);
    m_scrollArea->setFrameShadow(QFrame::Plain);
    m_scrollArea->setLineWidth(0);
    m_scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_scrollArea->setWidgetResizable(true);
    m_scrollArea->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    outerLayout->addWidget(m_scrollArea);

    contents = new QWidget;
    contents->setObjectName(QStringLiteral("scrollAreaWidgetContents"));
    contents->setGeometry(0, 0, 801, 16);
    contents->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    contents->setMinimumSize(0, 0);
    tileLayout = new QVBoxLayout(contents);
    tileLayout->setObjectName(QStringLiteral("verticalLayout"));
    tileLayout->setSpacing(5);
    tileLayout->setContentsMargins(5, 5, 5, 5);
    m_scrollArea->setWidget(contents);

    MyUI::instance()->scaleLayouts({outerLayout, tileLayout});

    sharedFlickCharm()->activateOn(m_scrollArea);
    // The charm hides the bars; they stay visible while flicking works.
    m_scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    connect(m_scrollArea->verticalScrollBar(), &QScrollBar::rangeChanged, m_scrollArea,
        &ScrollArea::slotRangeChanged);

    m_scrollArea->setAttribute(Qt::WA_TranslucentBackground);
    contents->setAttribute(Qt::WA_TranslucentBackground);
    retranslate();
    MyUI::instance()->styleProduktWidget2(this);
}

// A null map is allowed: it counts as zero records, so the existing tiles are removed and
// buildTiles returns at once.
void ProduktWidget2::setProdukte(const QMap<QString, ProduktInfo> *map)
{
    produkte = map;
    // Read before tiles are removed or hidden, since a shorter list can shrink the bar's range and
    // move its value. It is set again at the end.
    scrollPosition = m_scrollArea->verticalScrollBar()->value();
    const int records = map ? map->size() : 0;
    // Surplus tiles go from the end, so the keys stay 0, 1, 2 and so on without gaps. With 5 tiles
    // and 3 records, tiles 4 and 3 are removed. deleteLater keeps a tile alive until control is
    // back in the event loop, so a call still running in it can finish.
    while (!tiles.isEmpty() && tiles.size() > records) {
        const auto last = std::prev(tiles.end());
        tileLayout->removeWidget(last.value());
        last.value()->deleteLater();
        tiles.erase(last);
    }
    for (Produktansicht *tile : qAsConst(tiles)) {
        tile->hide();
        tile->resetState();
    }
    buildTiles();
    m_scrollArea->verticalScrollBar()->setValue(scrollPosition);
}

void ProduktWidget2::buildTiles()
{
    if (!produkte)
        return;
    int number = 0;
    for (auto it = produkte->cbegin(); it != produkte->cend(); ++it) {
        // value() gives null for a number without a tile, and one is then made. The map is sorted
        // by id: with "a" and "c" shown in tiles 0 and 1, adding "b" puts it in tile 1, and "c"
        // moves to a new tile 2.
        Produktansicht *tile = tiles.value(number);
        if (!tile) {
            tile = new Produktansicht(contents);
            tile->setObjectName(QStringLiteral("produkt_%1").arg(number));
            // Queued, so the manager's slot runs from the event loop after the tile has finished
            // its own click handling, and not in the middle of it.
            connect(tile, &Produktansicht::signalButtonClicked, manager,
                &ZRProduktManager2::slotButtonClicked, Qt::QueuedConnection);
            tileLayout->addWidget(tile);
            tiles.insert(number, tile);
        }
        tile->setProdukt(&it.value());
        tile->show();
        ++number;
    }
}

Produktansicht *ProduktWidget2::findTile(const QString &id) const
{
    for (Produktansicht *tile : tiles) {
        if (id.isEmpty()) {
            if (!produkte)
                continue;
            // The selected flag is read from the map, as a tile keeps only the id. A tile whose id
            // is no longer in the map is passed over.
            const auto record = produkte->constFind(tile->produktId());
            if (record != produkte->cend() && record->selected)
                return tile;
        } else if (tile->produktId() == id) {
            return tile;
        }
    }
    return nullptr;
}

// True means that a tile was found, not that the click had an effect: a tile whose button is
// disabled ignores it.
bool ProduktWidget2::selectEdition(const QString &id)
{
    Produktansicht *tile = findTile(id);
    if (!tile)
        return false;
    tile->clickSelect();
    return true;
}

// Goes past the button, so it also reaches the manager while the button is disabled, and the
// tile's status line and indicator stay as they are.
void ProduktWidget2::applyEdition(const QString &id)
{
    if (Produktansicht *tile = findTile(id))
        tile->emitSelect();
}

void ProduktWidget2::refreshTile(const QString &id)
{
    if (Produktansicht *tile = findTile(id))
        tile->resetState();
}

void ProduktWidget2::retranslate()
{
    // Only the texts change: a rebuild would reset a tile that is starting its edition and
    // let its select button start it a second time.
    for (Produktansicht *tile : qAsConst(tiles))
        tile->retranslate();
}

void ProduktWidget2::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}
