/*
 * Puts a magnifier button inside a line edit and forwards the edit's text changes. The button's
 * width follows its scaled pixmap, so it is resized before the geometries are updated.
 */
#include "mainwindow/kit/SearchLineEdit.h"

#include "mainwindow/skin/IconStore.h"
#include "mainwindow/skin/MyUI.h"

#include <QLineEdit>
#include <QPainter>

SearchButton::SearchButton(QWidget *parent)
    : QAbstractButton(parent)
{
    setObjectName(QStringLiteral("SearchButton"));
    setCursor(Qt::ArrowCursor);
    setFocusPolicy(Qt::NoFocus);
    // 13 pixels: the width of the magnifier outline in the button's 100 x 30 start geometry.
    QPixmap pm = IconStore::icon(QStringLiteral("suchelupe2"));
    if (!pm.isNull()) {
        // The scale is applied after the fixed width: at scale 1.5, 13 pixels become int(19.5) =
        // 19.
        pm = pm.scaledToWidth(13, Qt::SmoothTransformation);
        const double s = MyUI::scale();
        pm = pm.scaled(int(s * pm.width()), int(s * pm.height()), Qt::KeepAspectRatio,
            Qt::SmoothTransformation);
    }
    pixmap = pm;
}

void SearchButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.drawPixmap(QPointF(3.0, 4.0), pixmap);
}

SearchLineExtEdit::SearchLineExtEdit(QWidget *parent)
    : ExtLineEdit(parent)
    , button(new SearchButton(this))
{
    connect(edit, &QLineEdit::textChanged, this, &SearchLineExtEdit::textChanged);
    // Signal to signal: a press on the magnifier reaches the same receivers as the Return key.
    connect(button, &QAbstractButton::pressed, edit, &QLineEdit::returnPressed);
    setLeftWidget(button);
    inactive = tr("Suche");
    setSizePolicy(QSizePolicy::Preferred, sizePolicy().verticalPolicy());
}

void SearchLineExtEdit::updateSearchButton()
{
    // Three pixels lie left of the pixmap and five right, so a 19 pixel pixmap gives a 27 pixel
    // button.
    button->resize(button->pixmap.width() + 8, height());
}

void SearchLineExtEdit::retranslate()
{
    // Replaces any text given through setInactiveText().
    inactive = tr("Suche");
    ExtLineEdit::retranslate();
}

void SearchLineExtEdit::resizeEvent(QResizeEvent *event)
{
    updateSearchButton();
    updateGeometries();
    QWidget::resizeEvent(event);
}

void SearchLineExtEdit::paintEvent(QPaintEvent *event)
{
    ExtLineEdit::paintEvent(event);
}

SearchLineEdit::SearchLineEdit(QWidget *parent)
    : SearchLineExtEdit(parent)
{
}
