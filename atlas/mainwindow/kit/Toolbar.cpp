/*
 * Builds a foldable row of command buttons and keeps their states consistent with a split or
 * single map view. A table supplies the object names and ids; items are looked up by name, buttons
 * by id through three button groups. Clicks from the groups meet in one slot, which adjusts the
 * states and then emits the command. Favourites, website permission and view coupling are asked of
 * a host shared by all toolbars, which should be set before a toolbar is constructed.
 */
#include "mainwindow/kit/Toolbar.h"

#include "mainwindow/kit/Button.h"
#include "mainwindow/kit/ClickLabel.h"
#include "mainwindow/kit/FormParts.h"
#include "mainwindow/kit/HeaderWidgetV.h"
#include "mainwindow/kit/UtilsItem.h"
#include "mainwindow/skin/IconStore.h"
#include "mainwindow/skin/MyUI.h"
#include "mainwindow/skin/StyleSheets.h"
#include "ui_HeaderWidgetV.h"

#include <QBoxLayout>
#include <QButtonGroup>

namespace {

struct ButtonRow
{
    const char *name;
    int id;
};

// Left to right.
const ButtonRow buttonRows[] = {
    {"TB_Verlauf", Toolbar::History},
    {"TB_Save", Toolbar::SaveScene},
    {"TB_Bookmark", Toolbar::Bookmark},
    {"TB_AddMap", Toolbar::AddMap},
    {"TB_RemoveMap", Toolbar::RemoveMap},
    {"TB_SyncMap", Toolbar::SyncMap},
    {"TB_VerticalView", Toolbar::VerticalView},
    {"TB_HorizontalView", Toolbar::HorizontalView},
    {"TB_Aufgaben", Toolbar::Exercises},
    {"TB_View3D", Toolbar::View3D},
    {"TB_Zedore", Toolbar::Globe},
    {"TB_Website", Toolbar::Website},
    {"TB_Coach", Toolbar::Coach},
    {"TB_WindowLayout", Toolbar::WindowLayout},
    {"TB_WindowLayoutArrow", Toolbar::WindowLayoutArrow},
};
// Counts from the start of the table, so it depends on the row order; the two layout buttons at
// the end stay visible when folded.
constexpr int foldableItems = 13; // TB_Verlauf to TB_Coach

// Not deleted here, and may be null; the places that use it check first.
ToolbarHost *toolbarHost = nullptr;

} // namespace

Toolbar::Toolbar(QWidget *parent)
    : ZRWidget(QStringLiteral("toolbar"), parent)
{
    resize(540, 16);
    setAutoFillBackground(true);
    QBoxLayout *l3 = boxLayout(QBoxLayout::TopToBottom, this, "verticalLayout_3", 0);
    QWidget *widget1 = namedWidget(this, "widget1");
    l3->addWidget(widget1);
    QBoxLayout *l2 = boxLayout(QBoxLayout::TopToBottom, widget1, "verticalLayout_2", 1);
    QWidget *widget = namedWidget(widget1, "widget");
    l2->addWidget(widget);
    QBoxLayout *l1 = boxLayout(QBoxLayout::TopToBottom, widget, "verticalLayout", 1);
    QWidget *widget2 = namedWidget(widget, "widget_2");
    l1->addWidget(widget2);
    QBoxLayout *h2 = boxLayout(QBoxLayout::LeftToRight, widget2, "horizontalLayout_2", 0);
    m_header = new HeaderWidgetV(widget2);
    m_header->setObjectName(QStringLiteral("header"));
    m_header->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    m_header->setAutoFillBackground(false);
    h2->addWidget(m_header);
    m_body = namedWidget(widget2, "toolbarBody");
    m_body->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    h2->addWidget(m_body);
    QBoxLayout *h1 = boxLayout(QBoxLayout::LeftToRight, m_body, "horizontalLayout", 0);
    for (const ButtonRow &row : buttonRows) {
        auto *item = new UtilsItem(m_body);
        item->setObjectName(QLatin1String(row.name));
        if (row.id != WindowLayoutArrow)
            item->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        h1->addWidget(item);
        m_items.insert(QLatin1String(row.name), item);
    }

    if (MyUI *ui = MyUI::instance())
        ui->scaleLayouts({l3, l2, l1, h2, h1});
    // The id that slotClickedItem() recognises as a request to fold.
    m_header->ui->lblMinimize->id = FoldLabel;
    m_header->connectClicked(this);

    // Defaults for every button come first; the exceptions below must follow, or this loop would
    // overwrite them.
    for (UtilsItem *item : findChildren<UtilsItem *>()) {
        item->button()->indicatorVisible = true;
        item->button()->indicatorAlignment = Qt::AlignRight;
        item->button()->setCheckable(false);
    }
    Button *layout = item(QStringLiteral("TB_WindowLayout"))->button();
    layout->indicatorVisible = false;
    layout->setCheckable(true);
    UtilsItem *arrowItem = item(QStringLiteral("TB_WindowLayoutArrow"));
    arrowItem->button()->setObjectName(QStringLiteral("WindowLayoutArrow"));
    arrowItem->button()->indicatorVisible = false;
    arrowItem->button()->setMinimumWidth(arrowItem->minimumWidth());
    for (const char *name : {"TB_SyncMap", "TB_VerticalView", "TB_HorizontalView", "TB_Bookmark"})
        item(QLatin1String(name))->button()->setCheckable(true);

    m_commandGroup = std::make_unique<QButtonGroup>();
    // Checkable buttons in this group, such as bookmark and sync, must switch independently of
    // each other.
    m_commandGroup->setExclusive(false);
    m_splitGroup = std::make_unique<QButtonGroup>();
    m_orientationGroup = std::make_unique<QButtonGroup>();
    m_orientationGroup->setExclusive(true);
    for (const ButtonRow &row : buttonRows) {
        QButtonGroup *group = m_commandGroup.get();
        if (row.id == AddMap || row.id == RemoveMap)
            group = m_splitGroup.get();
        else if (row.id == VerticalView || row.id == HorizontalView)
            group = m_orientationGroup.get();
        // The command id becomes the group id, which is both what button() searches for and what a
        // click delivers.
        group->addButton(item(QLatin1String(row.name))->button(), row.id);
    }
    for (QButtonGroup *group : {m_commandGroup.get(), m_splitGroup.get(), m_orientationGroup.get()})
        connect(group, &QButtonGroup::idClicked, this, &Toolbar::slotClickedItem);

    button(RemoveMap)->setChecked(false);
    // The toolbar starts in the single-map state, where these have nothing to act on.
    for (int id : {RemoveMap, SyncMap, VerticalView, HorizontalView})
        button(id)->setEnabled(false);
    // Decided once, at construction; without a host the website button is disabled.
    if (!toolbarHost || !toolbarHost->websiteAllowed())
        item(QStringLiteral("TB_Website"))->setEnabled(false);

    MyUI::instance()->styleToolbar(this);
    retranslate();
}

void Toolbar::setHost(ToolbarHost *host)
{
    toolbarHost = host;
}

Toolbar::~Toolbar()
{
    // The groups have no parent and are owned by the toolbar. They go before the base class
    // destroys the child buttons.
    m_commandGroup.reset();
    m_splitGroup.reset();
    m_orientationGroup.reset();
}

// Gives null for an unknown name, which the callers here do not expect; names must match the
// table.
UtilsItem *Toolbar::item(const QString &name) const
{
    return m_items.value(name);
}

// The cast holds because the groups are filled only with buttons taken from the items. An id in
// none of the groups gives null.
Button *Toolbar::button(int command) const
{
    for (QButtonGroup *group :
        {m_commandGroup.get(), m_splitGroup.get(), m_orientationGroup.get()}) {
        if (auto *b = static_cast<Button *>(group->button(command)))
            return b;
    }
    return nullptr;
}

// The states change before the signal goes out, so receivers already see the new split or folded
// state.
void Toolbar::slotClickedItem(int id)
{
    if (id == FoldLabel)
        toggleFolded();
    else if (id == AddMap)
        setSplitState();
    else if (id == RemoveMap)
        setUnsplitState();
    emit signalClickedItem(id);
}

// A new split starts vertical and unsynchronised, with exercises disabled.
void Toolbar::setSplitState()
{
    button(AddMap)->setEnabled(false);
    button(RemoveMap)->setEnabled(true);
    m_orientationGroup->setExclusive(true);
    button(SyncMap)->setEnabled(true);
    button(SyncMap)->setChecked(false);
    button(VerticalView)->setEnabled(true);
    button(VerticalView)->setChecked(true);
    button(HorizontalView)->setEnabled(true);
    button(HorizontalView)->setChecked(false);
    button(Exercises)->setEnabled(false);
}

void Toolbar::setUnsplitState()
{
    button(AddMap)->setEnabled(true);
    button(RemoveMap)->setEnabled(false);
    // An exclusive group refuses to uncheck its checked button, so exclusivity is lifted before
    // both orientations are cleared. setSplitState() restores it.
    m_orientationGroup->setExclusive(false);
    for (int id : {SyncMap, VerticalView, HorizontalView}) {
        Button *b = button(id);
        b->setEnabled(false);
        b->setChecked(false);
        b->setDown(false);
        if (id == SyncMap) {
            if (toolbarHost)
                toolbarHost->uncoupleViews();
        }
    }
    button(Exercises)->setEnabled(true);
}

// Brings the buttons in line with a command issued elsewhere. Setting check states in code does
// not emit a click, so no command is sent back.
void Toolbar::updateButtons(int command)
{
    switch (command) {
    case AddMap: setSplitState(); break;
    case RemoveMap:
    case 16: setUnsplitState(); break;
    case SyncMap:
        if (!button(SyncMap)->isEnabled())
            button(SyncMap)->setEnabled(true);
        // Toggles, so calling it twice with the same command returns to the former state.
        button(SyncMap)->setChecked(!button(SyncMap)->isChecked());
        break;
    // Splits first and then falls through to choose the orientation; 15 does the same for
    // horizontal.
    case 14: setSplitState(); Q_FALLTHROUGH();
    case VerticalView:
        button(HorizontalView)->setChecked(false);
        // This check is what clears the other orientation while the group is exclusive, since the
        // uncheck above is then ignored.
        button(VerticalView)->setChecked(true);
        break;
    case 15: setSplitState(); Q_FALLTHROUGH();
    case HorizontalView:
        button(VerticalView)->setChecked(false);
        button(HorizontalView)->setChecked(true);
        break;
    default: break;
    }
}

void Toolbar::setMapId(const QString &id)
{
    m_mapId = id;
    updateFavorite();
}

// Follows the button's check state, so that must be up to date before the call.
QString Toolbar::bookmarkToolTip() const
{
    return button(Bookmark)->isChecked() ? tr("Aktuelle Karte aus Ihren Favoriten entfernen")
                                         : tr("Aktuelle Karte zu Ihren Favoriten hinzufügen");
}

void Toolbar::updateFavorite()
{
    // Without a map the button and its tip stay as they are.
    if (m_mapId.isEmpty())
        return;
    const bool favourite = toolbarHost && toolbarHost->isFavorite(m_mapId);
    button(Bookmark)->setChecked(favourite);
    item(QStringLiteral("TB_Bookmark"))->setToolTip(bookmarkToolTip());
}

void Toolbar::setFolded(bool fold)
{
    // Folding twice would otherwise overwrite the saved size with the folded one.
    if (folded == fold)
        return;
    UtilsItem *layout = item(QStringLiteral("TB_WindowLayout"));
    UtilsItem *arrow = item(QStringLiteral("TB_WindowLayoutArrow"));
    if (fold) {
        folded = true;
        m_header->setFolded(true);
        // The size is saved before the minimum width and the resize below change it.
        m_foldedWidth = width();
        m_foldedHeight = height();
        m_body->setMinimumWidth(layout->width() + arrow->width());
        m_savedMinimumWidth = minimumWidth();
        // With a header of 20, buttons of 30 and 10 and scale 1.5, this is 20 + 30 + 10 + 6 = 66.
        setMinimumWidth(
            int(m_header->width() + layout->width() + arrow->width() + 4 * MyUI::scale()));
        // The widget's minimum size limits this, so it shrinks to the width just set rather than
        // to nothing.
        resize(0, 0);
        for (int i = 0; i < foldableItems; ++i)
            item(QLatin1String(buttonRows[i].name))->hide();
    } else {
        folded = false;
        m_header->setFolded(false);
        resize(m_foldedWidth, m_foldedHeight);
        setMinimumWidth(m_savedMinimumWidth);
        updateGeometry();
        for (int i = 0; i < foldableItems; ++i)
            item(QLatin1String(buttonRows[i].name))->show();
    }
}

void Toolbar::toggleFolded()
{
    setFolded(!folded);
}

void Toolbar::retranslate()
{
    // Parallel to the button table: the texts are matched by index, so a row added or moved there
    // needs the same change here.
    static const char *const tips[]
        = {QT_TR_NOOP("Bisherigen Verlauf aufrufen"), QT_TR_NOOP("Aktuelle Szene speichern"),
            QT_TR_NOOP("Aktuelle Karte zu Ihren Favoriten hinzufügen"),
            QT_TR_NOOP("Geteilte Kartenansicht"), QT_TR_NOOP("Geteilte Kartenansicht aufheben"),
            QT_TR_NOOP("Geteilte Kartenansicht synchronisieren"),
            QT_TR_NOOP("Kartenansicht vertikal teilen"),
            QT_TR_NOOP("Kartenansicht horizontal teilen"), QT_TR_NOOP("Aufgaben"),
            QT_TR_NOOP("3D-Relief-Ansicht"), QT_TR_NOOP("Aktuelle Karte auf dem Sphaerix anzeigen"),
            QT_TR_NOOP("Veltmar-Webseite mit weiteren Informationen zur aktuellen Karte anzeigen"),
            QT_TR_NOOP("Veltmar Coach für die aktuelle Karte aufrufen"),
            QT_TR_NOOP("Palettenauswahl einblenden/ausblenden"),
            QT_TR_NOOP("Auswahl der anzuzeigenden Paletten")};
    for (int i = 0; i < int(std::size(buttonRows)); ++i)
        item(QLatin1String(buttonRows[i].name))->setToolTip(tr(tips[i]));
    m_header->setToolTip(tr("Zusatzfunktionen"));
    // Replaces the fixed text from the loop with the one that fits the current check state.
    item(QStringLiteral("TB_Bookmark"))->setToolTip(bookmarkToolTip());
    m_header->ui->lblMinimize->setToolTip(folded ? tr("Maximieren") : tr("Minimieren"));
}

void Toolbar::showEvent(QShowEvent *event)
{
    // Picks up favourites that changed while the toolbar was hidden.
    updateFavorite();
    ZRWidget::showEvent(event);
}
