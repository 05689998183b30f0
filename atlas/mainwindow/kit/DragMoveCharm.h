#pragma once

#include <QObject>
#include <memory>

class QWidget;
class DragMoveCharmPrivate;

// Lets a frameless window be moved by dragging it with the left mouse button.
class DragMoveCharm : public QObject
{
    Q_OBJECT
public:
    explicit DragMoveCharm(QObject *parent = nullptr);
    ~DragMoveCharm() override;

    // One charm per name for a family of windows, made on first use and kept until the
    // program ends.
    static DragMoveCharm *shared(const char *name);

    void activateOn(QWidget *widget);
    void deactivateFrom(QWidget *widget);

    bool eventFilter(QObject *object, QEvent *event) override;

private:
    std::unique_ptr<DragMoveCharmPrivate> d;
};
