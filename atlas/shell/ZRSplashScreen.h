#pragma once

#include "shell/SplashScreen.h"

// The atlas program's start screen: the message in white with a dark-blue shadow at a fixed
// place of the picture, and in client mode a small product tile showing the edition's
// progress.
class ZRSplashScreen : public SplashScreen
{
public:
    ZRSplashScreen();
    explicit ZRSplashScreen(const QPixmap &pixmap);
    ZRSplashScreen(QWidget *parent, int);

    QWidget *productView();

protected:
    void drawContents(QPainter *painter) override;

private:
    QWidget *productTile = nullptr;
};
