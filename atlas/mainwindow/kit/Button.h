#pragma once

#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QToolButton>

// The button of nearly every form: a text button in the skin's colours or a pixmap button,
// with optional indicator bar, arrow and focus frame. Forms and styles set the members.
class Button : public QToolButton
{
public:
    explicit Button(QWidget *parent = nullptr);

    QSize sizeHint() const override;

    QPixmap pixmap;
    QPixmap activePixmap;
    QPixmap arrowPixmap;
    QFont font;
    bool indicatorVisible = false;
    int indicatorAlignment = Qt::AlignBottom;
    int textAlignment = Qt::AlignCenter;
    QColor backgroundColor = Qt::transparent;
    QColor textColor = Qt::white;
    QColor indicatorColor = Qt::white;
    QColor checkedPixmapBackgroundColor = Qt::transparent;
    QColor disabledColor;
    QColor pressedBackgroundColor = Qt::transparent;
    QColor pressedTextColor = Qt::transparent;
    QColor checkedBackgroundColor = Qt::transparent;
    QColor checkedTextColor = Qt::transparent;
    bool showFocus = false;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void paintArrow(QPainter &painter);
};

// Button of menu-like lists: the plain tool button with a coloured bar at its left edge.
class MenuButton : public QToolButton
{
public:
    explicit MenuButton(QWidget *parent = nullptr);

    QPixmap pixmap;
    QFont font;
    bool hideUncheckedIndicator = false;

protected:
    void paintEvent(QPaintEvent *event) override;
};
