#pragma once

#include "catalogue/SzeneInputWidget2.h"

// The main window's save-scene window: the scene form in the skin, which empties itself when
// closed and returns the user to the map.
class ZRSzeneInputWidget : public SzeneInputWidget2
{
    Q_OBJECT
public:
    explicit ZRSzeneInputWidget(QWidget *parent = nullptr);

public slots:
    void slotClose() override;
};
