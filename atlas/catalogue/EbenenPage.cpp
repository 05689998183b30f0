/*
 * Builds and runs the layer page: master boxes at the top, one row per layer in a scroll area, and
 * buttons to save, load or reset the choice. setLayerStates feeds it, rebuilding the rows and then
 * deriving the state of the master and drawing boxes from them. Clicks arrive through
 * slotClickedItem for the page's own buttons and slotButtonClicked for the rows; both bring the
 * boxes into agreement, and layer changes end in applyLayers, which turns the checked rows into
 * names for the active view or a running lesson. Drawings take another path, straight to the
 * active view's PaintItemManager.
 */
#include "catalogue/EbenenPage.h"

#include "catalogue/Ebenen.h"
#include "catalogue/Ebenenansicht.h"
#include "core/AppContext.h"
#include "core/CommandLine.h"
#include "core/Messages.h"
#include "core/ProduktContext.h"
#include "core/ShellHooks.h"
#include "drawing/PaintItemManager.h"
#include "drawing/UtilsWidget.h"
#include "lessons/DragAndDropManager2.h"
#include "lessons/LektionenManager.h"
#include "mainwindow/kit/Button.h"
#include "mainwindow/kit/FlickCharm.h"
#include "mainwindow/kit/FormParts.h"
#include "mainwindow/kit/MainWindowHost.h"
#include "mainwindow/kit/ScrollArea.h"
#include "mainwindow/skin/MyUI.h"
#include "mainwindow/skin/SkinColors.h"
#include "mainwindow/skin/StyleSheets.h"
#include "mapview/MainGraphicsView.h"
#include "mapview/MapViewManager.h"
#include "mapview/ViewScene2.h"
#include "mapview/ZRViewControl.h"
#include "mapview/ZRViewObject.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QScrollBar>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace {

// Null while there is no application context or product, or when no view is active; callers have
// to check.
ZRViewObject *ebenenActiveView()
{
    AppContext *a = AppContext::instance();
    return a && a->produkt() ? a->produkt()->viewControl()->activeView() : nullptr;
}

PaintItemManager *ebenenController()
{
    ZRViewObject *view = ebenenActiveView();
    return view ? view->drawingController() : nullptr;
}

FlickCharm *ebenenCharm()
{
    // One charm serves every page. It is created on first use and not deleted, so it outlives the
    // pages it was activated for.
    static FlickCharm *charm = new FlickCharm;
    return charm;
}

QWidget *ebenenSeparator(QWidget *parent, const char *name)
{
    auto *line = new QWidget(parent);
    line->setObjectName(QLatin1String(name));
    line->setFixedHeight(1);
    line->setStyleSheet(backgroundColorStyle(100));
    return line;
}

QHBoxLayout *headerRow(QWidget *row, const char *layoutName)
{
    auto *layout = new QHBoxLayout(row);
    layout->setObjectName(QLatin1String(layoutName));
    layout->setSpacing(5);
    layout->setContentsMargins(10, 5, 10, 5);
    return layout;
}

// The names the page sent last, for tutor lessons and tests.
QStringList lastNames;

} // namespace

EbenenPage::EbenenPage(QWidget *parent)
    : QWidget(parent)
    , m_buttons(new QButtonGroup)
{
    setObjectName(QStringLiteral("pageEbenen"));
    resize(800, 424);
    auto *page = new QVBoxLayout(this);
    page->setObjectName(QStringLiteral("verticalLayout"));
    page->setSpacing(0);
    page->setContentsMargins(0, 0, 0, 0);

    QWidget *header = namedWidget(this, "header_ebenen");
    QHBoxLayout *headerLayout = headerRow(header, "horizontalLayout_6");
    m_title = new QLabel(header);
    m_title->setObjectName(QStringLiteral("label_8"));
    m_title->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    headerLayout->addWidget(m_title);
    headerLayout->addItem(new QSpacerItem(240, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_labelsTitle = new QLabel(header);
    m_labelsTitle->setObjectName(QStringLiteral("label_9"));
    m_labelsTitle->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    headerLayout->addWidget(m_labelsTitle);
    page->addWidget(header);

    // The id given here is the one slotClickedItem switches on and button() looks up, so each id
    // may be used for one button only.
    auto makeBox = [&](QWidget *row, const char *name, int id, bool on) {
        auto *box = new QCheckBox(row);
        box->setObjectName(QLatin1String(name));
        box->setChecked(on);
        m_buttons->addButton(box, id);
        return box;
    };
    auto makeButton = [&](QWidget *row, const char *name, int id, bool checkable) {
        auto *button = new Button(row);
        button->setObjectName(QLatin1String(name));
        button->setCheckable(checkable);
        m_buttons->addButton(button, id);
        return button;
    };

    QWidget *master = namedWidget(this, "header_ebenen_2");
    m_masterLayout = headerRow(master, "horizontalLayout_7");
    m_masterLayout->addWidget(makeBox(master, "chkBoxEbenen", AllMapParts, true));
    Button *allContent = makeButton(master, "lblAllContent", AllContent, true);
    m_masterLayout->addWidget(allContent);
    m_masterLayout->addItem(new QSpacerItem(422, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_masterLayout->addWidget(makeBox(master, "chkBoxBeschriftung", AllLabels, true));
    page->addWidget(master);
    page->addWidget(ebenenSeparator(this, "ebenenTrenner2"));

    QWidget *drawing = namedWidget(this, "header_ebenen_3");
    m_drawingLayout = headerRow(drawing, "horizontalLayout_8");
    m_drawingLayout->addWidget(makeBox(drawing, "chkBoxPaintItem", Drawings, false));
    Button *allDrawings = makeButton(drawing, "lblPaintItemContent", AllDrawings, true);
    m_drawingLayout->addWidget(allDrawings);
    m_drawingLayout->addItem(
        new QSpacerItem(422, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_drawingLayout->addWidget(makeBox(drawing, "chkBoxTextItem", DrawingTexts, false));
    page->addWidget(drawing);
    page->addWidget(ebenenSeparator(this, "ebenenTrenner2_5"));
    // Vertically centred; left is the default without a horizontal flag.
    allContent->textAlignment = Qt::AlignVCenter;
    allDrawings->textAlignment = Qt::AlignVCenter;

    auto *area = new ScrollArea(this);
    m_scrollArea = area;
    area->setObjectName(QStringLiteral("scrollArea"));
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setAlignment(Qt::AlignTop);
    m_content = new QWidget;
    m_content->setObjectName(QStringLiteral("scrollAreaWidgetContents"));
    area->setWidget(m_content);
    page->addWidget(area, 1);

    QWidget *footer = namedWidget(this, "footer_ebenen");
    auto *footerLayout = new QVBoxLayout(footer);
    footerLayout->setObjectName(QStringLiteral("verticalLayout_4"));
    footerLayout->setSpacing(0);
    footerLayout->setContentsMargins(0, 0, 0, 0);
    footerLayout->addWidget(ebenenSeparator(footer, "ebenenTrenner3"));
    QWidget *grid = namedWidget(footer, "widget_7");
    auto *gridLayout = new QGridLayout(grid);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    gridLayout->setSpacing(5);
    gridLayout->setContentsMargins(5, 5, 5, 5);
    gridLayout->addWidget(makeButton(grid, "btnStarterKarte", StarterMap, false), 0, 1, 1, 2);
    gridLayout->addItem(
        new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 1, 0);
    gridLayout->addWidget(makeButton(grid, "btnAuswahlMerken", SaveChoice, false), 1, 1);
    gridLayout->addWidget(makeButton(grid, "btnAuswahlLaden", LoadChoice, false), 1, 2);
    gridLayout->addItem(
        new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 1, 3);
    footerLayout->addWidget(grid);
    page->addWidget(footer);
    MyUI::instance()->scaleLayouts(
        {page, headerLayout, m_masterLayout, m_drawingLayout, footerLayout, gridLayout});

    // A button group is exclusive by default, which would let only one of these checkable boxes be
    // on at a time.
    m_buttons->setExclusive(false);
    // buttonClicked comes from a user's click or from click(), not from setChecked. That lets the
    // code below set boxes without re-entering the slot, but it must call slotClickedItem itself
    // where the effect of a click is wanted.
    connect(m_buttons.get(), QOverload<int>::of(&QButtonGroup::buttonClicked), this,
        &EbenenPage::slotClickedItem);
    ebenenCharm()->activateOn(area);
    connect(
        area->verticalScrollBar(), &QScrollBar::rangeChanged, this, &EbenenPage::slotRangeChanged);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_rowLayout = new QVBoxLayout(m_content);
    m_rowLayout->setObjectName(QStringLiteral("vl"));
    m_rowLayout->setSpacing(0);
    m_rowLayout->setContentsMargins(0, 0, 0, 0);
    // The spacer takes what room the rows leave: in a panel taller than its rows they keep
    // their own height instead of stretching into tall blocks.
    m_endSpacer = new QSpacerItem(20, 4, QSizePolicy::Minimum, QSizePolicy::Expanding);
    m_rowLayout->addItem(m_endSpacer);

    // Runs after all the buttons have been made, since findChildren sees only those that already
    // exist.
    for (Button *b : findChildren<Button *>()) {
        b->backgroundColor = skinColor(102);
        b->textColor = skinColor(120);
    }
    setStyleSheet(QStringLiteral("QLabel { %1 }").arg(colorStyle(110)));
    m_content->setStyleSheet(backgroundColorStyle(100));
    MyUI::instance()->styleEbenenPage(this);
    retranslate();
    // Starts the page without layers: one blank row, and the buttons disabled except where the
    // active view already has drawings or texts.
    setLayerStates(nullptr);
}

EbenenPage::~EbenenPage()
{
    // The layout deletes the items it holds, so the spacer is deleted here only when it is not in
    // the layout; otherwise it would be freed twice. The layout still exists at this point because
    // child objects go later, in the base class destructor.
    if (m_rowLayout->indexOf(m_endSpacer) < 0)
        delete m_endSpacer;
}

void EbenenPage::retranslate()
{
    button(AllContent)->setText(tr("Alle Inhalte"));
    button(AllDrawings)->setText(tr("Zeichnungen"));
    button(AllLabels)->setText(tr("Beschriftung"));
    button(StarterMap)->setText(tr("Starterkarte"));
    button(StarterMap)->setToolTip(tr("Starterkarte anzeigen"));
    button(SaveChoice)->setText(tr("Auswahl speichern"));
    button(SaveChoice)->setToolTip(tr("Ebenenauswahl speichern"));
    button(LoadChoice)->setText(tr("Auswahl laden"));
    button(LoadChoice)->setToolTip(tr("Gespeicherte Ebenenauswahl laden"));
    m_labelsTitle->setText(tr("Beschriftung"));
    m_title->setText(tr("Ebenen"));
}

QAbstractButton *EbenenPage::button(int id) const
{
    // Null for an id without a button. checked, setChecked and enabled use the result without a
    // test, so they need an id registered in the constructor.
    return m_buttons->button(id);
}

QWidget *EbenenPage::row(const char *name) const
{
    return findChild<QWidget *>(QLatin1String(name));
}

bool EbenenPage::checked(int id) const
{
    return button(id)->isChecked();
}

void EbenenPage::setChecked(int id, bool on)
{
    button(id)->setChecked(on);
}

bool EbenenPage::enabled(int id) const
{
    return button(id)->isEnabled();
}

QStringList EbenenPage::layerNames() const
{
    return lastNames;
}

// Reads the rows as they stand and changes no boxes, so callers finish updating the rows first.
// Names come out in row order, the map part before the text part of the same row.
void EbenenPage::applyLayers()
{
    ZRViewObject *view = ebenenActiveView();
    // A grey scene is first switched through the coloured overlay tool; this happens in tutor mode
    // too, before the lesson gets the names.
    if (view && view->scene() && view->scene()->isGrey()) {
        AppContext *a = AppContext::instance();
        MainWindowHost *window = a->produkt()->skinManager();
        window->utilsWidget()->triggerTool(UtilsWidget::ColoredOverlay);
    }
    QStringList names;
    for (Ebenenansicht *r : qAsConst(m_rows)) {
        if (r->layerIndex == -1 || !r->layer())
            continue;
        if (r->isChecked(0))
            names.append(r->layer()->name);
        if (r->layer()->hasParts() && r->isChecked(1))
            names.append(r->layer()->name + QStringLiteral(" Beschriftung"));
    }
    // With one row of map and text and one of map only, m_partCount is 3: three names are replaced
    // by "Alle", while two are sent one by one. The order of the two tests matters: without any
    // layer rows both numbers are 0, so "Alle" is sent, and "Stumme Karte" is left for rows that
    // are all unchecked.
    if (m_partCount == names.size())
        names = QStringList {QStringLiteral("Alle")};
    if (names.isEmpty())
        names = QStringList {QStringLiteral("Stumme Karte")};
    lastNames = names;
    // While an author arranges a lesson, the choice goes to the lesson (and its export).
    AppContext *a = AppContext::instance();
    if (CommandLine::isTutorMode() && a && a->produkt() && a->produkt()->hasLektionenManager()
        && a->produkt()->lektionenManager()->isLessonRunning()) {
        a->produkt()->lektionenManager()->dragAndDrop()->setLessonLayers(names);
        return;
    }
    if (view)
        view->showLayers(names);
}

// Switching on reaches only the last of the radio rows, as they exclude each other; switching off
// clears them all. With radio rows A and B, B being last, "on" leaves A off and B on.
void EbenenPage::setAllParts(int part, bool on)
{
    for (Ebenenansicht *r : qAsConst(m_rows)) {
        if (r->layerIndex == -1 || !r->layer())
            continue;
        const LayerState *s = r->layer();
        r->setChecked(part, s->radio ? (on && s->lastRadio) : on);
    }
}

// Tells whether the master box for maps should be on. The drawings box counts only while it is
// enabled, and of the radio rows only the last one counts, matching what setAllParts checks.
// Choosing another radio row therefore makes this false. Without layer rows the loop finds nothing
// against it.
bool EbenenPage::allMapPartsChecked() const
{
    if (enabled(AllDrawings) && enabled(Drawings) && !checked(Drawings))
        return false;
    for (Ebenenansicht *r : m_rows) {
        if (r->layerIndex == -1 || !r->layer())
            continue;
        const LayerState *s = r->layer();
        if (!s->textOnly && (!s->radio || s->lastRadio) && !r->isChecked(0))
            return false;
    }
    return true;
}

bool EbenenPage::allTextPartsChecked() const
{
    if (enabled(AllDrawings) && enabled(DrawingTexts) && !checked(DrawingTexts))
        return false;
    for (Ebenenansicht *r : m_rows) {
        if (r->layerIndex == -1 || !r->layer())
            continue;
        // Rows without a text part are passed over here, or a single map-only layer would keep the
        // label box off for good.
        const LayerState *s = r->layer();
        if ((!s->radio || s->lastRadio) && s->hasParts() && !r->isChecked(1))
            return false;
    }
    return true;
}

// Derives both master boxes from the rows, then AllContent from the two. AllContent goes on when
// both are on and off when both are off; with one on and one off it keeps its value. The label box
// still holds its old value during the first half, which is why the test is repeated after it is
// set.
void EbenenPage::updateAllBoxes()
{
    const bool maps = allMapPartsChecked();
    setChecked(AllMapParts, maps);
    if (maps) {
        if (checked(AllMapParts) && checked(AllLabels) && !checked(AllContent))
            setChecked(AllContent, true);
    } else if (!checked(AllMapParts) && !checked(AllLabels) && checked(AllContent)) {
        setChecked(AllContent, false);
    }
    const bool texts = allTextPartsChecked();
    setChecked(AllLabels, texts);
    if (texts) {
        if (checked(AllMapParts) && checked(AllLabels) && !checked(AllContent))
            setChecked(AllContent, true);
    } else if (!checked(AllMapParts) && !checked(AllLabels) && checked(AllContent)) {
        setChecked(AllContent, false);
    }
}

// Carries a change of one box to the boxes that depend on it. The box of the given kind must
// already have its new value. Masters push their value down to the drawings and rows; the drawing
// boxes push theirs up to AllDrawings and their master.
void EbenenPage::syncBoxes(int kind)
{
    auto uncheckAllWhenNone = [this] {
        if (!checked(AllMapParts) && !checked(AllLabels) && checked(AllContent))
            setChecked(AllContent, false);
    };
    if (kind == AllMapParts || kind == AllLabels) {
        const int drawingBox = kind == AllMapParts ? Drawings : DrawingTexts;
        if (enabled(drawingBox)) {
            setChecked(drawingBox, checked(kind));
            // Runs the drawing box's click handling, which comes back into this method with the
            // drawing kind. It ends there: the master already has the same value, so neither
            // branch that changes a master applies.
            slotClickedItem(drawingBox);
        }
        // The button id doubles as the part index of a row, so AllMapParts and AllLabels have to
        // equal the rows' numbers for map and text, 0 and 1.
        setAllParts(kind, checked(kind));
        uncheckAllWhenNone();
        // One master going on is enough to switch AllContent on here, whereas it takes both going
        // off to clear it.
        if (checked(kind) && !checked(AllContent))
            setChecked(AllContent, true);
        return;
    }
    if (kind != Drawings && kind != DrawingTexts)
        return;
    const int master = kind == Drawings ? AllMapParts : AllLabels;
    // AllDrawings is on while at least one of the two drawing boxes is, and goes off only with the
    // second.
    if (!checked(Drawings) && !checked(DrawingTexts) && checked(AllDrawings))
        setChecked(AllDrawings, false);
    if (checked(kind) && !checked(AllDrawings))
        setChecked(AllDrawings, true);
    // One unchecked drawing box is enough to clear its master, but setting the master again also
    // needs all the matching rows, hence the full test below.
    if (!checked(kind) && checked(master)) {
        setChecked(master, false);
        uncheckAllWhenNone();
    }
    const bool all = kind == Drawings ? allMapPartsChecked() : allTextPartsChecked();
    if (checked(kind) && !checked(master) && all) {
        setChecked(master, true);
        if (checked(AllMapParts) && checked(AllLabels) && !checked(AllContent))
            setChecked(AllContent, true);
    }
}

// The starter map can be chosen only if some layer belongs to the entry layers and at least one
// row differs from them. Going back to the entry state by hand disables the button again.
void EbenenPage::updateStarterButton()
{
    bool differs = false;
    for (Ebenenansicht *r : qAsConst(m_rows)) {
        if (r->layerIndex == -1 || !r->layer())
            continue;
        if (r->isChecked(0) != r->layer()->mapInEntryLayers
            || r->isChecked(1) != r->layer()->textInEntryLayers)
            differs = true;
    }
    button(StarterMap)->setEnabled(m_hasEntryLayers && differs);
}

// Takes the state of one drawing kind, texts or drawings, from the active view's manager. If this
// kind is absent but the other is present, AllDrawings is left alone, since the other kind still
// needs it; it is disabled only when both are absent. Without a manager both count as absent.
void EbenenPage::updateDrawingBoxes(bool texts)
{
    PaintItemManager *c = ebenenController();
    const bool d = c && c->hasDrawingItems();
    const bool t = c && c->hasTextItems();
    if (texts) {
        if (t) {
            button(AllDrawings)->setEnabled(true);
            setChecked(AllDrawings, c->areTextsShown());
        } else if (!d) {
            button(AllDrawings)->setEnabled(false);
            setChecked(AllDrawings, false);
        }
        button(DrawingTexts)->setEnabled(t);
        setChecked(DrawingTexts, c && c->areTextsShown());
    } else {
        if (d) {
            button(AllDrawings)->setEnabled(true);
            setChecked(AllDrawings, c->areDrawingsShown());
        } else if (!t) {
            button(AllDrawings)->setEnabled(false);
            setChecked(AllDrawings, false);
        }
        button(Drawings)->setEnabled(d);
        setChecked(Drawings, c && c->areDrawingsShown());
    }
    updateAllBoxes();
}

// Handles a click after the button has taken its new state, so checked(id) is the value wanted.
// Also called directly, after setChecked, to give a box set by code the effect of a click.
void EbenenPage::slotClickedItem(int id)
{
    PaintItemManager *c = ebenenController();
    switch (id) {
    case AllMapParts:
    case AllLabels:
        syncBoxes(id);
        updateStarterButton();
        applyLayers();
        break;
    case Drawings:
    case DrawingTexts:
        // Visibility changes at once in the manager, so no new layer composition is requested for
        // a drawing box.
        if (c)
            c->setItemsVisible(checked(id), id == DrawingTexts);
        syncBoxes(id);
        updateStarterButton();
        break;
    case AllContent:
        // AllContent is read again for the labels; the first syncBoxes leaves it as it is, because
        // the map box already has the same value by then.
        setChecked(AllMapParts, checked(AllContent));
        syncBoxes(AllMapParts);
        setChecked(AllLabels, checked(AllContent));
        syncBoxes(AllLabels);
        updateStarterButton();
        applyLayers();
        break;
    case AllDrawings:
        if (enabled(Drawings)) {
            setChecked(Drawings, checked(AllDrawings));
            slotClickedItem(Drawings);
        }
        if (enabled(DrawingTexts)) {
            setChecked(DrawingTexts, checked(AllDrawings));
            slotClickedItem(DrawingTexts);
        }
        updateStarterButton();
        break;
    case Apply: applyLayers(); break;
    case SaveChoice:
        button(LoadChoice)->setEnabled(true);
        // The choice is held in memory under the row index, replacing the one saved before. Key -1
        // cannot clash with a row and holds the pair for drawings and texts.
        m_saved.clear();
        for (auto it = m_rows.cbegin(); it != m_rows.cend(); ++it) {
            if (it.value()->layerIndex != -1)
                m_saved.insert(
                    it.key(), qMakePair(it.value()->isChecked(0), it.value()->isChecked(1)));
        }
        m_saved.insert(-1, qMakePair(checked(Drawings), checked(DrawingTexts)));
        break;
    case LoadChoice: {
        if (m_saved.isEmpty())
            break;
        for (auto it = m_rows.cbegin(); it != m_rows.cend(); ++it) {
            if (it.value()->layerIndex == -1)
                continue;
            // A row without a saved entry is switched off rather than left as it was.
            const QPair<bool, bool> state = m_saved.value(it.key(), qMakePair(false, false));
            it.value()->setChecked(0, state.first);
            it.value()->setChecked(1, state.second);
        }
        const QPair<bool, bool> drawings = m_saved.value(-1, qMakePair(false, false));
        // Saved drawing states are applied only to kinds the view has now; otherwise a box with
        // nothing behind it would be checked.
        if (c && c->hasDrawingItems()) {
            c->setItemsVisible(drawings.first, false);
            setChecked(Drawings, drawings.first);
        }
        if (c && c->hasTextItems()) {
            c->setItemsVisible(drawings.second, true);
            setChecked(DrawingTexts, drawings.second);
        }
        updateAllBoxes();
        updateStarterButton();
        applyLayers();
        break;
    }
    case StarterMap: {
        AppContext *a = AppContext::instance();
        // The question comes before the rows are overwritten, because saving reads them. click()
        // raises buttonClicked, so the choice is stored before the loop below starts. Without a
        // message object the reset goes ahead unasked.
        if (a && Messages::shared()
            && Messages::shared()->question(ShellHooks::topWidget(), tr("Ebenenauswahl"),
                   tr("Möchten Sie die aktuelle Ebenenauswahl speichern?"),
                   QMessageBox::Yes | QMessageBox::No)
                == QMessageBox::Yes)
            button(SaveChoice)->click();
        for (Ebenenansicht *r : qAsConst(m_rows)) {
            if (r->layerIndex == -1 || !r->layer())
                continue;
            r->setChecked(0, r->layer()->mapInEntryLayers);
            r->setChecked(1, r->layer()->textInEntryLayers);
        }
        updateAllBoxes();
        // The rows have just been set to the entry layers, so there is nothing left to go back to.
        button(StarterMap)->setEnabled(false);
        applyLayers();
        break;
    }
    default: break;
    }
}

// eId is the row's index, the same key as in m_rows and m_radioRows. A click in a radio row clears
// both parts of the other radio rows, whether the clicked box went on or off; rows outside the
// radio group are not touched.
void EbenenPage::slotButtonClicked(int eId, int)
{
    if (m_radioRows.contains(eId)) {
        for (auto it = m_rows.cbegin(); it != m_rows.cend(); ++it) {
            if (it.key() == eId || !m_radioRows.contains(it.key()))
                continue;
            Ebenenansicht *r = it.value();
            if (r->isChecked(0))
                r->setChecked(0, false);
            if (r->layer() && r->layer()->hasParts() && r->isChecked(1))
                r->setChecked(1, false);
        }
    }
    updateAllBoxes();
    updateStarterButton();
    applyLayers();
}

void EbenenPage::slotRangeChanged(int, int max)
{
    // The maximum is 0 while the rows fit; otherwise a scroll bar takes room and the two header
    // rows get a wider right margin. At a scale of 1.5 that is 22 instead of 7, both cut to whole
    // pixels.
    const int right = int((max != 0 ? 15 : 5) * MyUI::scale());
    for (QBoxLayout *layout : {m_masterLayout, m_drawingLayout}) {
        QMargins m = layout->contentsMargins();
        m.setRight(right);
        layout->setContentsMargins(m);
    }
}

// Replaces the page's layers; null or an empty list leaves one blank row. The order counts:
// buttons are enabled as a group first, then corrected one by one, and the rows must exist before
// the drawing boxes are updated, because the master boxes are worked out from them.
void EbenenPage::setLayerStates(QList<LayerState *> *states)
{
    m_partCount = 0;
    m_hasEntryLayers = false;
    m_radioRows.clear();
    int count = 0;
    if (states && !states->isEmpty()) {
        for (const LayerState *s : qAsConst(*states)) {
            if (!s)
                continue;
            if (!s->textOnly)
                ++count;
            if (s->hasParts())
                ++count;
            if (s->mapInEntryLayers || s->textInEntryLayers)
                m_hasEntryLayers = true;
        }
    }
    const bool usable = count > 0;
    for (QAbstractButton *b : m_buttons->buttons())
        b->setEnabled(usable);
    if (usable) {
        // The saved choice is dropped below, its row indexes belonging to the old layers, so there
        // is nothing to load until the next save.
        button(LoadChoice)->setEnabled(false);
        // Positions in the list are the row keys buildRows uses; null entries keep their position.
        for (int i = 0; i < states->size(); ++i)
            if (states->at(i) && states->at(i)->radio)
                m_radioRows.append(i);
    }
    buildRows(states);
    updateDrawingBoxes(false);
    updateDrawingBoxes(true);
    m_saved.clear();
    updateStarterButton();
    // Counts the names a full choice gives, which applyLayers compares with to send "Alle". It
    // stays 0 until the rows are built.
    for (Ebenenansicht *r : qAsConst(m_rows))
        if (r->layerIndex != -1 && r->layer())
            m_partCount += r->layer()->hasParts() ? 2 : 1;
}

// Reuses the row widgets instead of making new ones: surplus rows go from the highest key down,
// the rest are hidden and cleared, then filled and shown. The row of a null state stays hidden.
void EbenenPage::buildRows(QList<LayerState *> *states)
{
    const bool empty = !states || states->isEmpty();
    const int n = empty ? 1 : states->size();
    while (m_rows.size() > n) {
        Ebenenansicht *r = m_rows.take(m_rows.lastKey());
        m_rowLayout->removeWidget(r);
        r->hide();
        // Deletion waits for the event loop, so a row whose signal is still being handled is not
        // destroyed under it.
        r->deleteLater();
    }
    for (Ebenenansicht *r : qAsConst(m_rows)) {
        r->hide();
        r->clear();
    }
    // New rows are appended to the layout, so the spacer has to be out of it while they are added,
    // or they would land below it. removeItem does not delete it, and it goes back in at the end.
    m_rowLayout->removeItem(m_endSpacer);
    auto rowAt = [this](int i) {
        Ebenenansicht *r = m_rows.value(i);
        if (!r) {
            r = new Ebenenansicht(m_content);
            // Connected only when the row is created; connecting again on reuse would make one
            // click run the slot several times.
            connect(r, &Ebenenansicht::signalButtonClicked, this, &EbenenPage::slotButtonClicked);
            m_rowLayout->addWidget(r);
            m_rows.insert(i, r);
        }
        return r;
    };
    for (int i = 0; i < n; ++i) {
        if (empty) {
            Ebenenansicht *r = rowAt(0);
            r->clear();
            r->setObjectName(QStringLiteral("ebene_%1").arg(r->layerIndex));
            r->show();
            continue;
        }
        const LayerState *s = states->at(i);
        if (!s)
            continue;
        Ebenenansicht *r = rowAt(i);
        r->layerIndex = i;
        r->setObjectName(QStringLiteral("ebene_%1").arg(i));
        r->setLayer(s);
        // Radio rows before the last start with both boxes off, so at most one of the group is on
        // when the page opens.
        if (s->radio && !s->lastRadio) {
            r->setChecked(0, false);
            r->setChecked(1, false);
        }
        r->show();
    }
    m_rowLayout->addItem(m_endSpacer);
}

int EbenenPage::contentWidth() const
{
    int width = 0;
    // Takes the widest row by its size hint, not its present width, so the result does not depend
    // on how wide the panel is now. It is 0 without rows.
    for (Ebenenansicht *r : m_rows)
        width = qMax(width, r->sizeHint().width());
    return width;
}

// The height the shown rows need, with the small spacer after them, not the height they have
// now: a panel fitted to the rows' present heights would keep any height it once had, and one
// without the spacer shows a scroll bar for its few pixels.
int EbenenPage::contentHeight() const
{
    return m_rowLayout->sizeHint().height();
}
