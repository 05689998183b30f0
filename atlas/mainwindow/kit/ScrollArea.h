#pragma once

#include <QScrollArea>

// Keeps a right margin beside the content while there is nothing to scroll.
class ScrollArea : public QScrollArea
{
    Q_OBJECT
public:
    explicit ScrollArea(QWidget *parent = nullptr);
    QMargins margins() const { return viewportMargins(); }

public slots:
    void slotRangeChanged(int min, int max);
};
