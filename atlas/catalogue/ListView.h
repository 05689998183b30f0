#pragma once

#include <QListView>

// A list view whose size hint is at most maxRows rows high.
class ListView : public QListView
{
public:
    explicit ListView(QWidget *parent = nullptr);

    QSize sizeHint() const override;

    int maxRows = 2;
};
