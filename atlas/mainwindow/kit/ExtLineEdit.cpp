/*
 * Builds one field out of a frame, an inner QLineEdit and a clear button. The frame holds the
 * keyboard focus as the edit's focus proxy and hands focus, key and input method events on to the
 * edit, which does the editing. Text changes show or hide the button, and a click on it clears the
 * edit. The frame paints the background itself and places its children on each resize.
 */
#include "mainwindow/kit/ExtLineEdit.h"

#include "mainwindow/skin/IconStore.h"
#include "mainwindow/skin/MyUI.h"
#include "mainwindow/skin/SkinColors.h"

#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QStyleOptionFrame>

#include <utility>

ClearButton::ClearButton(QWidget *parent)
    : QToolButton(parent)
{
    setCursor(Qt::ArrowCursor);
    setToolTip(tr("Löschen"));
    setVisible(false);
    // Clicking the button must not take the focus away from the field.
    setFocusPolicy(Qt::NoFocus);
    const QPixmap pm = IconStore::icon(QStringLiteral("x-close"));
    setIcon(QIcon(pm));
    setIconSize(pm.size());
    setStyleSheet(QStringLiteral("border: none; padding-right: ")
        + QStringLiteral("%1px").arg(3 * MyUI::scale()) + QStringLiteral(";"));
}

void ClearButton::textChanged(const QString &text)
{
    setVisible(!text.isEmpty());
}

ExtLineEdit::ExtLineEdit(QWidget *parent)
    : QWidget(parent)
    , edit(new QLineEdit(this))
{
    edit->setContextMenuPolicy(Qt::NoContextMenu);
    setFocusPolicy(edit->focusPolicy());
    setSizePolicy(edit->sizePolicy());
    setBackgroundRole(edit->backgroundRole());
    setAttribute(Qt::WA_InputMethodEnabled);
    setMouseTracking(true);
    setAcceptDrops(true);
    setAttribute(Qt::WA_MacShowFocusRect, true);
    setPalette(edit->palette());
    edit->setFrame(false);
    // Focus requested for the edit lands on this frame, which is why the handlers below forward
    // their events.
    edit->setFocusProxy(this);
    edit->setAttribute(Qt::WA_MacShowFocusRect, false);
    // A transparent base in all three colour groups lets the rounded background painted by the
    // frame show through.
    QPalette clearPalette = edit->palette();
    clearPalette.setBrush(QPalette::Active, QPalette::Base, QBrush(Qt::transparent));
    clearPalette.setBrush(QPalette::Inactive, QPalette::Base, QBrush(Qt::transparent));
    clearPalette.setBrush(QPalette::Disabled, QPalette::Base, QBrush(Qt::transparent));
    edit->setPalette(clearPalette);
    clear = new ClearButton(this);
    connect(clear, &QAbstractButton::clicked, edit, &QLineEdit::clear);
    connect(edit, &QLineEdit::textChanged, clear, &ClearButton::textChanged);
    edit->installEventFilter(this);
}

void ExtLineEdit::retranslate()
{
    clear->setToolTip(tr("Löschen"));
}

// Does nothing before a left widget is set. setLeftWidget() doesn't call it, so a widget set later
// is placed at the next resize or explicit call.
void ExtLineEdit::updateGeometries()
{
    if (!leftWidget)
        return;
    // Describes a sunken, framed line edit to the style, so that it reports the contents area such
    // a field would have.
    QStyleOptionFrame panel;
    panel.initFrom(this);
    panel.rect = contentsRect();
    panel.lineWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &panel, this);
    panel.midLineWidth = 0;
    panel.state |= QStyle::State_Sunken;
    if (edit->isReadOnly())
        panel.state |= QStyle::State_ReadOnly;
    panel.features = QStyleOptionFrame::None;
    const QRect r = style()->subElementRect(QStyle::SE_LineEditContents, &panel, this);
    const int W = width();
    const int H = height();
    leftWidget->setGeometry(r.x() + 2, r.y() + (r.height() - leftWidget->height()) / 2,
        leftWidget->width(), leftWidget->height());
    // The clear button is a square as wide as the field is high. With W 200, H 30, r from 2 with
    // width 196 and a left widget 20 wide, the edit runs from 24 to 170, where the button starts.
    const int cw = H;
    edit->setGeometry(
        leftWidget->x() + leftWidget->width(), 0, r.width() - cw - leftWidget->width(), H);
    clear->setGeometry(W - cw, 0, cw, H);
}

QSize ExtLineEdit::sizeHint() const
{
    // The frame is switched on just for this query, so the hint includes the room a framed edit
    // needs.
    edit->setFrame(true);
    const QSize size = edit->sizeHint();
    edit->setFrame(false);
    return size;
}

QVariant ExtLineEdit::inputMethodQuery(Qt::InputMethodQuery query) const
{
    return edit->inputMethodQuery(query);
}

void ExtLineEdit::resizeEvent(QResizeEvent *event)
{
    updateGeometries();
    QWidget::resizeEvent(event);
}

void ExtLineEdit::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    QColor fill = skinColor(150);
    if (!isEnabled())
        fill.setAlpha(128);
    p.setBrush(fill);
    p.drawRoundedRect(QRect(0, 0, width(), height()), 10, 10, Qt::AbsoluteSize);
}

void ExtLineEdit::focusInEvent(QFocusEvent *event)
{
    // Calling event() directly skips the event filters, so eventFilter() below doesn't see what is
    // forwarded.
    static_cast<QObject *>(edit)->event(event);
    QWidget::focusInEvent(event);
}

void ExtLineEdit::focusOutEvent(QFocusEvent *event)
{
    static_cast<QObject *>(edit)->event(event);
    QWidget::focusOutEvent(event);
}

// The mark is read and cleared in one step, so it can't match a later event. It is compared by
// address and not dereferenced.
void ExtLineEdit::keyPressEvent(QKeyEvent *event)
{
    // A key the edit already had would reach it twice: Return would be pressed twice.
    if (event == std::exchange(keyAtEdit, nullptr))
        return;
    static_cast<QObject *>(edit)->event(event);
}

bool ExtLineEdit::eventFilter(QObject *watched, QEvent *event)
{
    // Only what is delivered to the edit passes here, never what this frame hands it.
    if (watched == edit)
        keyAtEdit = event->type() == QEvent::KeyPress ? event : nullptr;
    return QWidget::eventFilter(watched, event);
}

void ExtLineEdit::inputMethodEvent(QInputMethodEvent *event)
{
    static_cast<QObject *>(edit)->event(event);
}

bool ExtLineEdit::event(QEvent *event)
{
    // The edit accepts this event for keys it wants for editing, which then arrive as key presses
    // instead of triggering shortcuts.
    if (event->type() == QEvent::ShortcutOverride)
        return static_cast<QObject *>(edit)->event(event);
    return QWidget::event(event);
}
