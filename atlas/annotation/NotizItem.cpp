/*
 * Puts notes on the map. NotizItem5 represents a note in the scene but paints nothing; the visible
 * note is a NotizWidget, a child of the view, tied by an ArrowW line to an AnchorPointW dot that
 * is a scene item. When the item enters a scene, its itemChange calls setScene, which gives the
 * widget a view and creates dot and line; XML read before that is kept in pendingAnchorElement
 * until then. Moving or resizing the note and moving the dot all end in updateLines. Editing goes
 * through two handlers shared by all notes, deleting through the scene's drawing controller.
 */
#include "annotation/NotizItem.h"

#include "annotation/EditorDialogs.h"
#include "annotation/NoteTextWidgets.h"
#include "core/AppContext.h"
#include "core/ProduktContext.h"
#include "drawing/PaintItemBasis.h"
#include "lessons/ArrowW.h"
#include "mainwindow/kit/Button.h"
#include "mainwindow/kit/ClickLabel.h"
#include "mainwindow/kit/DragMoveCharm.h"
#include "mainwindow/skin/IconStore.h"
#include "mainwindow/skin/MyUI.h"
#include "mainwindow/skin/StyleSheets.h"
#include "mapview/MapViewTypes.h"
#include "mapview/ViewScene2.h"
#include "mapview/ZRScene.h"
#include "mapview/ZRViewControl.h"

#include <QAbstractTextDocumentLayout>
#include <QDebug>
#include <QDesktopServices>
#include <QDomDocument>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsView>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QSizeGrip>
#include <QStyleOptionGraphicsItem>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Largest width and height accepted from a stored note. fromXml also derives the limits of the
// position from it: -10000 to 100000.
constexpr int maxNoteSide = 10000;

// The edition's cursor for a link (or for plain text), so that notes point as the map does.
QCursor linkCursor(bool isLink)
{
    // Without an application context or a product, Qt's standard cursors are used.
    auto *app = AppContext::instance();
    ProduktContext *p = app ? app->produkt() : nullptr;
    if (!p)
        return QCursor(isLink ? Qt::PointingHandCursor : Qt::ArrowCursor);
    return isLink ? p->viewControl()->toolCursor(
               ZRViewControl::ViewCursors, ZRViewControl::PointingHandCursorId)
                  : p->viewControl()->toolCursor(ZRViewControl::ToolCursors, PaintItem::Pointer);
}

// One handler for all notes, made on first use. It is returned by reference so that setEditHandler
// can assign to it, and it is empty until then, so callers test it before the call.
std::function<void(NotizWidget *)> &editHandler()
{
    static std::function<void(NotizWidget *)> handler;
    return handler;
}

std::function<void()> &closeEditorHandler()
{
    static std::function<void()> handler;
    return handler;
}

// Stores the anchor's scene point as its map position; without a map scene the point itself.
void storePosition(AnchorPointW *anchor, const QPointF &scenePoint)
{
    if (auto *vs = dynamic_cast<ViewScene2 *>(anchor->scene()))
        vs->storeItemPosition(anchor, scenePoint);
    else
        anchor->setMapPosition(scenePoint);
}

// The way back from storePosition: puts the dot where its stored map position lies in the scene.
void placeAnchor(AnchorPointW *anchor)
{
    if (auto *vs = dynamic_cast<ViewScene2 *>(anchor->scene()))
        vs->placeItem(anchor);
    else
        anchor->setPos(anchor->mapPosition());
}

// A missing element or text that is no number gives 0, so a note without "minmax" or "locked" is
// read as open and unlocked.
int childInt(const QDomElement &element, const QString &tag)
{
    return element.firstChildElement(tag).text().trimmed().toInt();
}

} // namespace

bool isOpenableNoteLink(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    if (!url.isValid())
        return false;
    if (scheme == QLatin1String("mailto"))
        return !url.path().isEmpty();
    return (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        && !url.host().isEmpty();
}

// Every link click in a note comes through here; a refused link is logged and returns false.
bool openNoteLink(const QUrl &url)
{
    if (!isOpenableNoteLink(url)) {
        qWarning().noquote() << "'notiz' link refused:" << url.toString();
        return false;
    }
    return QDesktopServices::openUrl(url);
}

// --- NotizItem5

NotizItem5::NotizItem5(QWidget *parentWidget, QGraphicsItem *parentItem)
    : MyAbstractContent(nullptr, true, false, parentItem)
{
    // The widget has its own header and size grip, so the item's controls, selection frame and
    // hover cursor are switched off.
    showControls = false;
    showSelection = false;
    hoverCursor = false;
    m_noteWidget = new NotizWidget(this, scene(), parentWidget);
}

NotizItem5::~NotizItem5()
{
    // A window that never got a view has no other owner.
    if (m_noteWidget && !m_noteWidget->parentWidget())
        delete m_noteWidget;
}

QRectF NotizItem5::boundingRect() const
{
    return AbstractContent::boundingRect();
}

// Left empty because the widget shows the note; the item only stands for it in the scene.
void NotizItem5::paint(QPainter *, const QStyleOptionGraphicsItem *, QWidget *) { }

QString NotizItem5::contentName() const
{
    return QStringLiteral("NotizItem5");
}

void NotizItem5::drawContent(QPainter *, const QRect &, bool) { }

// `element` is the "notiz" element itself, whereas toXml gets the parent and adds "notiz" to it.
bool NotizItem5::fromXml(const QDomElement &element, const ItemXmlSizes *sizes)
{
    if (m_noteWidget)
        m_noteWidget->fromXml(element, sizes);
    return true;
}

void NotizItem5::toXml(QDomElement element, const ItemXmlSizes *sizes) const
{
    if (m_noteWidget)
        m_noteWidget->toXml(element, sizes);
}

int NotizItem5::type() const
{
    return ItemKindNotiz;
}

// Null until the note has entered a scene, because setScene creates the dot.
QGraphicsItem *NotizItem5::anchorItem() const
{
    return m_noteWidget ? m_noteWidget->anchorPoint() : nullptr;
}

// The widget is no graphics item and stays visible when this item leaves the scene, so the note
// has to be taken away separately.
void NotizItem5::removeNote()
{
    if (m_noteWidget)
        m_noteWidget->removeFromScene();
}

QVariant NotizItem5::itemChange(GraphicsItemChange change, const QVariant &value)
{
    // At ItemSceneHasChanged scene() already returns the new scene. It is null when the item was
    // taken out, which setScene ignores.
    if (change == ItemSceneHasChanged && m_noteWidget)
        m_noteWidget->setScene(scene());
    return MyAbstractContent::itemChange(change, value);
}

// --- NotizWidget

void NotizWidget::setEditHandler(std::function<void(NotizWidget *)> handler)
{
    editHandler() = std::move(handler);
}

void NotizWidget::setCloseEditorHandler(std::function<void()> handler)
{
    closeEditorHandler() = std::move(handler);
}

void NotizWidget::closeEditor()
{
    if (closeEditorHandler())
        closeEditorHandler()();
}

NotizWidget::NotizWidget(MyAbstractContent *hostItem, QGraphicsScene *hostScene, QWidget *parent)
    : QWidget(parent)
    , scene(hostScene)
    , item(hostItem)
{
    setObjectName(QStringLiteral("NotizWidget"));
    // Comes first: the connections, icons and styles below need the child widgets it creates.
    buildForm();
    layout()->setSizeConstraint(QLayout::SetMinimumSize);
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint | Qt::SubWindow);

    connect(m_textBrowser, &QTextBrowser::anchorClicked, this, &NotizWidget::slotAnchorClicked);
    connect(m_textBrowser, &TextBrowser::signalEdit, this, &NotizWidget::slotClickedItem);
    connect(
        m_textBrowser, &TextBrowser::signalHoverMoveLink, this, &NotizWidget::slotHoverMoveLink);
    connect(lineEdit, &HeaderLineEdit::signalDoubleClick, this,
        &NotizWidget::slotTitleChangeBtnClicked);
    connect(titleBtn, &QAbstractButton::clicked, this, &NotizWidget::slotTitleChangeBtnClicked);
    // Connected before setTitle is called below, so the first title already sets the width of the
    // field.
    connect(lineEdit, &QLineEdit::textChanged, this, &NotizWidget::slotResizeToContent);
    for (ClickLabel *label : {lblSchloss, lblEdit, lblTrash, lblMinimize})
        connect(label, &ClickLabel::signalClicked, this, &NotizWidget::slotClickedItem);

    setAttribute(Qt::WA_MouseTracking, true);
    sizeGrip = new QSizeGrip(this);
    DragMoveCharm::shared("notes")->activateOn(this);

    QFont font = titleBtn->font;
    font.setWeight(QFont::Normal);
    titleBtn->font = font;
    titleBtn->textColor = Qt::black;

    lblMinimize->setPixmap(MyUI::iconStore()->pixmap(5));
    lblMinimize->setToolTip(tr("Minimieren"));
    const QPixmap pen = IconStore::icon(QStringLiteral("stift_editor"));
    lblEdit->setPixmap(pen);
    lblEdit->setToolTip(tr("Text bearbeiten"));
    lblTrash->setPixmap(IconStore::icon(QStringLiteral("papierkorb")));
    lblTrash->setToolTip(tr("Notiz löschen"));
    // Both lock icons are scaled to the height of the pen so that the row lines up. Without a pen
    // picture the height is 16 times the scale, for example 24 at a scale of 1.5.
    const int h = pen.isNull() ? int(16 * MyUI::scale()) : pen.height();
    unlockedPixmap = IconStore::icon(QStringLiteral("schloss-offen_2"))
                         .scaledToHeight(h, Qt::SmoothTransformation);
    lockedPixmap = IconStore::icon(QStringLiteral("schloss-geschlossen"))
                       .scaledToHeight(h, Qt::SmoothTransformation);
    lblSchloss->setPixmap(unlockedPixmap);
    lblSchloss->setToolTip(tr("Notiz sperren oder freigeben"));

    m_textBrowser->setFrameStyle(QFrame::NoFrame | QFrame::Plain);
    m_textBrowser->setLineWidth(0);
    m_textBrowser->setAutoFormatting(QTextEdit::AutoNone);
    m_textBrowser->setTabChangesFocus(true);
    m_textBrowser->document()->setUndoRedoEnabled(true);
    // Links go through slotAnchorClicked only, which opens web and mail links; the browser
    // itself neither navigates nor hands links to the desktop.
    m_textBrowser->setOpenLinks(false);
    m_textBrowser->setOpenExternalLinks(false);

    // Qt calls the filter installed last first, so this one sees a mouse event before the drag
    // filter activated above.
    installEventFilter(this);
    applyStyle();
    titleBtn->setText(tr("..."));
    setTitle(tr("unbenannt"));
    adjustSize();
}

NotizWidget::~NotizWidget()
{
    // A scene that went first has deleted the anchor with its items.
    if (!scene || !anchor || anchor->scene() != scene)
        anchor = nullptr;
    // With the anchor cleared this only hides the widget; otherwise it also deletes dot and line,
    // which were created with a pointer to this note.
    removeFromScene();
}

// Nests widget1, widget and widget_2. The scaled margin of 1 in the two outer layouts lets their
// backgrounds show as thin borders around the note; widget_2 holds the header above the text, and
// the header is all that remains of a minimised note.
void NotizWidget::buildForm()
{
    const double s = MyUI::scale();
    // Scales the values and cuts off fractions: a spacing of 5 becomes 7 at a scale of 1.5.
    auto margins = [s](QLayout *l, int spacing, int margin) {
        l->setSpacing(int(spacing * s));
        const int m = int(margin * s);
        l->setContentsMargins(m, m, m, m);
    };
    verticalLayout_5 = new QVBoxLayout(this);
    verticalLayout_5->setObjectName(QStringLiteral("verticalLayout_5"));
    margins(verticalLayout_5, 0, 0);
    widget1 = new QWidget(this);
    widget1->setObjectName(QStringLiteral("widget1"));
    verticalLayout_5->addWidget(widget1);
    auto *verticalLayout_6 = new QVBoxLayout(widget1);
    verticalLayout_6->setObjectName(QStringLiteral("verticalLayout_6"));
    margins(verticalLayout_6, 0, 1);
    widget = new QWidget(widget1);
    widget->setObjectName(QStringLiteral("widget"));
    verticalLayout_6->addWidget(widget);
    auto *verticalLayout_4 = new QVBoxLayout(widget);
    verticalLayout_4->setObjectName(QStringLiteral("verticalLayout_4"));
    margins(verticalLayout_4, 0, 1);
    widget_2 = new QWidget(widget);
    widget_2->setObjectName(QStringLiteral("widget_2"));
    verticalLayout_4->addWidget(widget_2);
    auto *verticalLayout = new QVBoxLayout(widget_2);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    margins(verticalLayout, 0, 0);

    header = new QWidget(widget_2);
    header->setObjectName(QStringLiteral("header"));
    header->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    verticalLayout->addWidget(header);
    auto *horizontalLayout = new QHBoxLayout(header);
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    margins(horizontalLayout, 5, 5);
    lineEdit = new HeaderLineEdit(header);
    lineEdit->setObjectName(QStringLiteral("lineEdit"));
    lineEdit->setReadOnly(true);
    lineEdit->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    horizontalLayout->addWidget(lineEdit);
    titleBtn = new Button(header);
    titleBtn->setObjectName(QStringLiteral("titleBtn"));
    horizontalLayout->addWidget(titleBtn);
    // The stretch keeps title and title button on the left and pushes the icons to the right edge.
    horizontalLayout->addStretch(1);
    lblSchloss = new ClickLabel(header);
    lblSchloss->setObjectName(QStringLiteral("lblSchloss"));
    // The label ids are the cases of slotClickedItem: 1 minimise or restore, 3 edit, 4 lock, 5
    // delete. Change them in both places; TextBrowser also sends the 3.
    lblSchloss->id = 4;
    horizontalLayout->addWidget(lblSchloss);
    lblEdit = new ClickLabel(header);
    lblEdit->setObjectName(QStringLiteral("lblEdit"));
    lblEdit->id = 3;
    horizontalLayout->addWidget(lblEdit);
    lblTrash = new ClickLabel(header);
    lblTrash->setObjectName(QStringLiteral("lblTrash"));
    lblTrash->id = 5;
    horizontalLayout->addWidget(lblTrash);
    auto *widget_4 = new QWidget(header);
    widget_4->setObjectName(QStringLiteral("widget_4"));
    horizontalLayout->addWidget(widget_4);
    auto *verticalLayout_3 = new QVBoxLayout(widget_4);
    verticalLayout_3->setObjectName(QStringLiteral("verticalLayout_3"));
    margins(verticalLayout_3, 5, 0);
    lblMinimize = new ClickLabel(widget_4);
    lblMinimize->setObjectName(QStringLiteral("lblMinimize"));
    lblMinimize->id = 1;
    verticalLayout_3->addWidget(lblMinimize);

    m_textBrowser = new TextBrowser(widget_2);
    m_textBrowser->setObjectName(QStringLiteral("textBrowser"));
    verticalLayout->addWidget(m_textBrowser);
}

void NotizWidget::applyStyle()
{
    widget_2->setStyleSheet(backgroundColorStyle(150));
    widget1->setStyleSheet(backgroundColorStyle(110));
    widget->setStyleSheet(backgroundColorStyle(100));
    m_textBrowser->setStyleSheet(backgroundColorStyle(100));
    header->setStyleSheet(backgroundColorStyle(220));
    lineEdit->setStyleSheet(lineEditStyleWith(110, 103));
}

// Gives the note its dot and line when it enters a scene. They are created once: while an anchor
// exists, a further call only stores the scene. A null scene changes nothing; taking a note away
// is the work of removeFromScene.
void NotizWidget::setScene(QGraphicsScene *newScene)
{
    if (!newScene)
        return;
    scene = newScene;
    if (anchor)
        return;
    // A note read or made without a view lives on the view that shows the scene. A map
    // scene stays set on the hidden single-map view while the split page shows it, so
    // the shown view comes first.
    if (!parentWidget() && !newScene->views().isEmpty()) {
        QGraphicsView *host = newScene->views().constFirst();
        for (QGraphicsView *view : newScene->views()) {
            if (view->isVisible()) {
                host = view;
                break;
            }
        }
        // A note made without a parent was a window of its own; on the view it is a child,
        // placed in the view's coordinates as a note read from a scene is, not the screen's.
        const Qt::WindowFlags flags = windowFlags() & ~Qt::WindowFlags(Qt::Window);
        // setParent resets the window type, so the saved flags are put back after it. Both calls
        // hide the widget, which is why show() stands at the end.
        setParent(host);
        setWindowFlags(flags);
    }
    anchor = new AnchorPointW(this);
    scene->addItem(anchor);
    // The line is a scene item of its own and has to be added, and later removed, apart from the
    // dot.
    if (QGraphicsItem *line = anchor->firstLine())
        scene->addItem(line);
    // A new note gets its dot 25 to the left of its left edge and 25 below it: at (100, 50) with a
    // height of 80 the dot goes to (75, 155). The extra 1 is there because QRect::bottom lies one
    // pixel inside.
    if (pendingAnchorElement.isNull()) {
        const QPointF p(x() - 25, geometry().bottom() + 1 + 25);
        anchor->setPos(p);
        storePosition(anchor, p);
    } else {
        // A note that was read first gets its stored dot now. The map position is loaded and then
        // turned into a scene position, the reverse of the order for a new note.
        anchor->fromXml(pendingAnchorElement, &pendingSizes);
        placeAnchor(anchor);
    }
    // setLocked may have run before there was an anchor, so the lock is applied to the new dot
    // here.
    anchor->setFlag(QGraphicsItem::ItemIsMovable, !locked);
    anchor->setFlag(QGraphicsItem::ItemIsSelectable, !locked);
    anchor->updateLines();
    show();
}

void NotizWidget::setTitle(const QString &title)
{
    lineEdit->setText(title.isEmpty() ? tr("unbenannt") : title);
}

QString NotizWidget::title() const
{
    return lineEdit->text();
}

QLineEdit *NotizWidget::titleLineEdit() const
{
    return lineEdit;
}

// The document shown in the note, not a copy: changes to it appear there at once.
QTextDocument *NotizWidget::document() const
{
    return m_textBrowser->document();
}

// A locked note cannot be renamed, edited, deleted, resized or have its dot moved, but its links,
// the minimise label and the lock label keep working.
void NotizWidget::setLocked(bool on)
{
    lblSchloss->setPixmap(on ? lockedPixmap : unlockedPixmap);
    locked = on;
    titleBtn->setVisible(!locked);
    lblEdit->setEnabled(!locked);
    lblTrash->setEnabled(!locked);
    // A minimised note shows no grip either, so unlocking alone does not bring it back.
    sizeGrip->setVisible(!minimised && !locked);
    if (anchor) {
        anchor->setFlag(QGraphicsItem::ItemIsMovable, !locked);
        anchor->setFlag(QGraphicsItem::ItemIsSelectable, !locked);
    }
}

// Reduces the note to its header. Meant for an open note: called again, it would store the
// collapsed size as the one to restore.
void NotizWidget::minimize()
{
    minimised = true;
    lblMinimize->setPixmap(MyUI::iconStore()->pixmap(7));
    lblMinimize->setToolTip(tr("Maximieren"));
    // Taken before the text is hidden, while the widget still has its full size. toXml writes this
    // size for a minimised note, and fromXml replaces it with the stored one.
    restoreSize = size();
    m_textBrowser->hide();
    sizeGrip->hide();
    QPointer<NotizWidget> self(this);
    // Shrinks in a later step, after the layout could react to the hidden text. If the note was
    // restored or deleted in the meantime, nothing happens.
    QTimer::singleShot(0, this, [self] {
        if (!self || !self->minimised)
            return;
        self->restoreMinimumHeight = self->minimumHeight();
        self->setMinimumHeight(self->header->height() + 4);
        // Qt does not go below the minimum size, so this gives the smallest size allowed, with the
        // height just set for the header.
        self->resize(0, 0);
        self->updateLines();
    });
}

void NotizWidget::restore()
{
    minimised = false;
    lblMinimize->setPixmap(MyUI::iconStore()->pixmap(5));
    lblMinimize->setToolTip(tr("Minimieren"));
    m_textBrowser->show();
    if (!locked)
        sizeGrip->show();
    setMinimumHeight(restoreMinimumHeight);
    resize(restoreSize);
    updateGeometry();
    updateLines();
}

// Deletes dot and line and hides the note; the widget itself lives on. A second call finds no
// anchor and only hides. If the note is given a scene again, setScene builds a new dot and line.
void NotizWidget::removeFromScene()
{
    if (anchor) {
        anchor->removeLines();
        if (anchor->scene())
            anchor->scene()->removeItem(anchor);
        delete anchor;
        anchor = nullptr;
    }
    hide();
}

void NotizWidget::updateLines()
{
    if (anchor)
        anchor->updateLines();
}

// Common target of the header labels and of a double click on the text or the note; the ids are
// set in buildForm.
void NotizWidget::slotClickedItem(int id)
{
    switch (id) {
    case 1:
        if (minimised)
            restore();
        else
            minimize();
        break;
    case 3:
        if (!locked && editHandler())
            editHandler()(this);
        break;
    case 4:
        // The editor is closed before the lock changes, so that it does not stay open on a note
        // that has just been locked.
        closeEditor();
        setLocked(!locked);
        break;
    case 5: {
        if (locked || !item || !item->scene())
            break;
        auto *zr = qobject_cast<ZRScene *>(item->scene());
        PaintItemBasis *controller = zr ? zr->drawingController() : nullptr;
        if (!controller)
            break;
        // The controller deletes what is selected, so the selection is first reduced to this note;
        // otherwise other selected items would go with it.
        item->scene()->clearSelection();
        item->setSelected(true);
        controller->deleteSelectedItem();
        break;
    }
    default: break;
    }
}

void NotizWidget::slotAnchorClicked(const QUrl &url)
{
    openNoteLink(url);
}

void NotizWidget::slotHoverMoveLink(bool isLink)
{
    m_textBrowser->viewport()->setCursor(linkCursor(isLink));
}

void NotizWidget::slotTitleChangeBtnClicked()
{
    // The hidden title button is not enough to protect a locked note, since a double click on the
    // title also leads here.
    if (locked)
        return;
    bool ok = false;
    const QString text = NotizTitelDialog::getText(
        this, tr("Titel eingeben:"), tr("Titel:"), QLineEdit::Normal, title(), &ok);
    if (!ok)
        return;
    lineEdit->setText(text);
    emit signalTitleChanged(text);
}

// Fits the title field to its text. With 80 pixels of text and a scale of 1.5 it becomes 93 wide
// (80 + 10 + 3) and 30 high.
void NotizWidget::slotResizeToContent()
{
    const double s = MyUI::scale();
    const int w = int(lineEdit->fontMetrics().horizontalAdvance(lineEdit->text()) + 10 + 2 * s);
    lineEdit->setFixedSize(w, int(20 * s));
}

// Watches the note's own events and passes them on, so the usual handlers and the drag filter
// still get them. Showing the note or releasing the mouse brings it back into the view.
bool NotizWidget::eventFilter(QObject *object, QEvent *event)
{
    if (object == this) {
        switch (event->type()) {
        case QEvent::MouseButtonRelease:
        case QEvent::Show: keepInsideParent(); break;
        // The drag filter moves the window after this filter has seen the mouse move: the
        // line follows the move itself, else it stays one step behind the dropped window.
        case QEvent::Move: updateLines(); break;
        case QEvent::MouseMove: {
            auto *me = static_cast<QMouseEvent *>(event);
            if (me->buttons() & Qt::LeftButton)
                updateLines();
            else
                checkLink(me->pos());
            break;
        }
        default: break;
        }
    }
    return QWidget::eventFilter(object, event);
}

void NotizWidget::checkLink(const QPoint &pos)
{
    const QString href = m_textBrowser->document()->documentLayout()->anchorAt(QPointF(pos));
    setCursor(linkCursor(!href.isEmpty()));
}

// Brings the note to the front even when it is locked; the base class sees the press only when it
// is not. Ignoring the event hands it on to the parent.
void NotizWidget::mousePressEvent(QMouseEvent *event)
{
    activateWindow();
    setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    raise();
    if (!locked)
        QWidget::mousePressEvent(event);
    event->ignore();
}

void NotizWidget::mouseReleaseEvent(QMouseEvent *event)
{
    QWidget::mouseReleaseEvent(event);
}

void NotizWidget::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (!locked)
        slotClickedItem(3);
    QWidget::mouseDoubleClickEvent(event);
}

void NotizWidget::mouseMoveEvent(QMouseEvent *event)
{
    checkLink(event->pos());
    QWidget::mouseMoveEvent(event);
}

void NotizWidget::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
}

void NotizWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The grip is in no layout, so it has to be put into the lower right corner by hand after each
    // change of size.
    const QSize hint = sizeGrip->sizeHint();
    sizeGrip->setGeometry(
        width() - hint.width(), height() - hint.height(), hint.width(), hint.height());
    updateLines();
}

// Lets a note hang over the left, right and lower edge by up to a quarter of its size, but not
// over the top. Beyond that it is pulled inside completely, on both axes.
void NotizWidget::keepInsideParent()
{
    QWidget *p = parentWidget();
    if (!p)
        return;
    const int w = width();
    const int h = height();
    QRect inner = geometry();
    inner.setLeft(inner.left() + w / 4);
    inner.setRight(inner.right() - w / 4);
    inner.setBottom(inner.bottom() - h / 4);
    const QRect area(0, 0, p->width(), p->height());
    if (area.contains(inner))
        return;
    const QRect g = geometry();
    // In a parent 800 wide, a note 200 wide at x = 640 may stay, as its reduced right edge is 789.
    // At x = 700 that edge is 849, so the note moves to 800 - 200 = 600. A note wider than the
    // parent starts at 0.
    const int nx = p->width() < g.right() ? qMax(p->width() - w, 0) : qMax(g.left(), 0);
    const int ny = p->height() < g.bottom() ? qMax(p->height() - h, 0) : qMax(g.top(), 0);
    move(nx, ny);
    updateLines();
}

// Adds a "notiz" element to `element`, with title, size, HTML, state and position, and the anchor
// when there is one.
void NotizWidget::toXml(QDomElement element, const ItemXmlSizes *sizes) const
{
    QDomDocument doc = element.ownerDocument();
    QDomElement notiz = doc.createElement(QStringLiteral("notiz"));
    element.appendChild(notiz);
    appendTextElement(notiz, QStringLiteral("titel"), title());
    QDomElement text = doc.createElement(QStringLiteral("text"));
    // A minimised note stores its full size, or it would come back as a bare header when restored.
    const QSize s = minimised ? restoreSize : size();
    text.setAttribute(QStringLiteral("width"), s.width());
    text.setAttribute(QStringLiteral("height"), s.height());
    text.appendChild(doc.createCDATASection(m_textBrowser->toHtml()));
    notiz.appendChild(text);
    appendTextElement(
        notiz, QStringLiteral("minmax"), minimised ? QStringLiteral("1") : QStringLiteral("0"));
    appendTextElement(
        notiz, QStringLiteral("locked"), locked ? QStringLiteral("1") : QStringLiteral("0"));
    // Positions are stored as fractions of the scene size: x = 300 in a scene 1200 wide becomes
    // 0.25. Without sizes, or with a size of 0, the divisor is 1 and pixels are stored.
    const double sw = sizes && sizes->sceneWidth != 0 ? sizes->sceneWidth : 1.0;
    const double sh = sizes && sizes->sceneHeight != 0 ? sizes->sceneHeight : 1.0;
    ItemData::writePosElement(notiz, x() / sw, y() / sh);
    if (anchor)
        anchor->toXml(notiz, sizes);
}

// Reads the "notiz" element that toXml wrote. Missing parts fall back to defaults, such as the
// title "unbenannt", and the result is true in every case.
bool NotizWidget::fromXml(const QDomElement &notiz, const ItemXmlSizes *sizes)
{
    setTitle(notiz.firstChildElement(QStringLiteral("titel")).text());
    const QDomElement text = notiz.firstChildElement(QStringLiteral("text"));
    m_textBrowser->setText(text.text());
    const bool minmax = childInt(notiz, QStringLiteral("minmax")) != 0;
    if (minmax)
        minimize();
    // Comes after minimize(), so that setLocked already knows the state and leaves the size grip
    // hidden.
    setLocked(childInt(notiz, QStringLiteral("locked")) != 0);
    pendingAnchorElement = QDomElement();
    // With a dot in place its position is read at once. Otherwise the element and a copy of the
    // sizes are kept for setScene, as the pointer may not be valid by then.
    if (anchor) {
        anchor->fromXml(notiz, sizes);
        placeAnchor(anchor);
    } else {
        pendingAnchorElement = notiz;
        if (sizes)
            pendingSizes = *sizes;
    }
    if (text.hasAttribute(QStringLiteral("width"))) {
        // A stored size beyond any screen is no note of a teacher; it would only claim memory.
        int h = qMin(text.attribute(QStringLiteral("height")).toInt(), maxNoteSide);
        const int w = qBound(0, text.attribute(QStringLiteral("width")).toInt(), maxNoteSide);
        if (h < 0)
            h = minimumHeight();
        // A minimised note keeps the stored size for restore(), replacing the one minimize() took
        // above; resizing it now would open it again.
        if (minmax)
            restoreSize = QSize(w, h);
        else
            resize(w, h);
    }
    const QPointF p = ItemData::readPosElement(notiz, sizes, false);
    // A NaN would pass through the limits below and has no whole number to round to, so such a
    // position is ignored and the note stays where it is.
    if (std::isfinite(p.x()) && std::isfinite(p.y()))
        // Rounded: the stored fraction times the scene size lands a hair below a whole pixel.
        move(QPoint(qRound(qBound(-maxNoteSide * 1.0, p.x(), maxNoteSide * 10.0)),
            qRound(qBound(-maxNoteSide * 1.0, p.y(), maxNoteSide * 10.0))));
    updateLines();
    return true;
}

// --- AnchorPointW

AnchorPointW::AnchorPointW(NotizWidget *note)
    : ItemData(this)
{
    setUseMapPosition(true);
    // ItemSendsGeometryChanges is needed for itemChange to hear of position changes; without it
    // the line would not follow the dot.
    setFlags(ItemIsSelectable | ItemIsMovable | ItemSendsGeometryChanges);
    const double s = MyUI::scale();
    setRect(0, 0, 10 * s, 10 * s);
    setPen(QPen(QBrush(Qt::black), s, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    setBrush(QBrush(Qt::black, Qt::SolidPattern));
    setZValue(841);
    // The line belongs to the anchor through `lines`: setScene adds it to the scene, removeLines
    // takes it out and deletes it. Its Z value is one below the dot's, so the dot covers its end.
    auto *line = new ArrowW(this, note);
    line->mode = 1;
    line->setZValue(840);
    lines.append(line);
}

AnchorPointW::~AnchorPointW()
{
    removeLines();
}

// Draws from a copy of the option without the selected state, so Qt adds no dashed selection frame
// to the dot.
void AnchorPointW::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget)
{
    QStyleOptionGraphicsItem plain(*option);
    plain.state &= ~QStyle::State_Selected;
    QGraphicsEllipseItem::paint(painter, &plain, widget);
}

int AnchorPointW::type() const
{
    return ItemKindAnchorPoint;
}

// Gets the note's element and looks up its "anchor" child itself, matching toXml, which adds that
// child.
bool AnchorPointW::fromXml(const QDomElement &element, const ItemXmlSizes *sizes)
{
    ItemData::fromXml(element.firstChildElement(QStringLiteral("anchor")), sizes);
    return true;
}

void AnchorPointW::toXml(QDomElement element, const ItemXmlSizes *sizes) const
{
    QDomElement anchorElement = element.ownerDocument().createElement(QStringLiteral("anchor"));
    element.appendChild(anchorElement);
    ItemData::toXml(anchorElement, sizes);
}

// Has to be called whenever the dot or the note moves or changes size, since the line takes no
// part in either move by itself.
void AnchorPointW::updateLines()
{
    for (ArrowW *line : qAsConst(lines))
        line->updatePosition();
}

// Clearing the list after deleting makes a second call harmless; removeFromScene and the
// destructor both come here.
void AnchorPointW::removeLines()
{
    for (ArrowW *line : qAsConst(lines)) {
        if (line->scene())
            line->scene()->removeItem(line);
        delete line;
    }
    lines.clear();
}

QGraphicsItem *AnchorPointW::firstLine() const
{
    return lines.isEmpty() ? nullptr : lines.constFirst();
}

// Remembers where mouse and dot were, so that the release can tell whether the dot has moved.
void AnchorPointW::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    moved = false;
    pressPos = event->scenePos();
    pressItemPos = pos();
    QGraphicsEllipseItem::mousePressEvent(event);
}

void AnchorPointW::mouseMoveEvent(QGraphicsSceneMouseEvent *event)
{
    // A locked note clears both flags on its dot, so a drag on it ends here.
    if (!isSelected() || !(flags() & ItemIsMovable))
        return;
    if (event->buttons() & Qt::LeftButton) {
        const QPoint now = event->scenePos().toPoint();
        const QPoint start = pressPos.toPoint();
        // Counts as moved from more than 5 units on one axis: from (100, 100), a drag to (104,
        // 103) does not count, one to (106, 100) does.
        moved = qAbs(now.x() - start.x()) > 5 || qAbs(now.y() - start.y()) > 5;
    }
    QGraphicsEllipseItem::mouseMoveEvent(event);
}

// The map position is written once, at the end of the drag; until then only the scene position
// changes.
void AnchorPointW::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    if (!isSelected())
        return;
    event->accept();
    QGraphicsEllipseItem::mouseReleaseEvent(event);
    // A small drag moved the dot too; unstored, the next zoom or pan would put it back.
    if (moved || pos() != pressItemPos) {
        moved = false;
        storePosition(this, pos());
    }
}

QVariant AnchorPointW::itemChange(GraphicsItemChange change, const QVariant &value)
{
    QVariant result = QGraphicsEllipseItem::itemChange(change, value);
    // The line follows the dot once the new position holds.
    if (change == ItemPositionHasChanged)
        updateLines();
    return result;
}
