/*
 * Offers a colour table as a menu on a tool button and emits signalChangePaintColor when an entry
 * is picked, when code selects a colour or when the button is clicked. attach comes first: it
 * builds the menu, and until then retranslate and selectColour do nothing. A pick moves m_current
 * and the menu's default action, repaints the button and then emits by the same slot as a click on
 * the button. An event filter opens the menu when the arrow in the button's picture is pressed.
 */
#include "drawing/ColorMenu.h"

#include "core/AppContext.h"
#include "mainwindow/kit/Button.h"
#include "mainwindow/skin/SkinColors.h"
#include "mainwindow/skin/StyleSheets.h"

#include <QAction>
#include <QIcon>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygonF>
#include <QToolButton>

namespace {

double scale()
{
    auto *app = AppContext::instance();
    return app ? app->scale() : 1.0;
}

} // namespace

QMap<QString, QColor> paintColours()
{
    // The keys are translated, so a lookup needs the name in the current language. Two names with
    // the same translation would share one entry, the later colour replacing the earlier.
    QMap<QString, QColor> table;
    table.insert(ColorMenu::tr("Rot"), QColor(255, 24, 20));
    table.insert(ColorMenu::tr("Orange"), QColor(255, 138, 0));
    table.insert(ColorMenu::tr("Gelb"), QColor(241, 234, 0));
    table.insert(ColorMenu::tr("Grün"), QColor(128, 255, 0));
    table.insert(ColorMenu::tr("Schwarz"), QColor(0, 0, 0));
    table.insert(ColorMenu::tr("Grau"), QColor(128, 128, 128));
    table.insert(ColorMenu::tr("Weiß"), QColor(255, 255, 255));
    table.insert(ColorMenu::tr("Hellblau"), QColor(0, 236, 235));
    table.insert(ColorMenu::tr("Mittelblau"), QColor(0, 118, 255));
    table.insert(ColorMenu::tr("Dunkelblau"), QColor(15, 21, 255));
    table.insert(ColorMenu::tr("Violett"), QColor(131, 0, 255));
    table.insert(ColorMenu::tr("Pink"), QColor(243, 0, 232));
    return table;
}

QColor paintColour(const QMap<QString, QColor> &table, const QString &name)
{
    return table.value(name, QColor(0, 0, 0));
}

ColorMenu::ColorMenu(QObject *parent)
    : QObject(parent)
{
}

ColorMenu::~ColorMenu()
{
    // The menu has no parent, so it is deleted here. Its actions are children of this object and
    // follow when the QObject base is destroyed.
    delete m_menu;
}

QIcon ColorMenu::swatchIcon(const QColor &colour)
{
    // The fraction is cut off: at scale 1.25 the side is 62 pixels, from 62.5.
    const int side = int(50 * scale());
    QPixmap pixmap(side, side);
    pixmap.fill(colour);
    return QIcon(pixmap);
}

// Draws swatch and arrow into one picture. At scale 1 it is 45 x 24, with the swatch from x 2 to
// 17 and the arrow from x 27 to 37; onArrow puts its limit at 22, midway between them. Moving
// either shape means adjusting that limit.
QPixmap ColorMenu::buttonPixmap(const QColor &colour, bool active)
{
    const double s = scale();
    // The arrow is computed once, with the scale of the first call.
    static const QPolygonF arrow(
        {QPointF(27 * s, 10), QPointF(27 * s + 10, 10), QPointF(27 * s + 5, 15)});
    QPixmap pixmap(int(45 * s), int(24 * s));
    pixmap.fill(active ? skinColor(70) : QColor(Qt::transparent));
    QPainter painter(&pixmap);
    painter.setPen(QPen(QBrush(Qt::black), s, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter.setBrush(QBrush(colour, Qt::SolidPattern));
    painter.drawRect(int(2 * s), int(4 * s), int(15 * s), int(15 * s));
    // Switched on after the swatch, so the square is drawn without smoothing and just the slanted
    // sides of the arrow get it.
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QBrush(Qt::black, Qt::SolidPattern));
    painter.drawPolygon(arrow);
    return pixmap;
}

QColor ColorMenu::colourOf(const QAction *action)
{
    // An invalid colour means there is none: no action, or one whose data is not a colour.
    if (!action)
        return QColor();
    const QVariant data = action->data();
    if (data.canConvert<QColor>())
        return data.value<QColor>();
    return QColor();
}

void ColorMenu::attach(QToolButton *button, const QColor &initial)
{
    if (!button)
        return;
    m_button = button;
    button->setPopupMode(QToolButton::MenuButtonPopup);
    delete m_menu;
    m_menu = new QMenu;
    m_menu->setFocusPolicy(Qt::NoFocus);
    fillMenu(initial);
    button->setMenu(m_menu);
    button->setFocusPolicy(Qt::NoFocus);
    // fillMenu has marked the entry whose colour equals initial. If none does, this is null and
    // clicking the button emits nothing until a colour is picked or selected.
    m_current = m_menu->defaultAction();
    showOnButton(QColor(Qt::black));
    connect(button, &QToolButton::clicked, this, &ColorMenu::slotTextButtonTriggered);
    m_menu->setStyleSheet(backgroundColorStyle(150));
    // The style's menu part is a strip at the button's right edge, which the picture does not
    // show; the arrow drawn in the picture opens the menu instead.
    button->installEventFilter(this);
}

void ColorMenu::fillMenu(const QColor &defaultColour)
{
    for (auto it = colours.constBegin(); it != colours.constEnd(); ++it) {
        auto *action = new QAction(it.key(), this);
        // The colour travels with the action, so the slots read it back through colourOf and need
        // no lookup by the translated name.
        action->setData(QVariant::fromValue(it.value()));
        action->setIcon(swatchIcon(it.value()));
        connect(action, &QAction::triggered, this, &ColorMenu::slotTextColorChanged);
        m_menu->addAction(action);
        if (it.value() == defaultColour)
            m_menu->setDefaultAction(action);
    }
}

void ColorMenu::retranslate()
{
    if (!m_menu)
        return;
    // Both colours are read before the actions that carry them are deleted. They may differ, so
    // each is restored separately; an invalid one matches no new entry and leaves its place empty.
    const QColor picked = currentColour();
    const QColor shown = colourOf(m_menu->defaultAction());
    // Built anew: the names sort differently in another language, and selectColour finds an
    // entry by its place in the table.
    const QList<QAction *> old = m_menu->actions();
    m_menu->clear();
    // QMenu::clear deletes just the actions the menu owns. These belong to this object, so they
    // are deleted from the list taken beforehand.
    qDeleteAll(old);
    m_current = nullptr;
    colours = paintColours();
    fillMenu(shown);
    for (QAction *action : m_menu->actions())
        if (colourOf(action) == picked)
            m_current = action;
}

bool ColorMenu::onArrow(const QPoint &pos) const
{
    const auto *b = dynamic_cast<const Button *>(m_button);
    if (!b || b->pixmap.isNull())
        return false;
    // The button draws its picture centred; the arrow starts 27 x scale into it, the swatch
    // ends at 17 x scale.
    const int left = (b->width() - b->pixmap.width()) / 2;
    // With a button 65 wide and a picture 45 wide at scale 1, left is 10 and presses from x 32 on
    // open the menu.
    return pos.x() >= left + int(22 * scale());
}

bool ColorMenu::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_button && m_menu && event->type() == QEvent::MouseButtonPress) {
        const auto *press = static_cast<QMouseEvent *>(event);
        if (press->button() == Qt::LeftButton && onArrow(press->pos())) {
            m_button->showMenu();
            // Swallowing the press keeps the button from also reporting a click, which would emit
            // the current colour.
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

void ColorMenu::showOnButton(const QColor &colour)
{
    // A Button carries its own pictures for the normal and the active state, so both are redrawn;
    // another kind of tool button gets a plain icon.
    if (auto *b = dynamic_cast<Button *>(m_button)) {
        b->pixmap = buttonPixmap(colour, false);
        b->activePixmap = buttonPixmap(colour, true);
        b->update();
    } else if (m_button) {
        m_button->setIcon(QIcon(buttonPixmap(colour, false)));
    }
}

QColor ColorMenu::currentColour() const
{
    return colourOf(m_current);
}

void ColorMenu::slotTextColorChanged()
{
    // sender() is set just while a signal is being delivered, so a direct call of this slot has no
    // effect.
    auto *action = qobject_cast<QAction *>(sender());
    if (!action)
        return;
    m_current = action;
    showOnButton(colourOf(action));
    if (m_menu)
        m_menu->setDefaultAction(action);
    // Emits the colour of m_current, which therefore has to be set above.
    slotTextButtonTriggered();
}

void ColorMenu::slotTextButtonTriggered()
{
    if (!m_current)
        return;
    emit signalChangePaintColor(colourOf(m_current));
}

void ColorMenu::selectColour(const QColor &colour)
{
    if (!m_menu)
        return;
    // Counts along with the table to find the menu entry, which works because fillMenu adds the
    // actions in table order. With equal colours the first one wins; a colour the table lacks
    // changes nothing and emits nothing.
    int position = 0;
    for (auto it = colours.constBegin(); it != colours.constEnd(); ++it, ++position) {
        if (it.value() != colour)
            continue;
        const QList<QAction *> actions = m_menu->actions();
        // Guards against a table that has grown since the menu was filled.
        if (position >= actions.size())
            return;
        QAction *entry = actions.at(position);
        showOnButton(colourOf(entry));
        m_menu->setDefaultAction(entry);
        // A click on the button gives the colour its face shows, not an earlier pick.
        m_current = entry;
        emit signalChangePaintColor(colour);
        return;
    }
}
