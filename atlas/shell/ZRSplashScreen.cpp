/*
 * Places text and progress on the splash picture by fractions of its size, so both keep their spot
 * when the picture's size changes. The message is painted in two passes at each repaint, while the
 * tile is built on the first request and then reused. Client mode is asked of the running
 * application each time and decides both how high the message sits and whether a tile is handed
 * out.
 */
#include "shell/ZRSplashScreen.h"

#include "mainwindow/kit/QProgressIndicator.h"
#include "mainwindow/skin/MyUI.h"
#include "mainwindow/skin/StyleSheets.h"
#include "products/Produktansicht.h"
#include "shell/BasisApplication.h"

#include <QAbstractButton>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>

namespace {

// The cast gives null when there is no application object or it is of another class; both count as
// client mode off.
bool clientModeOn()
{
    auto *app = qobject_cast<BasisApplication *>(QCoreApplication::instance());
    return app && app->isClientMode();
}

} // namespace

ZRSplashScreen::ZRSplashScreen() = default;

ZRSplashScreen::ZRSplashScreen(const QPixmap &pixmap)
    : SplashScreen(pixmap)
{
}

ZRSplashScreen::ZRSplashScreen(QWidget *parent, int)
    : SplashScreen(parent, QPixmap())
{
}

void ZRSplashScreen::drawContents(QPainter *painter)
{
    struct Pass
    {
        Qt::GlobalColor colour;
        float dx;
        float dy;
    };
    // Dark blue goes first so that white lands on top of it; swapped, the shadow would cover the
    // text.
    const Pass passes[] = {{Qt::darkBlue, 0.001f, 0.001f}, {Qt::white, 0.0f, 0.0f}};
    const int w = width();
    const int h = height();
    painter->save();
    for (const Pass &pass : passes) {
        painter->setPen(QColor(pass.colour));
        QFont font;
        font.setPointSize(11);
        painter->setFont(font);
        const int x = int(w * (0.292 + pass.dx));
        int y = int(h * (pass.dy + 0.75));
        // Client mode moves the message up: on a picture 400 high the white text starts at 270
        // instead of 300.
        if (clientModeOn())
            y = int(y - h * (pass.dy + 0.074));
        drawMessage(painter, QRect(QPoint(x, y), QPoint(w - 1, h - 1)));
    }
    painter->restore();
}

QWidget *ZRSplashScreen::productView()
{
    if (!clientModeOn())
        return nullptr;
    if (productTile)
        return productTile;
    // In client mode the start screen shows the starter progress on an edition tile.
    productTile = new Produktansicht(this);

    const double s = MyUI::scale();
    // The status label is looked up first because the loop below hides the other labels and must
    // spare it.
    auto *status = productTile->findChild<QLabel *>(QStringLiteral("lblStatus"));
    for (QLabel *label : productTile->findChildren<QLabel *>()) {
        if (label != status)
            label->hide();
    }
    for (const char *name : {"wMarker", "lblCover", "lblTitel", "lblDescription"}) {
        if (QWidget *child = productTile->findChild<QWidget *>(QLatin1String(name)))
            child->hide();
    }
    for (QAbstractButton *button : productTile->findChildren<QAbstractButton *>())
        button->hide();
    if (QWidget *frame = productTile->findChild<QWidget *>(QStringLiteral("widget"))) {
        frame->setMinimumSize(int(160 * s), int(61 * s));
        frame->setMaximumSize(int(160 * s), int(61 * s));
        frame->setStyleSheet(backgroundColorStyle(103));
    }
    if (status)
        status->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    for (QHBoxLayout *layout : productTile->findChildren<QHBoxLayout *>())
        layout->setContentsMargins(0, 0, 0, 0);
    for (QGridLayout *layout : productTile->findChildren<QGridLayout *>())
        layout->setContentsMargins(0, 0, 0, 0);
    productTile->move(int(width() * 0.292), int(height() * 0.74));
    // The tile keeps its form's height, which places the frame lower still; on a low picture
    // (a small screen, a wide picture) the progress would run off the splash's bottom edge.
    if (QWidget *frame = productTile->findChild<QWidget *>(QStringLiteral("widget"))) {
        // A layout may still be waiting before the first show; activating it gives the frame the
        // geometry measured next.
        if (productTile->layout())
            productTile->layout()->activate();
        // bottom() is the last row inside the frame, hence the added one. With the tile at 296,
        // the frame's bottom at 120 and a height of 400, the overflow is 17 and the tile goes up
        // to 279.
        const int overflow = productTile->y() + frame->geometry().bottom() + 1 - height();
        if (overflow > 0)
            productTile->move(productTile->x(), qMax(0, productTile->y() - overflow));
    }
    if (auto *indicator = productTile->findChild<QProgressIndicator *>(QStringLiteral("indicator")))
        indicator->setColor(Qt::white);
    if (QWidget *text = productTile->findChild<QWidget *>(QStringLiteral("widget_3")))
        text->setStyleSheet(
            QStringLiteral("QLabel { %1; %2;}").arg(backgroundColorStyle(103), colorStyle(100)));
    if (auto *bar = productTile->findChild<QProgressBar *>(QStringLiteral("progressBar")))
        bar->setStyleSheet(progressBarStyle());
    return productTile;
}
