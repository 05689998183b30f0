/*
 * Turns clicks on the toolbar's buttons and its fold label into command ids. Two button groups,
 * one for plain commands and switches and one for the exclusive mouse modes, feed the same slot,
 * which first brings check marks and tooltips up to date and then emits the id. Programmatic check
 * changes emit no id, so a reset of the buttons sends no commands. Folding saves the panel's size
 * and unfolding restores it, while the area for placing the panel comes from the 3D manager if
 * there is one.
 */
#include "terrain3d/Map3DToolbar.h"

#include "mainwindow/kit/Button.h"
#include "mainwindow/kit/HeaderWidgetV.h"
#include "mainwindow/kit/UtilsItem.h"
#include "mainwindow/skin/MyUI.h"
#include "terrain3d/Map3DManager2.h"
#include "ui_HeaderWidgetV.h"
#include "ui_Map3DToolbar.h"

#include <QButtonGroup>

namespace {

// The values must equal those of Map3DScene::ECommand, since the ids are passed on unchanged.
// FoldLabel has no counterpart there and is handled in this class.
enum {
    Reset = 2,
    RotateAnimation = 3,
    Rotate = 4,
    Move = 5,
    ElevationReset = 6,
    ElevationMinus = 7,
    ElevationPlus = 8,
    Water = 9,
    WaterMinus = 10,
    WaterPlus = 11,
    FoldLabel = 13,
    ZoomIn = 14,
    ZoomOut = 15
};

} // namespace

Map3DToolbar::Map3DToolbar(QWidget *parent)
    : ZRWidget(QStringLiteral("map3dtoolbar"), parent)
    , ui(new Ui::Map3DToolbar)
    , m_commandGroup(new QButtonGroup)
    , m_modeGroup(new QButtonGroup)
{
    ui->setupUi(this);
    MyUI::instance()->scaleLayouts({ui->verticalLayout_3, ui->verticalLayout_2, ui->verticalLayout,
        ui->horizontalLayout_2, ui->horizontalLayout});
    // With an id of its own the fold label can share slotClickedItem with the buttons.
    ui->header->ui->lblMinimize->id = FoldLabel;
    ui->header->connectClicked(this);

    for (UtilsItem *item : findChildren<UtilsItem *>()) {
        item->button()->indicatorVisible = true;
        item->button()->indicatorAlignment = Qt::AlignRight;
        item->button()->setCheckable(false);
    }
    // The last button has no separator.
    ui->Map3D_Water_plus->button()->indicatorVisible = false;
    // Must follow the loop above, which makes every button uncheckable. Only these four hold a
    // state.
    for (UtilsItem *item :
        {ui->Map3D_Rotate_Ani, ui->Map3D_Rotate, ui->Map3D_Move, ui->Map3D_Water})
        item->button()->setCheckable(true);

    // Not exclusive, so rotation and water can be on together and a second click switches each
    // off.
    m_commandGroup->setExclusive(false);
    const QList<QPair<UtilsItem *, int>> commands
        = {{ui->Map3D_Reset, Reset}, {ui->Map3D_Rotate_Ani, RotateAnimation},
            {ui->Map3D_ZoomOut, ZoomOut}, {ui->Map3D_ZoomIn, ZoomIn},
            {ui->Map3D_Uberh1zu1, ElevationReset}, {ui->Map3D_Uberh_minus, ElevationMinus},
            {ui->Map3D_Uberh_plus, ElevationPlus}, {ui->Map3D_Water, Water},
            {ui->Map3D_Water_minus, WaterMinus}, {ui->Map3D_Water_plus, WaterPlus}};
    for (const auto &c : commands)
        m_commandGroup->addButton(c.first->button(), c.second);
    connect(m_commandGroup.get(), &QButtonGroup::idClicked, this, &Map3DToolbar::slotClickedItem);

    // Exclusive: checking Rotate unchecks Move and the reverse, and a click on the checked one
    // leaves it checked.
    m_modeGroup->setExclusive(true);
    m_modeGroup->addButton(ui->Map3D_Rotate->button(), Rotate);
    m_modeGroup->addButton(ui->Map3D_Move->button(), Move);
    connect(m_modeGroup.get(), &QButtonGroup::idClicked, this, &Map3DToolbar::slotClickedItem);

    // Needs both groups filled, because the tooltips find their buttons by id.
    resetButtons();
    MyUI::instance()->styleMap3DToolbar(ui);
    retranslate();
}

Map3DToolbar::~Map3DToolbar()
{
    delete ui;
}

// The casts hold because both groups take only buttons from UtilsItem::button(). An id in neither
// group, such as FoldLabel, gives null.
Button *Map3DToolbar::button(int id) const
{
    if (auto *b = m_commandGroup->button(id))
        return static_cast<Button *>(b);
    return static_cast<Button *>(m_modeGroup->button(id));
}

void Map3DToolbar::setButtonToolTip(int id, const QString &text)
{
    // The tooltips sit on the button cells, as the form gives them.
    if (Button *b = button(id))
        if (QWidget *item = b->parentWidget())
            item->setToolTip(text);
}

// The check state is read after the click has changed it, and the tooltip names what the next
// click does: once Water is on, it offers to switch it off.
void Map3DToolbar::slotClickedItem(int id)
{
    Button *clicked = button(id);
    const bool checked = clicked && clicked->isChecked();
    switch (id) {
    case Reset: resetButtons(); break;
    case RotateAnimation:
        setButtonToolTip(
            id, checked ? tr("Automatisches Rotieren aus") : tr("Automatisches Rotieren an"));
        break;
    case Rotate: setButtonToolTip(id, checked ? tr("Rotieren aus") : tr("Rotieren an")); break;
    case Move: setButtonToolTip(id, checked ? tr("Verschieben aus") : tr("Verschieben an")); break;
    case Water:
        setButtonToolTip(id, checked ? tr("Meeresspiegel aus") : tr("Meeresspiegel an"));
        break;
    // These buttons are not checkable, so checked is false and Water is always marked. setChecked
    // raises no idClicked, so only the minus or plus id goes out, not the switch command.
    case WaterMinus:
    case WaterPlus:
        // Raising or lowering the sea shows the surface; the switch's tooltip stays.
        if (!checked)
            button(Water)->setChecked(true);
        break;
    case FoldLabel: toggleFolded(); break;
    default: break;
    }
    // Emitted last, so receivers find the toolbar already updated.
    emit signalClickedItem(id);
}

void Map3DToolbar::resetToolTips()
{
    setButtonToolTip(RotateAnimation, tr("Automatisches Rotieren an"));
    setButtonToolTip(Rotate, tr("Rotieren aus"));
    setButtonToolTip(Move, tr("Verschieben an"));
    setButtonToolTip(Water, tr("Meeresspiegel an"));
}

void Map3DToolbar::resetButtons()
{
    // setChecked has no effect on uncheckable buttons, so the whole group can be walked. Move is
    // not in it; checking Rotate clears it through the exclusive group.
    for (QAbstractButton *b : m_commandGroup->buttons())
        b->setChecked(false);
    ui->Map3D_Rotate->button()->setChecked(true);
    resetToolTips();
}

void Map3DToolbar::retranslate()
{
    ui->retranslateUi(this);
    ui->header->ui->lblMinimize->setToolTip(folded ? tr("Maximieren") : tr("Minimieren"));
}

void Map3DToolbar::setFolded(bool fold)
{
    if (fold) {
        // A repeated fold must stop here, or it would save the folded size over the unfolded one.
        if (folded)
            return;
        folded = true;
        ui->header->setFolded(true);
        m_unfoldedWidth = width();
        m_unfoldedHeightSaved = height();
        m_unfoldedMinimumWidth = minimumWidth();
        // The old minimum would keep the folded panel wide. With a header 30 wide and scale 1.5
        // the new one is 36, and resize(0, 0) then shrinks the panel to its minimum.
        setMinimumWidth(int(ui->header->width() + 4 * MyUI::scale()));
        resize(0, 0);
        ui->toolbarBody->hide();
    } else {
        if (!folded)
            return;
        folded = false;
        ui->header->setFolded(false);
        resize(m_unfoldedWidth, m_unfoldedHeightSaved);
        setMinimumWidth(m_unfoldedMinimumWidth);
        updateGeometry();
        ui->toolbarBody->show();
    }
}

void Map3DToolbar::toggleFolded()
{
    setFolded(!folded);
}

// Keeps the panel to the manager's rectangle instead of the main window's; without a manager the
// base class decides.
QRect Map3DToolbar::mainWindowRect() const
{
    Map3DManager2 *m = viewControlMap3DManager();
    return m ? m->panelRect() : ZRWidget::mainWindowRect();
}

int Map3DToolbar::topBarHeight() const
{
    Map3DManager2 *m = viewControlMap3DManager();
    return m ? m->headerHeight() : ZRWidget::topBarHeight();
}

void Map3DToolbar::showEvent(QShowEvent *event)
{
    ZRWidget::showEvent(event);
}
