#pragma once

#include <QToolButton>

class QAbstractButton;
class QPixmap;

// Tool button of the main window's forms, the drawing palette and the text tool.
class Iconbutton : public QToolButton
{
    Q_OBJECT
public:
    explicit Iconbutton(QWidget *parent = nullptr);
};

// Gives the button the pixmap as its icon, at the pixmap's own size.
void setIconFromPixmap(QAbstractButton *button, const QPixmap &pixmap);
