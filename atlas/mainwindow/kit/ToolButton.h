#pragma once

#include <QPixmap>
#include <QToolButton>

// A tool button painted from a normal and a pressed face; inactive buttons are dimmed.
class ToolButton : public QToolButton
{
public:
    explicit ToolButton(QWidget *parent = nullptr);

    void setPixmap(const QPixmap &pixmap);
    void setPressedPixmap(const QPixmap &pixmap);
    void setActive(bool active);
    bool isActive() const { return active; }

    QSize sizeHint() const override;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QPixmap pixmap;
    QPixmap pressedPixmap;
    bool active = true;
};
