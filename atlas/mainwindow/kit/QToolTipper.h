#pragma once

#include <QObject>

// Gives the items of an item view their tool tips; installed on the view's viewport.
class QToolTipper : public QObject
{
public:
    explicit QToolTipper(QObject *parent = nullptr);
    bool eventFilter(QObject *object, QEvent *event) override;
};
