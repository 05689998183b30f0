// The measuring card as the screen shows it over the map: opened by a click on its arrow,
// opaque (its header shows its own pixels, not the map's through them) and with its
// title whole.
#pragma once

#include "../../ScreenTools.h"
#include "ProgramTestMain.h"
#include "browser/UbersichtenWidget2.h"
#include "mainwindow/kit/Button.h"
#include "mainwindow/kit/Toolbar.h"
#include "mainwindow/kit/UtilsItem.h"
#include "mainwindow/skin/MyUI.h"
#include "mapview/MainGraphicsView.h"
#include "mapview/Messwerkzeug.h"
#include "mapview/ZRViewControl.h"
#include "mapview/ZRViewObject.h"
#include "shell/ZRSkinManager.h"

#include <QAbstractButton>
#include <QButtonGroup>

#include <QFontMetrics>
#include <QPainter>
#include <QStyleOptionGraphicsItem>
#include <QTest>

namespace mapviewtest {

// A point of the card on the screen.
inline QPoint cardOnScreen(ZRViewObject *v, MesswerkzeugItem2 *card, const QPointF &at)
{
    MainGraphicsView *view = v->view();
    return view->viewport()->mapToGlobal(view->mapFromScene(card->mapToScene(at)));
}

// Clicks the card's arrow on the view, as the user opens it; true once the picture shows.
inline bool openCardByClick(ZRViewObject *v, MesswerkzeugItem2 *card)
{
    if (card->pictureItem()->isVisible())
        return true;
    QWidget *port = v->view()->viewport();
    const QPoint at = port->mapFromGlobal(cardOnScreen(v, card, card->buttonRect().center()));
    QTest::mouseClick(port, Qt::LeftButton, Qt::NoModifier, at);
    return QTest::qWaitFor([card] { return card->pictureItem()->isVisible(); });
}

// Empty when the card stands whole and opaque on the screen with its title whole, else what
// is wrong.
inline QString cardFaults(ZRViewObject *v, MesswerkzeugItem2 *card)
{
    QStringList faults;
    const double s = MyUI::scale();
    const QRectF box = card->boundingRect();
    // The title as the card draws it, against the room it has before the arrow.
    QFont font(QStringLiteral("Verdana"));
    font.setPointSize(8);
    const QString title = MesswerkzeugItem2::tr("Symbol-Messwerkzeug");
    const int needs = QFontMetrics(font).horizontalAdvance(title);
    const qreal room = qMin(box.width() - 30 * s, card->buttonRect().left() - 12 * s);
    if (needs > room)
        faults
            << QStringLiteral("title \"%1\" needs %2 px, has %3").arg(title).arg(needs).arg(room);

    // The card alone, as it paints itself, against the screen at the same points: two bands
    // of the header, above and below the title and the arrow (the card may stand half a pixel
    // off the screen's grid, so no one-pixel frame line is compared).
    QImage own(box.size().toSize(), QImage::Format_ARGB32_Premultiplied);
    own.fill(Qt::transparent);
    {
        QPainter p(&own);
        QStyleOptionGraphicsItem option;
        card->paint(&p, &option, nullptr);
    }
    QList<QPoint> points;
    for (int x = int(3 * s); x < int(box.width() - 3 * s); x += 2)
        points << QPoint(x, int(4 * s)) << QPoint(x, int(24 * s));
    const QImage screen = screentest::settledScreen();
    int differ = 0;
    QString first;
    for (const QPoint &pt : points) {
        const QColor want = own.pixelColor(pt);
        const QColor seen
            = screen.pixelColor(cardOnScreen(v, card, QPointF(pt) + QPointF(0.5, 0.5)));
        if (qAbs(want.red() - seen.red()) > 12 || qAbs(want.green() - seen.green()) > 12
            || qAbs(want.blue() - seen.blue()) > 12) {
            if (!differ)
                first = QStringLiteral("at %1,%2 %3 instead of %4")
                            .arg(pt.x())
                            .arg(pt.y())
                            .arg(seen.name(), want.name());
            ++differ;
        }
    }
    // A few pixels may meet the edge of a glyph or the arrow's antialiasing.
    if (differ * 20 > points.size())
        faults << QStringLiteral("%1 of %2 header pixels show the map through, first %3")
                      .arg(differ)
                      .arg(points.size())
                      .arg(first);
    if (!faults.isEmpty())
        faults.prepend(QStringLiteral("%1 card %2x%3 opacity %4:")
                           .arg(v->objectName())
                           .arg(box.width())
                           .arg(box.height())
                           .arg(card->effectiveOpacity()));
    return faults.join(QLatin1Char(' '));
}

// Germany, split on by the toolbar, its card opened by a click in the split view, split off
// again: empty when the card is whole and opaque at each step, else what was seen. The
// sample's Germany map has one measuring symbol.
inline QString cardFaultsThroughSplit(ZRSkinManager *main, ZRViewControl *control)
{
    const QString germany = QStringLiteral("900100_020_01_01");
    if (!waitForMapInView(control, germany))
        return QStringLiteral("Germany not shown");
    QTest::mouseClick(main->topBarButtons()->button(MainWindowHost::MapButton), Qt::LeftButton);
    if (!QTest::qWaitFor([main] { return main->hasToolbar() && main->toolbar()->isVisible(); }))
        return QStringLiteral("no toolbar");
    QTest::mouseClick(main->toolbar()->item(QStringLiteral("TB_AddMap"))->button(), Qt::LeftButton);
    if (!QTest::qWaitFor(
            [&] {
                return !main->isNormalViewPage() && control->otherView()
                    && control->otherView()->map();
            },
            30000))
        return QStringLiteral("no split");
    if (main->ubersichtenWidget()->isVisible())
        main->closeUbersichten();
    // The new view shows Germany too.
    if (!waitForMapInView(control, germany))
        return QStringLiteral("Germany not shown in the split");
    QStringList faults;
    const auto step = [&](const QString &name) {
        ZRViewObject *v = control->activeView();
        if (!settleView(v)) {
            faults << name + QStringLiteral(": the view did not settle");
            return;
        }
        Messwerkzeug *tool = v->measuringTool();
        if (!QTest::qWaitFor([tool] {
                return tool->items().size() == 1 && tool->items().first()->isVisible();
            })) {
            faults << name + QStringLiteral(": no card");
            return;
        }
        MesswerkzeugItem2 *card = tool->items().first();
        if (!openCardByClick(v, card)) {
            faults << name + QStringLiteral(": the arrow did not open the card");
            return;
        }
        settleView(v);
        const QString found = cardFaults(v, card);
        if (!found.isEmpty())
            faults << name + QStringLiteral(": ") + found;
    };
    step(QStringLiteral("split"));
    QTest::mouseClick(
        main->toolbar()->item(QStringLiteral("TB_RemoveMap"))->button(), Qt::LeftButton);
    if (!QTest::qWaitFor([main] { return main->isNormalViewPage(); }))
        return faults.join(QStringLiteral("; ")) + QStringLiteral(" split stayed on");
    if (!waitForMapInView(control, germany))
        faults << QStringLiteral("Germany not shown after the split");
    else
        step(QStringLiteral("single"));
    return faults.join(QStringLiteral("; "));
}

} // namespace mapviewtest
