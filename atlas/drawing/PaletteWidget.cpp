/*
 * Builds the drawing palette from two button tables and connects it with the current drawing
 * controller. Clicks on shapes, widths and colours go through the slots to the controller, while
 * showState works the other way and makes the buttons reflect a given state. initialize creates
 * the button groups and the colour menu, so it has to run before the palette can show or send a
 * choice. When requestConfig displays an existing line, the user's own shape and width are
 * remembered until showOwnChoice restores them.
 */
#include "drawing/PaletteWidget.h"

#include "annotation/GraphicsPathItem.h"
#include "catalogue/Iconbutton.h"
#include "core/AppContext.h"
#include "drawing/ColorMenu.h"
#include "drawing/PaintItemManager.h"
#include "drawing/PanelTools.h"
#include "drawing/UtilsWidget.h"
#include "mainwindow/kit/Button.h"
#include "mainwindow/kit/HeaderWidget.h"
#include "mainwindow/kit/MainWindowHost.h"
#include "mainwindow/skin/IconStore.h"
#include "mainwindow/skin/MyUI.h"
#include "mainwindow/skin/StyleSheets.h"
#include "mapview/MapViewTypes.h"
#include "ui_HeaderWidget.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QLabel>

namespace {

struct ShapeRow
{
    const char *name;
    int mode;
    int row;
    int column;
};

// The name ties a row to its widget and the mode becomes the button's group id. retranslate
// assigns its tips by position, so a new or moved row needs the same change there.
const ShapeRow shapeRows[] = {
    {"btnFreehand", PaintItem::Freehand, 2, 2},
    {"btnLine", PaintItem::Line, 2, 3},
    {"btnPolyLine", PaintItem::PolyLine, 2, 4},
    {"btnFreehandFill", PaintItem::FreehandFill, 6, 2},
    {"btnPolygonFill", PaintItem::PolygonFill, 6, 3},
    {"btnTriangleFill", PaintItem::TriangleFill, 6, 4},
    {"btnRectFill", PaintItem::RectFill, 6, 5},
    {"btnCircleFill", PaintItem::CircleFill, 6, 6},
};

struct WidthRow
{
    const char *name;
    // A key of widthTable, not a pixel count: "btnPx2" has key 3, which is 4 pixels at scale 1.
    // The keys 2 and 5 have no button.
    int key;
};

const WidthRow widthRows[] = {
    {"btnPx1", 1},
    {"btnPx2", 3},
    {"btnPx3", 4},
    {"btnPx4", 6},
};

// The palette starts with the free-hand line, "Fett" and black.
constexpr int startWidthKey = 4;

bool isLineMode(int mode)
{
    return mode == PaintItem::Freehand || mode == PaintItem::Line || mode == PaintItem::PolyLine;
}

double paletteAppScale()
{
    auto *app = AppContext::instance();
    return app ? app->scale() : 1.0;
}

// Looks the panel up by object name on each call and returns null when there is no main window or
// no such child, so callers must test the result.
UtilsWidget *toolsPanel()
{
    MainWindowHost *window = panels::mainWindow();
    return window ? window->findChild<UtilsWidget *>(QStringLiteral("werkzeugewidget")) : nullptr;
}

QLabel *gridLabel(QWidget *parent, const char *name)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

QWidget *paletteSeparator(QWidget *parent, const char *name)
{
    QWidget *line = namedWidget(parent, name);
    line->setFixedHeight(1);
    return line;
}

} // namespace

PaletteWidget::PaletteWidget(QWidget *mainWindow)
    : ZRWidget(QStringLiteral("palettewidget"), mainWindow)
{
    resize(362, 281);
    setAutoFillBackground(true);
    static const char *const names[4]
        = {"verticalLayout_5", "verticalLayout_4", "verticalLayout_3", "verticalLayout"};
    panels::Frames frames = panels::buildFrames(this, names);
    header = new HeaderWidget(frames.inner);
    header->setObjectName(QStringLiteral("header"));
    frames.innerLayout->addWidget(header);
    QWidget *body = namedWidget(frames.inner, "paletteBody");
    frames.innerLayout->addWidget(body);
    auto *grid = new QGridLayout(body);
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setSpacing(10);
    grid->setContentsMargins(0, 10, 0, 10);

    grid->addWidget(gridLabel(body, "label_5"), 0, 0);
    grid->addWidget(gridLabel(body, "label"), 0, 1);
    auto *colour = new Button(body);
    colour->setObjectName(QStringLiteral("btnColor"));
    colour->setFocusPolicy(Qt::NoFocus);
    m_colorButton = colour;
    grid->addWidget(colour, 0, 2, 1, 2);
    grid->addWidget(gridLabel(body, "label_8"), 0, 7);
    grid->addWidget(paletteSeparator(body, "widget_4"), 1, 0, 1, 8);
    grid->addWidget(gridLabel(body, "label_6"), 2, 0);
    grid->addWidget(gridLabel(body, "label_2"), 2, 1);
    grid->addWidget(gridLabel(body, "label_9"), 2, 7);
    grid->addWidget(paletteSeparator(body, "widget_5"), 3, 0, 1, 8);
    grid->addWidget(gridLabel(body, "label_7"), 4, 0);
    grid->addWidget(gridLabel(body, "label_3"), 4, 1);
    grid->addWidget(paletteSeparator(body, "widget_6"), 5, 0, 1, 8);
    grid->addWidget(gridLabel(body, "label_4"), 6, 0);
    grid->addWidget(gridLabel(body, "label_10"), 6, 7);
    for (const ShapeRow &row : shapeRows) {
        auto *b = new Iconbutton(body);
        b->setObjectName(QLatin1String(row.name));
        b->setCheckable(true);
        grid->addWidget(b, row.row, row.column);
    }
    int column = 2;
    for (const WidthRow &row : widthRows) {
        auto *b = new Iconbutton(body);
        b->setObjectName(QLatin1String(row.name));
        b->setCheckable(true);
        grid->addWidget(b, 4, column++);
    }

    QList<QLayout *> layouts = frames.layouts;
    // Scaling, styling and texts come before the final resize, since minimumSizeHint depends on
    // them. That size replaces the one set at the start.
    MyUI::instance()->scaleLayouts(layouts);
    header->ui->lblMinimize->hide();
    header->ui->lblClose->show();
    header->ui->label->show();
    header->connectClicked(this);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    MyUI::instance()->stylePaletteWidget(this);
    retranslate();
    resize(minimumSizeHint());
}

PaletteWidget::~PaletteWidget() = default;

// Truncates to whole pixels: at scale 1.5, key 2 gives 4 (from 4.5) and key 5 gives 13 (from
// 13.5).
QMap<int, int> PaletteWidget::widthTable(double s)
{
    return {{0, 0}, {1, int(2 * s)}, {2, int(3 * s)}, {3, int(4 * s)}, {4, int(6 * s)},
        {5, int(9 * s)}, {6, int(12 * s)}};
}

void PaletteWidget::retranslate()
{
    // The header has a "label" of its own.
    QWidget *body = findChild<QWidget *>(QStringLiteral("paletteBody"));
    body->findChild<QLabel *>(QStringLiteral("label"))->setText(tr("Farbe"));
    body->findChild<QLabel *>(QStringLiteral("label_2"))->setText(tr("Linie"));
    body->findChild<QLabel *>(QStringLiteral("label_3"))->setText(tr("Stärke"));
    m_colorButton->setToolTip(tr("Farbauswahl"));
    // Listed in the order of shapeRows, because the loop below pairs them by a running index.
    const char *shapeTips[] = {QT_TR_NOOP("Freihandlinie"), QT_TR_NOOP("Gerade Linie"),
        QT_TR_NOOP("Polylinie"), QT_TR_NOOP("Freiform"), QT_TR_NOOP("Polygon"),
        QT_TR_NOOP("Dreieck"), QT_TR_NOOP("Quadrat"), QT_TR_NOOP("Kreis")};
    int i = 0;
    for (const ShapeRow &row : shapeRows)
        findChild<QToolButton *>(QLatin1String(row.name))->setToolTip(tr(shapeTips[i++]));
    const char *widthTips[]
        = {QT_TR_NOOP("Fein"), QT_TR_NOOP("Halbfett"), QT_TR_NOOP("Fett"), QT_TR_NOOP("Extrafett")};
    i = 0;
    for (const WidthRow &row : widthRows)
        findChild<QToolButton *>(QLatin1String(row.name))->setToolTip(tr(widthTips[i++]));
    header->setTitle(tr("Zeichenwerkzeug"));
    // The constructor calls this before initialize has created the menu, so the pointer can still
    // be null.
    if (m_colorMenu)
        m_colorMenu->retranslate();
}

void PaletteWidget::initialize()
{
    m_shapeGroup = std::make_unique<QButtonGroup>();
    for (const ShapeRow &row : shapeRows)
        m_shapeGroup->addButton(findChild<QToolButton *>(QLatin1String(row.name)), row.mode);
    connect(m_shapeGroup.get(), &QButtonGroup::idClicked, this, &PaletteWidget::slotSetPaintMode);
    m_widthGroup = std::make_unique<QButtonGroup>();
    for (const WidthRow &row : widthRows)
        m_widthGroup->addButton(findChild<QToolButton *>(QLatin1String(row.name)), row.key);
    // Fixed at the scale of this moment. slotChangeLineWidth reads the table from key to pixels
    // and requestConfig from pixels back to key.
    m_widths = widthTable(paletteAppScale());
    connect(
        m_widthGroup.get(), &QButtonGroup::idClicked, this, &PaletteWidget::slotChangeLineWidth);
    if (!m_colorMenu)
        m_colorMenu = std::make_unique<ColorMenu>();
    m_colorMenu->colours = paintColours();
    m_colorMenu->attach(
        m_colorButton, paintColour(m_colorMenu->colours, QStringLiteral("schwarz")));
    connect(m_colorMenu.get(), &ColorMenu::signalChangePaintColor, this,
        &PaletteWidget::slotChangePaintColor);
    // Needs the groups and the menu, so it comes last. Checking buttons in code does not emit
    // idClicked, so mode and width reach the controller with reapply or a click.
    showState(PaintItem::Freehand, QColor(0, 0, 0, 255), startWidthKey);
}

// Sends the displayed choice to the controller. click() is used because it emits idClicked and so
// runs the slots, which setChecked would not. A disabled button ignores click(), so in a fill mode
// no width is sent.
void PaletteWidget::reapply()
{
    if (!m_colorMenu)
        return;
    slotChangePaintColor(m_colorMenu->currentColour());
    if (QAbstractButton *shape = m_shapeGroup->checkedButton())
        shape->click();
    if (QAbstractButton *width = m_widthGroup->checkedButton())
        width->click();
}

void PaletteWidget::enableWidths(int paintMode)
{
    for (QAbstractButton *b : m_widthGroup->buttons())
        b->setEnabled(isLineMode(paintMode));
}

void PaletteWidget::slotSetPaintMode(int id)
{
    // A click is a new choice of the user's own, so there is no earlier shape left to restore.
    m_ownShape = -1;
    enableWidths(id);
    if (UtilsWidget *tools = toolsPanel())
        tools->setPaletteFlag(true);
    if (PaintItemManager *controller = panels::controller())
        controller->setPaintMode(id);
    emit signalSetPaintMode(id);
}

void PaletteWidget::slotChangeLineWidth(int id)
{
    m_ownWidth = -1;
    if (PaintItemManager *controller = panels::controller())
        controller->setLineWidth(m_widths.value(id, 0));
}

void PaletteWidget::slotChangePaintColor(QColor color)
{
    // checkedId is -1 when no shape is checked, the same value that is passed before the group
    // exists.
    if (PaintItemManager *controller = panels::controller())
        controller->setColour(color, m_shapeGroup ? m_shapeGroup->checkedId() : -1);
}

// Reacts to the header's id 5 alone: the tools panel goes back to its pointer, then the palette
// hides.
void PaletteWidget::slotClickedItem(int id)
{
    if (id != 5)
        return;
    if (UtilsWidget *tools = toolsPanel())
        tools->triggerTool(UtilsWidget::Pointer);
    hide();
}

// Shows a choice without running the slots, as setChecked does not emit idClicked. An id without a
// button leaves the group as it is.
void PaletteWidget::checkOnly(QButtonGroup *group, int id)
{
    QAbstractButton *target = group->button(id);
    if (!target)
        return;
    if (QAbstractButton *checked = group->checkedButton())
        checked->setChecked(false);
    target->setChecked(true);
}

void PaletteWidget::showState(int paintMode, const QColor &colour, int widthKey)
{
    // For these modes the palette stays entirely unchanged, colour and width included.
    static const int ignored[] = {-1, 0, 6, 7, 8, 9, 10, 16};
    for (int mode : ignored)
        if (mode == paintMode)
            return;
    // initialize creates the menu after both groups, so a menu that exists also means usable
    // groups below.
    if (!m_colorMenu)
        return;
    m_colorMenu->selectColour(colour);
    // Key 0 means that no matching width is known, and the checked width button then stays.
    if (widthKey != 0)
        checkOnly(m_widthGroup.get(), widthKey);
    checkOnly(m_shapeGroup.get(), paintMode);
    enableWidths(paintMode);
}

void PaletteWidget::showOwnChoice()
{
    if (!m_shapeGroup)
        return;
    // Values of -1 mean that nothing was remembered. Both are set back to -1 below, so a second
    // call changes nothing.
    if (m_ownShape >= 0) {
        checkOnly(m_shapeGroup.get(), m_ownShape);
        enableWidths(m_ownShape);
    }
    if (m_ownWidth >= 0)
        checkOnly(m_widthGroup.get(), m_ownWidth);
    m_ownShape = -1;
    m_ownWidth = -1;
}

void PaletteWidget::requestConfig(const QString &itemId, bool show)
{
    PaintItemManager *controller = panels::controller();
    AbstractContent *content = controller ? controller->itemById(itemId) : nullptr;
    // The type test is what makes the static_cast below valid.
    if (!content || content->type() != ItemKindGraphicsPath)
        return;
    if (!show) {
        hide();
        return;
    }
    auto *path = static_cast<GraphicsPathItem *>(content);
    if (path->distanceLine)
        return;
    int key = 0;
    // Searches the table backwards from pixels to key: at scale 1 a pen of 6 gives key 4. The keys
    // ascend, so when two of them truncate to the same width the lower one wins. Without a match
    // the key stays 0.
    for (auto it = m_widths.constBegin(); it != m_widths.constEnd(); ++it)
        if (it.value() == path->pen.width()) {
            key = it.key();
            break;
        }
    // The buttons show the line's kind and width without choosing them for the next drawing.
    if (m_ownShape < 0)
        m_ownShape = m_shapeGroup->checkedId();
    // Stored just when nothing is remembered yet. If several lines are shown one after another,
    // the user's choice from before the first one is kept.
    if (m_ownWidth < 0)
        m_ownWidth = m_widthGroup->checkedId();
    showState(path->pathType(), path->pen.color(), key);
    if (isHidden())
        this->show();
}
