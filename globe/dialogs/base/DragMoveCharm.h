// One shared event filter that lets the user drag a frameless window by any point of its own
// surface with the left mouse button. Presses with a keyboard modifier and presses that a
// child control takes are left alone.
#pragma once

#include <QHash>
#include <QObject>

class QEvent;
class QWidget;

class DragMoveCharm : public QObject
{
    Q_OBJECT
public:
    explicit DragMoveCharm(QObject *parent = nullptr);
    ~DragMoveCharm() override;

    // Registers the window once and installs the charm as its event filter.
    void AttachTo(QWidget *window);
    bool eventFilter(QObject *watched, QEvent *event) override;

    // The program's one instance, made on first use and kept until the process ends.
    static DragMoveCharm *Instance();

private:
    struct SDragState
    {
        int x = 0;
        int y = 0;
        bool dragging = false;
    };
    QHash<QWidget *, SDragState> mStates;
};
