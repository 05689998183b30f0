/*
 * Builds the column of tool buttons and turns clicks into calls on the drawing controller, the
 * active map view and the panels it opens. The tools form an exclusive button group and the
 * actions a non-exclusive one; both groups, the header and the palette's paint modes end in
 * slotClickedItem, which first puts away what the previous tool left open and then acts on the id.
 * For a tool, triggerTool clicks the button instead of calling the slot, so the checked state and
 * the action stay together. The groups exist only after initialize(), which must follow the
 * constructor.
 */
#include "drawing/UtilsWidget.h"

#include "annotation/GraphicsPathItem.h"
#include "catalogue/Map.h"
#include "catalogue/WirtschaftManager.h"
#include "catalogue/WirtschaftTabMenu.h"
#include "core/ShellHooks.h"
#include "drawing/FontUtilsWidget.h"
#include "drawing/PaintItemManager.h"
#include "drawing/PaletteWidget.h"
#include "drawing/PanelTools.h"
#include "mainwindow/kit/Button.h"
#include "mainwindow/kit/HeaderWidget.h"
#include "mainwindow/kit/MainWindowHost.h"
#include "mainwindow/kit/UtilsItem.h"
#include "mainwindow/skin/IconStore.h"
#include "mainwindow/skin/MyUI.h"
#include "mapview/MainGraphicsView.h"
#include "mapview/MapViewTypes.h"
#include "mapview/SnapShot.h"
#include "mapview/ViewScene2.h"
#include "mapview/ZRViewControl.h"
#include "mapview/ZRViewObject.h"
#include "ui_HeaderWidget.h"

#include <QButtonGroup>
#include <QGraphicsScene>
#include <QMessageBox>

bool UtilsWidget::paletteNotYetPlaced = true;

namespace {

// retranslate() matches its tool tips to these rows by position, so a row that is added or moved
// needs the same change there.
struct ToolRow
{
    // Object name under which item() finds the button. It need not resemble the id: "Screenshot"
    // belongs to Section, while "Snapshot" belongs to Snapshot.
    const char *name;
    int id;
};

// Top to bottom.
const ToolRow toolRows[] = {
    {"Pointer", UtilsWidget::Pointer},
    {"Paint", UtilsWidget::Paint},
    {"Messen", UtilsWidget::Measure},
    {"Text", UtilsWidget::Text},
    {"Flag", UtilsWidget::Flag},
    {"Loeschen", UtilsWidget::Delete},
    {"Undo", UtilsWidget::Undo},
    {"Redo", UtilsWidget::Redo},
    {"Snapshot", UtilsWidget::Snapshot},
    {"Screenshot", UtilsWidget::Section},
    {"ColoredOverlay", UtilsWidget::ColoredOverlay},
    {"Notiz", UtilsWidget::Note},
};

// Scale numbers from which a measured distance is only an approximation, and below which the
// distance labels get one decimal.
constexpr int approximateFrom = 49999999;
constexpr int oneDecimalBelow = 500000;

// Relies on the tool ids being consecutive, 3157 to 3161; the next id, 3162, is already the action
// Delete.
bool isToolId(int id)
{
    return id >= UtilsWidget::Pointer && id <= UtilsWidget::Flag;
}

} // namespace

UtilsWidget::UtilsWidget(QWidget *mainWindow)
    : ZRWidget(QStringLiteral("werkzeugewidget"), mainWindow)
{
    resize(39, 449);
    setAutoFillBackground(true);
    static const char *const names[4]
        = {"verticalLayout_5", "verticalLayout_4", "verticalLayout_3", "verticalLayout_2"};
    panels::Frames frames = panels::buildFrames(this, names);
    header = new HeaderWidget(frames.inner);
    header->setObjectName(QStringLiteral("header"));
    frames.innerLayout->addWidget(header);
    body = namedWidget(frames.inner, "utilsBody");
    frames.innerLayout->addWidget(body);
    QBoxLayout *column = boxLayout(QBoxLayout::TopToBottom, body, "verticalLayout", 0);
    for (const ToolRow &row : toolRows) {
        auto *tool = new UtilsItem(body);
        tool->setObjectName(QLatin1String(row.name));
        tool->button()->setCheckable(true);
        column->addWidget(tool);
    }
    QList<QLayout *> layouts = frames.layouts;
    layouts << column;
    MyUI::instance()->scaleLayouts(layouts);
    header->connectClicked(this);

    for (const ToolRow &row : toolRows) {
        Button *b = item(QLatin1String(row.name))->button();
        b->indicatorVisible = row.id != Note;
        b->indicatorAlignment = Qt::AlignBottom;
    }
    // The first loop made every button checkable. These six are one-shot actions and lose that
    // again, which leaves the five tools and ColoredOverlay able to stay down.
    for (const char *name : {"Loeschen", "Undo", "Redo", "Snapshot", "Screenshot", "Notiz"})
        item(QLatin1String(name))->button()->setCheckable(false);

    // Both panels are built on the main window, not on this panel, and stay hidden until a tool
    // asks for them.
    m_textPanel = new FontUtilsWidget(mainWindow);
    m_palette = new PaletteWidget(mainWindow);
    m_textPanel->hide();
    m_palette->hide();
    // Paint modes arrive in the same slot as button ids, so slotClickedItem tells them apart by
    // the sender.
    connect(m_palette, &PaletteWidget::signalSetPaintMode, this, &UtilsWidget::slotClickedItem);
    MyUI::instance()->styleUtilsWidget(this);
    retranslate();
}

// This body runs before the base class deletes the child widgets, so the map-section tool and the
// groups go while the buttons still exist.
UtilsWidget::~UtilsWidget()
{
    delete m_snapShot;
    m_toolGroup.reset();
    m_actionGroup.reset();
}

UtilsItem *UtilsWidget::item(const QString &name) const
{
    return body->findChild<UtilsItem *>(name);
}

// Gives null for an id without a row, such as FoldLabel or RemoveSnapshotFrame.
Button *UtilsWidget::button(int id) const
{
    for (const ToolRow &row : toolRows)
        if (row.id == id)
            return item(QLatin1String(row.name))->button();
    return nullptr;
}

// Puts the buttons into their groups and starts with the pointer tool. Until this has run,
// checkedTool() gives -1 and triggerTool() ignores button ids.
void UtilsWidget::initialize()
{
    m_toolGroup = std::make_unique<QButtonGroup>();
    connect(m_toolGroup.get(), &QButtonGroup::idClicked, this, &UtilsWidget::slotClickedItem);
    m_toolGroup->setExclusive(true);
    for (int id = Pointer; id <= Flag; ++id)
        m_toolGroup->addButton(button(id), id);
    m_actionGroup = std::make_unique<QButtonGroup>();
    connect(m_actionGroup.get(), &QButtonGroup::idClicked, this, &UtilsWidget::slotClickedItem);
    // Not exclusive, so that ColoredOverlay can be released by a second click and no action
    // releases another.
    m_actionGroup->setExclusive(false);
    for (int id : {Delete, Undo, Redo, Snapshot, Section, ColoredOverlay, Note})
        m_actionGroup->addButton(button(id), id);
    button(Undo)->setEnabled(false);
    button(Redo)->setEnabled(false);
    m_textPanel->initialize(m_toolGroup.get(), m_actionGroup.get());
    m_palette->initialize();
    // Comes last because the click runs slotClickedItem at once, which uses both panels and the
    // group.
    button(Pointer)->click();
}

// Selects a tool or runs an action as if the user had clicked it. Snapshot, Note and unknown ids
// find no group and are ignored, and a disabled button does nothing, so Undo without history has
// no effect.
void UtilsWidget::triggerTool(int id)
{
    if (id == RemoveSnapshotFrame) {
        slotClickedItem(id);
        return;
    }
    QButtonGroup *group = nullptr;
    if (isToolId(id))
        group = m_toolGroup.get();
    else if (id == Delete || id == Redo || id == Undo || id == Section || id == ColoredOverlay)
        group = m_actionGroup.get();
    QAbstractButton *b = group ? group->button(id) : nullptr;
    if (!b)
        return;
    // A checked button of the exclusive group stays checked when clicked, so a tool ends up down
    // and its slot runs once. For ColoredOverlay the click releases it again, and the slot then
    // sets it to the state of the map.
    b->setChecked(true);
    b->click();
}

void UtilsWidget::setButtonEnabled(int id, bool enabled)
{
    QButtonGroup *group = nullptr;
    if (isToolId(id))
        group = m_toolGroup.get();
    else if (id == Delete || id == Redo || id == Undo || id == Section)
        group = m_actionGroup.get();
    if (QAbstractButton *b = group ? group->button(id) : nullptr)
        b->setEnabled(enabled);
}

// Creates the map-section tool on first use. Code that must not create it tests m_snapShot or
// hasSnapShot() instead.
SnapShot *UtilsWidget::snapShot()
{
    if (!m_snapShot)
        m_snapShot = new SnapShot(this, this);
    return m_snapShot;
}

int UtilsWidget::paletteHeight() const
{
    return m_palette->height();
}

void UtilsWidget::retranslate()
{
    header->setToolTip(tr("Kartenwerkzeuge"));
    const char *tips[] = {
        QT_TR_NOOP("Verschieben und Zoomen"),
        QT_TR_NOOP("Zeichenwerkzeug"),
        QT_TR_NOOP("Entfernungsmessung"),
        QT_TR_NOOP("Textwerkzeug"),
        QT_TR_NOOP("Signaturen hinzufügen"),
        QT_TR_NOOP("Alle eingefügten Zeichnungen, Texte, Signaturen und Notizen löschen"),
        QT_TR_NOOP("Aktion rückgängig"),
        QT_TR_NOOP("Aktion wiederherstellen"),
        QT_TR_NOOP("Screenshot der aktuellen Szene"),
        QT_TR_NOOP("Kartenausschnitt erstellen"),
        QT_TR_NOOP("Neutraler Hintergrund"),
        QT_TR_NOOP("Notiz einfügen"),
    };
    // Walks tips in step with toolRows; both need the same length and order.
    int i = 0;
    for (const ToolRow &row : toolRows)
        item(QLatin1String(row.name))->setToolTip(tr(tips[i++]));
    header->ui->lblMinimize->setToolTip(isFolded() ? tr("Maximieren") : tr("Minimieren"));
    if (m_snapShot)
        m_snapShot->retranslate();
    m_textPanel->retranslate();
}

// Hiding the panel takes its side panels along. The Paint button stays checked meanwhile, so
// showing the panel again brings the palette back. The null tests cover a call that comes before
// the constructor has made the panels.
void UtilsWidget::setVisible(bool visible)
{
    if (!visible && m_textPanel && m_textPanel->isVisible())
        m_textPanel->slotClickedItem(FontUtilsWidget::CloseKeep);
    if (m_palette) {
        if (visible && button(Paint) && button(Paint)->isChecked())
            m_palette->show();
        else if (!visible && m_palette->isVisible())
            m_palette->hide();
    }
    ZRWidget::setVisible(visible);
}

// Gives -1 before initialize() and when no tool is checked.
int UtilsWidget::checkedTool() const
{
    return m_toolGroup ? m_toolGroup->checkedId() : -1;
}

void UtilsWidget::slotCanUndoChanged(bool can)
{
    button(Undo)->setEnabled(can);
    button(Undo)->update();
}

void UtilsWidget::slotCanRedoChanged(bool can)
{
    button(Redo)->setEnabled(can);
    button(Redo)->update();
}

// Acts only on the change to clean; Redo is enabled again through slotCanRedoChanged.
void UtilsWidget::slotCleanChanged(bool clean)
{
    if (!clean)
        return;
    button(Redo)->setEnabled(false);
    button(Redo)->update();
}

void UtilsWidget::slotClickedItem(int id)
{
    PaintItemManager *controller = panels::controller();
    // Delete keeps the selection, because deleteItems() has to know which item is selected.
    if (id != Delete) {
        if (m_textPanel->isVisible())
            m_textPanel->slotClickedItem(FontUtilsWidget::CloseKeep);
        if (controller && controller->scene())
            controller->scene()->clearSelection();
    }
    // Must come before the switch, since paint modes share numbers with other ids: a 10 from the
    // palette would otherwise remove the map-section frame. A mode outside this list needs the
    // drawing tool, so the Paint button is clicked if it is not down yet.
    if (sender() && sender()->objectName() == QLatin1String("palettewidget")) {
        const bool keepsTool = id == 0 || id == 6 || id == 8 || id == 10 || id == 16;
        if (!keepsTool && !button(Paint)->isChecked())
            button(Paint)->click();
        return;
    }
    // The click runs this slot again for Pointer, so the previous tool has ended before the
    // picture or section is started.
    if ((id == Snapshot || id == Section) && checkedTool() != Pointer)
        button(Pointer)->click();
    // Leaves before the palette is hidden and its flag cleared below.
    if (id == Paint) {
        openPalette();
        return;
    }
    if (m_palette->isVisible())
        m_palette->hide();
    // The Flag case toggles the menu by its visibility, so it must still find the menu as the user
    // left it.
    if (id != Flag)
        if (MainWindowHost *window = panels::mainWindow())
            if (WirtschaftTabMenu *menu = window->wirtschaftTabMenu(); menu->isVisible())
                menu->hide();
    m_paletteFlag = false;

    switch (id) {
    case FoldLabel: toggleFolded(header, body, header->height(), true); break;
    // Tests the member and not snapShot(), so that removing a frame never creates the tool.
    case RemoveSnapshotFrame:
        if (m_snapShot && m_snapShot->frameShown)
            m_snapShot->slotClickedItem(SnapShot::RemoveFrame);
        break;
    case Pointer:
        if (controller)
            controller->setPaintMode(PaintItem::Pointer);
        if (MainWindowHost *window = panels::mainWindow(); window && !window->isNormalViewPage())
            if (ZRViewControl *control = panels::viewControl())
                control->setToolCursor(ZRViewControl::ToolCursors, PaintItem::Pointer, false);
        break;
    case Measure: startMeasuring(); break;
    case Text:
        if (controller)
            controller->setPaintMode(PaintItem::Text);
        break;
    case Flag:
        if (MainWindowHost *window = panels::mainWindow()) {
            WirtschaftTabMenu *menu = window->wirtschaftTabMenu();
            // Clicking the checked button again still sends its id, so a second click on Flag
            // lands here, closes the menu and returns to the pointer.
            if (menu->isVisible()) {
                menu->hide();
                triggerTool(Pointer);
            } else {
                window->wirtschaftManager()->resumeStamp();
                menu->showWindow();
            }
        }
        break;
    case Delete: deleteItems(); break;
    case Redo:
        if (controller)
            controller->redo();
        break;
    case Undo:
        if (controller)
            controller->undo();
        break;
    case Snapshot: snapShot()->slotClickedItem(SnapShot::SavePicture); break;
    case Section:
        // The call to snapShot() has created the object, so both branches can use the member
        // directly.
        if (snapShot()->frameShown)
            m_snapShot->slotClickedItem(SnapShot::RemoveFrame);
        else
            m_snapShot->showFrame();
        break;
    case ColoredOverlay:
        if (ZRViewObject *view = panels::activeView()) {
            ViewScene2 *scene = view->scene();
            scene->setGrey(!scene->isGrey(), QColor());
            scene->update();
            // A map loaded since the last click is drawn in colour again: the button shows
            // what the map now is, not its own toggle.
            button(ColoredOverlay)->setChecked(scene->isGrey());
        }
        break;
    case Note:
        if (PaintItemManager *controller = panels::controller())
            controller->newNote();
        break;
    default: emit signalUtil(id); break;
    }
}

void UtilsWidget::startMeasuring()
{
    ZRViewObject *view = panels::activeView();
    PaintItemManager *controller = panels::controller();
    if (!view || !controller)
        return;
    // At 50000000 the message appears, at 49999999 it does not. Measuring starts in either case.
    const int scaleNumber = view->map()->massstab();
    if (scaleNumber > approximateFrom)
        PaintItemBasis::showMessage(false, ShellHooks::topWidget(), tr("Information"),
            tr("Das Messen von Entfernungen in Karten dieses Maßstabes führt nur zu "
               "Näherungswerten."));
    // The second argument asks for one decimal: a scale number of 250000 gets it, 500000 does not.
    controller->setMeasureMode(float(view->map()->scaleFactor()), scaleNumber < oneDecimalBelow);
}

// Deletes the selected item if there is one, otherwise everything. An undo or redo history counts
// as the sign that there is something to clear; without one the user gets a message.
void UtilsWidget::deleteItems()
{
    if (PaintItemManager *controller = panels::controller()) {
        if (controller->firstSelectedItem())
            controller->deleteSelectedItem();
        else if (controller->canRedo() || controller->canUndo())
            controller->deleteAll(true);
        else
            PaintItemBasis::showMessage(false, ShellHooks::topWidget(), tr("Information"),
                tr("Keine Elemente zum Löschen vorhanden."));
    }
    // slotClickedItem skipped this step for Delete, so the text panel is closed here, after the
    // deletion.
    if (m_textPanel->isVisible())
        m_textPanel->slotClickedItem(FontUtilsWidget::CloseKeep);
    triggerTool(Pointer);
}

void UtilsWidget::openPalette()
{
    // The flag stays down while this panel is hidden, because the palette is then not opened.
    m_paletteFlag = false;
    if (!isVisible())
        return;
    m_paletteFlag = true;
    if (PaintItemManager *controller = panels::controller())
        if (QGraphicsScene *scene = controller->scene())
            for (QGraphicsItem *selected : scene->selectedItems())
                selected->setSelected(false);
    if (m_palette->isVisible()) {
        m_palette->reapply();
        return;
    }
    // The flag is static, so later openings keep the palette where it was. For a panel 39 wide at
    // (10, 100) the palette goes to (54, 139).
    if (paletteNotYetPlaced) {
        m_palette->move(x() + width() + 5, y() + width());
        paletteNotYetPlaced = false;
    }
    m_palette->reapply();
    m_palette->show();
}

// Falls back to the pointer after an item is deselected, unless measuring, text, signatures or the
// open palette are in use and would be interrupted.
void UtilsWidget::pointerUnlessToolInUse()
{
    const int tool = checkedTool();
    if (tool != Measure && tool != Text && tool != Flag && !m_paletteFlag)
        button(Pointer)->click();
}

// Shows the settings of the item with the given id in the panel for its kind when set is true, and
// ends that when it is false. Unknown ids and other kinds of item are ignored.
void UtilsWidget::slotRequestConfig(QString name, bool set)
{
    PaintItemManager *controller = panels::controller();
    AbstractContent *content = controller ? controller->itemById(name) : nullptr;
    if (!content)
        return;
    if (content->type() == ItemKindGraphicsPath) {
        if (set) {
            m_palette->requestConfig(name, true);
        } else {
            // The line goes out of the selection: the palette shows what is drawn next.
            m_palette->showOwnChoice();
            pointerUnlessToolInUse();
        }
    } else if (content->type() == ItemKindTextContent) {
        // Goes before requestConfig because the Pointer click closes a visible text panel; the
        // request then has the last word.
        if (!set)
            pointerUnlessToolInUse();
        m_textPanel->requestConfig(name, set);
    }
}
