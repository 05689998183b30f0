// The start-up from the splash into an edition, each case in a child process of this test with
// folders of its own and a copy of the sample edition as its data folder; message boxes are
// answered by the child and reported on its standard output, with what the child sees.
#include "../../ScreenTools.h"
#include "../../TestFolders.h"
#include "../../TestTools.h"
#include "../products/ContentServer.h"
#include "annotation/NotizItem.h"
#include "browser/UbersichtenWidget2.h"
#include "catalogue/EbenenPage.h"
#include "catalogue/Ebenenansicht.h"
#include "catalogue/Map.h"
#include "catalogue/Szene.h"
#include "catalogue/WirtschaftManager.h"
#include "catalogue/WirtschaftTabMenu.h"
#include "catalogue/ZRTabMenu.h"
#include "core/Language.h"
#include "core/Settings.h"
#include "drawing/FontUtilsWidget.h"
#include "drawing/PaintItemManager.h"
#include "drawing/PaletteWidget.h"
#include "drawing/UtilsWidget.h"
#include "drawing/ZoomWidget.h"
#include "mainwindow/kit/Button.h"
#include "mainwindow/kit/LocationDialog.h"
#include "mainwindow/kit/LocationSelection.h"
#include "mainwindow/kit/Toolbar.h"
#include "mainwindow/kit/UtilsItem.h"
#include "mapview/MainGraphicsView.h"
#include "mapview/Messwerkzeug.h"
#include "mapview/ViewScene2.h"
#include "mapview/ZRViewControl.h"
#include "mapview/ZRViewObject.h"
#include "products/ProduktWidget2.h"
#include "products/Produktansicht.h"
#include "products/ZRHomeWidget.h"
#include "products/ZROptionen.h"
#include "products/ZRProduktManager2.h"
#include "products/ZRProduktSelectWidget.h"
#include "shell/ZRApplication.h"
#include "shell/ZRPlattform2.h"
#include "shell/ZRProdukt.h"
#include "shell/ZRSkinManager.h"
#include "shell/ZRSplashScreen.h"
#include "ui_Produktansicht.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolTip>
#include <QtTest>

#include <cstdio>
#include <memory>

namespace {

void report(const QString &line)
{
    std::printf("%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

// Waits as QTest::qWaitFor does. The child runs no test function of its own: a condition that
// never came is reported as a WAITED line, which fails the case in the parent.
template <typename Condition>
bool waitFor(const QString &what, Condition condition, int timeoutMs = 5000)
{
    if (QTest::qWaitFor(condition, timeoutMs))
        return true;
    report(QStringLiteral("WAITED\t") + what);
    return false;
}

bool waitExposed(QWidget *window, const QString &what)
{
    if (QTest::qWaitForWindowExposed(window))
        return true;
    report(QStringLiteral("WAITED\t") + what + QStringLiteral(" exposed"));
    return false;
}

// Opens the sample's Germany map in the active view and waits until it is drawn.
void showGermany(ZRViewControl *control)
{
    const QString germany = QStringLiteral("900100_020_01_01");
    control->slotChangeMapView(germany);
    waitFor(QStringLiteral("the Germany map drawn"), [control, germany] {
        ZRViewObject *v = control->activeView();
        return v->map() && v->map()->mapId() == germany && v->scene()->isLoaded();
    });
}

// The tooltip that a pointer resting on the widget brings up, as the screen shows it: empty
// when its text stands out from its ground at 4.5:1, else what was seen.
QString unreadableTooltip(QWidget *w)
{
    const QPoint at = w->rect().center();
    QHelpEvent rest(QEvent::ToolTip, at, w->mapToGlobal(at));
    QApplication::sendEvent(w, &rest);
    QWidget *tip = nullptr;
    waitFor(QStringLiteral("the tooltip of ") + w->objectName(), [&tip] {
        for (QWidget *t : QApplication::topLevelWidgets()) {
            if (t->inherits("QTipLabel") && t->isVisible())
                tip = t;
        }
        return tip != nullptr;
    });
    if (!tip)
        return QStringLiteral("no tooltip on %1").arg(w->objectName());
    waitExposed(tip, QStringLiteral("the tooltip of ") + w->objectName());
    const QImage screen = screentest::settledScreen();
    const qreal ratio = screen.devicePixelRatio();
    const QRect frame = tip->frameGeometry();
    const QImage shot = screen.copy(QRect(frame.topLeft() * ratio, frame.size() * ratio));
    QToolTip::hideText();
    QColor ink, ground;
    const double value
        = screentest::renderedContrast(shot, QRect(QPoint(0, 0), shot.size()), &ink, &ground);
    if (value >= 4.5)
        return QString();
    return QStringLiteral("tooltip of %1: %2 on %3 (%4:1)")
        .arg(w->objectName(), ink.name(), ground.name())
        .arg(value, 0, 'f', 2);
}

// The toolbar as the screen shows it: each button the map offers must stand out from the bar
// as a control does (3:1, icon against bar, frame and side marker left out), so that it does
// not look like the greyed buttons beside it; "name ink on ground (ratio)" for each that fails.
// The Germany map offers its lessons and its 3D view.
QStringList dimToolbarButtons(ZRSkinManager *main)
{
    Toolbar *bar = main->toolbar();
    const QImage shot = bar->grab().toImage();
    const qreal ratio = shot.devicePixelRatio();
    QStringList found;
    for (const char *name : {"TB_Verlauf", "TB_Save", "TB_AddMap", "TB_Aufgaben", "TB_View3D",
             "TB_Zedore", "TB_WindowLayout"}) {
        UtilsItem *item = bar->item(QLatin1String(name));
        if (!item || !item->isEnabled() || !item->button()->isEnabled()) {
            found << QStringLiteral("%1 not offered").arg(QLatin1String(name));
            continue;
        }
        const QWidget *b = item->button();
        const QRect inner
            = QRect(b->mapTo(bar, QPoint(0, 0)), b->size())
                  .adjusted(b->width() / 5, b->height() / 5, -b->width() / 5, -b->height() / 5);
        QColor ink, ground;
        const double value = screentest::renderedContrast(
            shot, QRect(inner.topLeft() * ratio, inner.size() * ratio), &ink, &ground);
        if (value < 3)
            found << QStringLiteral("%1 %2 on %3 (%4:1)")
                         .arg(QLatin1String(name), ink.name(), ground.name())
                         .arg(value, 0, 'f', 2);
    }
    return found;
}

// Whether the picture of each named button of a panel stands out from the panel as a control
// does (3:1, or 2:1 while the button is disabled), read off the panel as the screen shows it,
// frame and divider lines left out; "panel/name ink on ground (ratio)" for each that fails.
QStringList dimPanelButtons(QWidget *panel, const QStringList &names)
{
    QStringList found;
    if (!panel || !panel->isVisible())
        return {QStringLiteral("%1 not shown").arg(panel ? panel->objectName() : "a panel")};
    const QImage shot = panel->grab().toImage();
    if (qEnvironmentVariableIsSet("SCREEN_TRACE"))
        shot.save(QStringLiteral("/tmp/panel-%1.png").arg(panel->objectName()));
    const qreal ratio = shot.devicePixelRatio();
    for (const QString &name : names) {
        // The tools column and the zoom panel hold their buttons in items of the same name.
        auto *item = panel->findChild<UtilsItem *>(name);
        QAbstractButton *b = item ? item->button() : panel->findChild<QAbstractButton *>(name);
        if (!b || !b->isVisibleTo(panel)) {
            found << QStringLiteral("%1/%2 not shown").arg(panel->objectName(), name);
            continue;
        }
        const QRect inner
            = QRect(b->mapTo(panel, QPoint(0, 0)), b->size())
                  .adjusted(b->width() / 5, b->height() / 5, -b->width() / 5, -b->height() / 5);
        QColor ink, ground;
        const double value = screentest::renderedContrast(
            shot, QRect(inner.topLeft() * ratio, inner.size() * ratio), &ink, &ground);
        if (value < (b->isEnabled() ? 3 : 2))
            found << QStringLiteral("%1/%2%3 %4 on %5 (%6:1)")
                         .arg(panel->objectName(), name,
                             b->isEnabled() ? QString() : QStringLiteral(" (disabled)"), ink.name(),
                             ground.name())
                         .arg(value, 0, 'f', 2);
    }
    return found;
}

// The layers panel's buttons below the rows, on its layers tab: "Starterkarte" enabled while
// the rows differ from the map's own choice (a click on a row's box makes them differ where
// the map opened with its own), then disabled once its click has brought that choice back
// (the program's question answered by the child). "Auswahl laden" then brings back the
// choice the answer saved, so that the later screens show the map as it was.
QStringList dimLayerPanelButtons(ZRSkinManager *main)
{
    ZRTabMenu *side = main->tabMenu();
    if (!side->isVisible())
        return {QStringLiteral("the layers panel not shown")};
    QTest::mouseClick(side->tabButton(ZRTabMenu::LayersTab), Qt::LeftButton);
    EbenenPage *page = side->ebenenPage();
    QAbstractButton *starter = page->button(EbenenPage::StarterMap);
    QAbstractButton *load = page->button(EbenenPage::LoadChoice);
    const QStringList buttons {"btnStarterKarte", "btnAuswahlMerken", "btnAuswahlLaden"};
    if (!starter->isEnabled()) {
        for (Ebenenansicht *row : page->rows()) {
            QAbstractButton *box = row->button(Ebenenansicht::MapPart);
            if (row->layerIndex < 0 || !box->isEnabled() || !box->isVisible())
                continue;
            QStyleOptionButton option;
            option.initFrom(box);
            const QRect hit
                = box->style()->subElementRect(QStyle::SE_CheckBoxClickRect, &option, box);
            QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, hit.center());
            break;
        }
    }
    if (!waitFor(
            QStringLiteral("the starter map offered"), [starter] { return starter->isEnabled(); }))
        return {QStringLiteral("Starterkarte not offered")};
    QStringList found = dimPanelButtons(side, buttons);
    QTest::mouseClick(starter, Qt::LeftButton);
    if (waitFor(
            QStringLiteral("the map's own layers"), [starter] { return !starter->isEnabled(); }))
        found << dimPanelButtons(side, buttons);
    else
        found << QStringLiteral("Starterkarte still offered after its click");
    if (load->isEnabled())
        QTest::mouseClick(load, Qt::LeftButton);
    return found;
}

// The map's tool panels: the tools column and the zoom panel as the map shows them once the
// top bar's map button brings them back, the drawing palette as its button opens it, the text
// tool panel as a new text opens it, then the layers panel. The windows hidden before are hidden
// again afterwards, so that the later screens stay as they were.
QStringList dimToolPanelButtons(ZRSkinManager *main, ZRViewControl *control)
{
    UtilsWidget *tools = main->utilsWidget();
    QList<QWidget *> hidden;
    for (QWidget *w : main->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        if (!w->isVisible())
            hidden << w;
    main->topBarButtons()->button(MainWindowHost::MapButton)->click();
    waitFor(QStringLiteral("the tool panels"),
        [main, tools] { return tools->isVisible() && main->zoomWidget()->isVisible(); });
    QStringList found = dimPanelButtons(tools,
        {"Pointer", "Paint", "Messen", "Text", "Flag", "Loeschen", "Undo", "Redo", "Snapshot",
            "Screenshot", "ColoredOverlay", "Notiz"});
    found << dimPanelButtons(main->zoomWidget(), {"ZoomPlus", "ZoomMinus", "ZoomToScreen"});
    tools->triggerTool(UtilsWidget::Paint);
    waitFor(
        QStringLiteral("the drawing palette"), [tools] { return tools->palette()->isVisible(); });
    found << dimPanelButtons(tools->palette(),
        {"btnFreehand", "btnLine", "btnPolyLine", "btnFreehandFill", "btnPolygonFill",
            "btnTriangleFill", "btnRectFill", "btnCircleFill", "btnPx1", "btnPx2", "btnPx3",
            "btnPx4"});
    tools->triggerTool(UtilsWidget::Text);
    PaintItemManager *drawing = control->activeView()->drawingController();
    drawing->createText(control->activeView()->scene()->sceneRect().center());
    waitFor(
        QStringLiteral("the text tool panel"), [tools] { return tools->textPanel()->isVisible(); });
    found << dimPanelButtons(tools->textPanel(),
        {"text_normal", "text_fett", "text_kursiv", "btnRotateLeft", "btnRotateRight",
            "btnScale_plus", "btnScale_minus"});
    drawing->deleteAll(false);
    tools->triggerTool(UtilsWidget::Pointer);
    found << dimLayerPanelButtons(main);
    for (QWidget *w : hidden)
        w->hide();
    return found;
}

// Empty when each shown view of the split page (or the single view) shows its whole map
// fitted to its viewport, the larger side filling it and centred, else what a view shows.
QString unfittedViews(ZRSkinManager *main, ZRViewControl *control)
{
    QList<ZRViewObject *> views {control->activeView()};
    if (!main->isNormalViewPage())
        views = {control->viewOne(), control->viewTwo()};
    QStringList found;
    for (ZRViewObject *v : views) {
        ViewScene2 *scene = v->scene();
        waitFor(v->objectName() + QStringLiteral(" drawn"),
            [scene] { return scene->isLoaded() && !scene->hasPendingTiles(); });
        const QRect port = v->view()->viewport()->rect();
        const QSize image = scene->imageSize();
        const QRectF shown = v->view()
                                 ->mapFromScene(QRectF(scene->mapToScene(QPointF(0, 0)),
                                     scene->mapToScene(QPointF(image.width(), image.height()))))
                                 .boundingRect();
        // A fit never goes below zoom 0.125: a small view shows the middle of the map then.
        const double f = qMax(
            qMin(double(port.width()) / image.width(), double(port.height()) / image.height()),
            0.125);
        QRectF fitted(0, 0, image.width() * f, image.height() * f);
        fitted.moveCenter(QRectF(port).center());
        const bool ok = scene->sceneRect() == QRectF(port) && qAbs(shown.left() - fitted.left()) < 3
            && qAbs(shown.top() - fitted.top()) < 3 && qAbs(shown.width() - fitted.width()) < 3
            && qAbs(shown.height() - fitted.height()) < 3;
        if (!ok)
            found << QStringLiteral("%1 not fitted: map at %2,%3 %4x%5 in %6x%7")
                         .arg(v->objectName())
                         .arg(shown.x())
                         .arg(shown.y())
                         .arg(shown.width())
                         .arg(shown.height())
                         .arg(port.width())
                         .arg(port.height());
    }
    return found.join(QLatin1Char('|'));
}

// Empty when each shown view carries its own legend's one measuring card, shown whole inside
// its viewport; else what is wrong. The sample's Germany map has one measuring symbol.
QString misplacedCards(ZRSkinManager *main, ZRViewControl *control)
{
    QList<ZRViewObject *> views {control->activeView()};
    if (!main->isNormalViewPage())
        views = {control->viewOne(), control->viewTwo()};
    QStringList found;
    for (ZRViewObject *v : views) {
        Messwerkzeug *tool = v->measuringTool();
        waitFor(v->objectName() + QStringLiteral(" with its measuring card"),
            [tool] { return tool->items().size() == 1 && tool->items().first()->isVisible(); });
        const QList<MesswerkzeugItem2 *> &cards = tool->items();
        if (cards.size() != 1 || !cards.first()->isVisible()) {
            found << QStringLiteral("%1: %2 cards").arg(v->objectName()).arg(cards.size());
            continue;
        }
        const QRect port = v->view()->viewport()->rect();
        const QRect card
            = v->view()->mapFromScene(cards.first()->sceneBoundingRect()).boundingRect();
        if (!port.contains(card))
            found << QStringLiteral("%1: card at %2,%3 %4x%5 in %6x%7")
                         .arg(v->objectName())
                         .arg(card.x())
                         .arg(card.y())
                         .arg(card.width())
                         .arg(card.height())
                         .arg(port.width())
                         .arg(port.height());
    }
    return found.join(QLatin1Char('|'));
}

// The main window's floating panels that are on screen, by object name.
QStringList visiblePanels(QWidget *main)
{
    QStringList names;
    for (QWidget *w : main->findChildren<QWidget *>()) {
        if (w->isWindow() && w->isVisible())
            names << w->objectName();
    }
    names.sort();
    return names;
}

// The first note of the shown view: where its window's corner and its anchor stand on the
// map, in map pixels, and how many map pixels one screen pixel spans there.
QString notePlace(ZRViewObject *view)
{
    PaintItemManager *drawing = view->drawingController();
    auto *item = drawing->itemList().isEmpty()
        ? nullptr
        : dynamic_cast<NotizItem5 *>(drawing->itemList().first());
    NotizWidget *note = item ? item->noteWidget() : nullptr;
    if (!note || !note->anchorPoint() || !note->isVisible())
        return QString();
    MainGraphicsView *shown = view->view();
    ViewScene2 *scene = view->scene();
    const QPoint corner = shown->viewport()->mapFrom(note->parentWidget(), note->pos());
    const QPointF onMap = scene->sceneToMap(shown->mapToScene(corner));
    const QPointF anchor = scene->sceneToMap(note->anchorPoint()->scenePos());
    const double pixel
        = QLineF(scene->sceneToMap(QPointF(0, 0)), scene->sceneToMap(QPointF(1, 0))).length();
    return QStringLiteral("%1\t%2\t%3\t%4\t%5")
        .arg(onMap.x())
        .arg(onMap.y())
        .arg(anchor.x())
        .arg(anchor.y())
        .arg(pixel);
}

// What a person would find wrong in the shown windows, from their geometry: two visible
// windows of the program that cover each other (the main window aside, which carries them), a
// window reaching off the screen, a button whose text does not fit. The main window's picture
// is kept in build/tests as NAME.png.
QStringList screenProblems(const QString &name)
{
    QStringList problems;
    QList<QWidget *> windows;
    QWidget *main = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (!w->isVisible())
            continue;
        if (w->inherits("ZRSkinManager") || w->inherits("ZRProduktSelectWidget"))
            main = w;
        if (!windows.contains(w))
            windows << w;
        for (QWidget *c : w->findChildren<QWidget *>()) {
            if (c->isWindow() && c->isVisible() && !windows.contains(c))
                windows << c;
        }
    }
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    for (int i = 0; i < windows.size(); ++i) {
        const QRect a = windows[i]->frameGeometry();
        if (!screen.contains(a))
            problems << QStringLiteral("off screen: %1 %2,%3 %4x%5")
                            .arg(windows[i]->objectName())
                            .arg(a.x())
                            .arg(a.y())
                            .arg(a.width())
                            .arg(a.height());
        if (windows[i] == main)
            continue;
        for (int j = i + 1; j < windows.size(); ++j) {
            if (windows[j] != main && a.intersects(windows[j]->frameGeometry()))
                problems << QStringLiteral("overlap: %1 / %2")
                                .arg(windows[i]->objectName(), windows[j]->objectName());
        }
    }
    for (QWidget *w : windows) {
        for (QAbstractButton *b : w->findChildren<QAbstractButton *>()) {
            if (!b->isVisible() || b->text().isEmpty() || b->window() != w)
                continue;
            const Button *skin = dynamic_cast<Button *>(b);
            if (skin && !skin->pixmap.isNull())
                continue;
            const QFontMetrics fm = skin ? QFontMetrics(skin->font, b) : b->fontMetrics();
            const int need = fm.horizontalAdvance(b->text());
            if (need > b->contentsRect().width())
                problems << QStringLiteral("text cut: %1 \"%2\" %3 > %4")
                                .arg(b->objectName(), b->text())
                                .arg(need)
                                .arg(b->contentsRect().width());
        }
    }
    QDir().mkpath(testtools::buildPath("tests"));
    const QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(0);
    shot.save(testtools::buildPath(QStringLiteral("tests/%1.png").arg(name)));
    // The README's picture of the atlas (docs/atlas.png) is the full-size map screen, halved.
    if (name == QLatin1String("screens-1920x1080-1-map"))
        shot.scaledToWidth(960, Qt::SmoothTransformation)
            .save(testtools::buildPath("tests/atlas-readme.png"));
    return problems;
}

// The publisher's mark of a window: its word, right of the round sign, must stand out from
// the bar it is drawn on as a text does (4.5:1), read off the window's pixels.
QStringList logoProblems(QWidget *window)
{
    auto *label = window ? window->findChild<QLabel *>(QStringLiteral("lblVeltmar")) : nullptr;
    if (!label || !label->isVisible())
        return {QStringLiteral("logo: no lblVeltmar shown")};
    const QPixmap mark = label->pixmap(Qt::ReturnByValue);
    if (mark.isNull())
        return {QStringLiteral("logo: no picture")};
    const QSize size = mark.size() / mark.devicePixelRatio();
    const QRect drawn = QStyle::alignedRect(
        label->layoutDirection(), label->alignment(), size, label->contentsRect());
    // The sign is as wide as the picture is high; the word follows it.
    const QRect word(label->mapTo(window, drawn.topLeft()) + QPoint(size.height(), 0),
        QSize(size.width() - size.height(), size.height()));
    const QImage shot = window->grab().toImage();
    const qreal ratio = shot.devicePixelRatio();
    QColor ink, ground;
    const double value = screentest::renderedContrast(
        shot, QRect(word.topLeft() * ratio, word.size() * ratio), &ink, &ground);
    if (value >= 4.5)
        return {};
    return {QStringLiteral("logo word: %1 on %2 (%3:1)")
                .arg(ink.name(), ground.name())
                .arg(value, 0, 'f', 2)};
}

// The child: the program's own start-up, driven by CHILD_SCRIPT.
int childMain(int argc, char **argv)
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts, true);
    QStringList answers = QString::fromLocal8Bit(qgetenv("CHILD_ANSWERS"))
                              .split(QLatin1Char(','), Qt::SkipEmptyParts);
    const QString script = QString::fromLocal8Bit(qgetenv("CHILD_SCRIPT"));
    // The program's own arguments, as its main function passes them.
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    auto *app = new ZRApplication(arguments, argc, argv);
    app->setScale(1.0);
    // Settings the case starts with: "group/key=value" joined by ";".
    for (const QString &item : QString::fromLocal8Bit(qgetenv("CHILD_SETTINGS"))
                                   .split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString key = item.section(QLatin1Char('='), 0, 0);
        Settings(key.section(QLatin1Char('/'), 0, -2))
            .setValue(key.section(QLatin1Char('/'), -1), item.section(QLatin1Char('='), 1));
    }

    // A second start of the program with a scene, while this one still starts up: it hands
    // the scene over through the single-instance server and ends.
    QProcess second;
    int boxesSeen = 0;
    if (script == "earlyhandover") {
        QObject::connect(
            &second, qOverload<int, QProcess::ExitStatus>(&QProcess::finished), [&](int code) {
                ZRPlattform2 *p = app->plattform();
                report(QStringLiteral("SECOND\t%1\t%2")
                           .arg(code)
                           .arg(p->hasProdukt() && p->produkt()->initialized));
            });
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("CHILD_SCRIPT", "none");
        second.setProcessEnvironment(env);
        second.start(QCoreApplication::applicationFilePath(), {qEnvironmentVariable("SCENE")});
    }

    QTimer watcher;
    bool acted = false;
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            if (!box->isVisible())
                return;
            ++boxesSeen;
            report(QStringLiteral("BOX\t%1\t%2").arg(box->windowTitle(), box->text()));
            if (script == "location")
                report(QStringLiteral("BOXCLASS\t%1").arg(box->metaObject()->className()));
            if (script == "clienttile") {
                QWidget *tile = app->plattform()->shownSplashTile();
                report(QStringLiteral("TILE\t%1").arg(tile && tile->isVisible()));
            }
            const QString answer = answers.isEmpty() ? QStringLiteral("ok") : answers.takeFirst();
            QAbstractButton *button = box->button(answer == "yes"
                    ? QMessageBox::Yes
                    : (answer == "no" ? QMessageBox::No : QMessageBox::Ok));
            if (!button)
                button = box->buttons().value(0);
            if (button)
                button->click();
            return;
        }
        if (acted || app->closing)
            return;
        ZRPlattform2 *p = app->plattform();
        if (script == "select" && p->mode == ZRPlattform2::EditionSelection) {
            ZRProduktSelectWidget *window = p->produktManager()->selectWidget();
            if (!window->isVisible())
                return;
            acted = true;
            const ProduktWidget2 *tiles = p->produktManager()->produktWidget();
            const Produktansicht *tile = tiles->tile(0);
            report(QStringLiteral("SELECT\t%1x%2\t%3\t%4\t%5\t%6\t%7")
                       .arg(window->width())
                       .arg(window->height())
                       .arg(tiles->tileCount())
                       .arg(tile && !tile->form()->lblCover->pixmap(Qt::ReturnByValue).isNull())
                       .arg(tile ? tile->form()->lblDescription->text() : QString())
                       .arg(tile && tile->form()->btnApply->isEnabled())
                       .arg(p->splashScreen()->isVisible()));
            // Closing asks the question; the answer ends the program.
            QTimer::singleShot(200, window, &QWidget::close);
        } else if (script == "economy" && p->mode == ZRPlattform2::AtlasRunning
            && p->produkt()->initialized) {
            acted = true;
            ZRSkinManager *main = p->produkt()->skinManager();
            ZRViewObject *view = p->produkt()->viewControl()->activeView();
            report(QStringLiteral("ECONOMY\t%1\t%2\t%3")
                       .arg(main->wirtschaftManager()->groups().size())
                       .arg(main->wirtschaftTabMenu()->comboBox()->count())
                       .arg(view && view->map() ? view->map()->mapId() : QString()));
            QTimer::singleShot(0, main, &QWidget::close);
        } else if (script == "selectscreen" && p->mode == ZRPlattform2::EditionSelection) {
            ZRProduktSelectWidget *window = p->produktManager()->selectWidget();
            if (!window->isVisible())
                return;
            acted = true;
            QTimer::singleShot(0, [window] {
                waitExposed(window, QStringLiteral("the selection window"));
                report(QStringLiteral("SCREEN\tselection\t%1")
                           .arg((screenProblems(qEnvironmentVariable("SCREEN_NAME") + "-selection")
                               + logoProblems(window))
                                    .join(QLatin1Char('|'))));
                window->close();
            });
        } else if (script == "screens" && p->mode == ZRPlattform2::AtlasRunning
            && p->produkt()->initialized) {
            acted = true;
            QTimer::singleShot(0, [app] {
                // Each step waits for its condition as long as a busy machine needs.
                const auto waitLong = [](const QString &what, auto condition) {
                    return waitFor(what, condition, 60000);
                };
                const QString prefix = qEnvironmentVariable("SCREEN_NAME");
                ZRProdukt *edition = app->plattform()->produkt();
                ZRSkinManager *main = edition->skinManager();
                main->showMaximized();
                // The map browser greets the user with its cover flow.
                waitLong(QStringLiteral("the map browser"), [main] {
                    return main->hasUbersichtenWidget() && main->ubersichtenWidget()->isVisible();
                });
                waitExposed(main->ubersichtenWidget(), QStringLiteral("the map browser"));
                report(QStringLiteral("SCREEN\tcoverflow\t%1")
                           .arg(screenProblems(prefix + "-coverflow").join(QLatin1Char('|'))));
                main->closeUbersichten();
                ZRViewControl *control = edition->viewControl();
                showGermany(control);
                QStringList problems = screenProblems(prefix + "-map");
                const QString cards = misplacedCards(main, control);
                if (!cards.isEmpty())
                    problems << cards;
                // The tooltips of a toolbar button and of a top-bar button.
                for (QWidget *w :
                    {static_cast<QWidget *>(main->toolbar()->item(QStringLiteral("TB_Bookmark"))),
                        main->findChild<QWidget *>(QStringLiteral("btnUbersichten"))}) {
                    const QString unreadable
                        = w ? unreadableTooltip(w) : QStringLiteral("no button");
                    if (!unreadable.isEmpty())
                        problems << unreadable;
                }
                problems << dimToolbarButtons(main);
                problems << dimToolPanelButtons(main, control);
                report(QStringLiteral("SCREEN\tmap\t%1").arg(problems.join(QLatin1Char('|'))));
                main->homeWidget()->show();
                waitExposed(main->homeWidget(), QStringLiteral("the home window"));
                report(
                    QStringLiteral("SCREEN\thome\t%1")
                        .arg((screenProblems(prefix + "-home") + logoProblems(main->homeWidget()))
                                 .join(QLatin1Char('|'))));
                main->homeWidget()->slotClose();
                // Split view side by side, then one above the other, then off again.
                const auto click = [main](const char *name) {
                    main->toolbar()->item(QLatin1String(name))->button()->click();
                };
                click("TB_AddMap");
                waitLong(QStringLiteral("the second view drawn"), [control] {
                    return control->viewTwo() && control->viewTwo()->map()
                        && control->viewTwo()->scene()->isLoaded();
                });
                // The browser opens to choose the second map; the teacher keeps the same one.
                waitLong(QStringLiteral("the map browser for the second map"),
                    [main] { return main->ubersichtenWidget()->isVisible(); });
                main->closeUbersichten();
                for (const char *step : {"split", "stacked"}) {
                    if (step == QLatin1String("stacked"))
                        click("TB_HorizontalView");
                    QStringList found;
                    for (const QString &wrong :
                        {unfittedViews(main, control), misplacedCards(main, control)}) {
                        if (!wrong.isEmpty())
                            found << wrong;
                    }
                    // The windows as they stay, once the new layout is drawn.
                    screentest::settledScreen();
                    found << screenProblems(prefix + "-" + step);
                    report(QStringLiteral("SCREEN\t%1\t%2")
                               .arg(QLatin1String(step), found.join(QLatin1Char('|'))));
                }
                click("TB_RemoveMap");
                {
                    QStringList found;
                    const QString unfitted = unfittedViews(main, control);
                    if (!unfitted.isEmpty())
                        found << unfitted;
                    screentest::settledScreen();
                    found << screenProblems(prefix + "-unsplit");
                    report(QStringLiteral("SCREEN\tunsplit\t%1").arg(found.join(QLatin1Char('|'))));
                }
                // The same map screen in English: longer words, other tooltips.
                const QString germanTip
                    = main->toolbar()->item(QStringLiteral("TB_Bookmark"))->toolTip();
                setLanguage(QStringLiteral("en"));
                waitLong(QStringLiteral("the English tooltips"), [main, germanTip] {
                    return main->toolbar()->item(QStringLiteral("TB_Bookmark"))->toolTip()
                        != germanTip;
                });
                screentest::settledScreen();
                problems = screenProblems(prefix + "-map-en");
                for (QWidget *w :
                    {static_cast<QWidget *>(main->toolbar()->item(QStringLiteral("TB_Bookmark"))),
                        main->findChild<QWidget *>(QStringLiteral("btnUbersichten"))}) {
                    const QString unreadable
                        = w ? unreadableTooltip(w) : QStringLiteral("no button");
                    if (!unreadable.isEmpty())
                        problems << unreadable;
                }
                const QString unfitted = unfittedViews(main, control);
                if (!unfitted.isEmpty())
                    problems << unfitted;
                if (main->toolbar()->item(QStringLiteral("TB_Bookmark"))->toolTip() == germanTip)
                    problems << QStringLiteral("still German: ") + germanTip;
                report(QStringLiteral("SCREEN\tmap-en\t%1").arg(problems.join(QLatin1Char('|'))));
                setLanguage(QStringLiteral("de"));
                waitLong(QStringLiteral("the German tooltips again"), [main, germanTip] {
                    return main->toolbar()->item(QStringLiteral("TB_Bookmark"))->toolTip()
                        == germanTip;
                });
                main->close();
            });
        } else if (script == "maximised" && p->mode == ZRPlattform2::AtlasRunning
            && p->produkt()->initialized) {
            acted = true;
            QTimer::singleShot(0, [app] {
                ZRSkinManager *main = app->plattform()->produkt()->skinManager();
                // The window settles once the browser has opened over it.
                waitFor(QStringLiteral("the maximised window with its browser"), [main] {
                    return main->isVisible() && main->isMaximized() && main->hasUbersichtenWidget()
                        && main->ubersichtenWidget()->isVisible();
                });
                waitFor(
                    QStringLiteral("the frame filling the screen"),
                    [main] { return main->frameGeometry() == main->screen()->availableGeometry(); },
                    3000);
                const QRect frame = main->frameGeometry();
                const QRect available = main->screen()->availableGeometry();
                report(QStringLiteral("FRAME\t%1\t%2,%3 %4x%5\t%6,%7 %8x%9")
                           .arg(main->isMaximized())
                           .arg(frame.x())
                           .arg(frame.y())
                           .arg(frame.width())
                           .arg(frame.height())
                           .arg(available.x())
                           .arg(available.y())
                           .arg(available.width())
                           .arg(available.height()));
                main->close();
            });
        } else if (script == "notesave" && p->mode == ZRPlattform2::AtlasRunning
            && p->produkt()->initialized) {
            acted = true;
            QTimer::singleShot(0, [app] {
                ZRProdukt *edition = app->plattform()->produkt();
                ZRSkinManager *main = edition->skinManager();
                waitFor(QStringLiteral("the maximised window"),
                    [main] { return main->isVisible() && main->isMaximized(); });
                main->closeUbersichten();
                ZRViewControl *control = edition->viewControl();
                showGermany(control);
                ZRViewObject *view = control->activeView();
                view->drawingController()->newNote();
                if (auto *item
                    = dynamic_cast<NotizItem5 *>(view->drawingController()->itemList().value(0)))
                    item->noteWidget()->move(300, 220);
                report(QStringLiteral("SAVED\t%1").arg(notePlace(view)));
                // Saved as a teacher saves it: with its preview picture, written a moment later.
                Szene *szene = edition->szene();
                szene->setWithPreview(true);
                const QString path = szene->szenePath(QStringLiteral("Notiz"));
                szene->saveSzene(QStringLiteral("Notiz"));
                waitFor(
                    QStringLiteral("the saved scene"), [path] { return QFileInfo::exists(path); });
                report(QStringLiteral("SCENE\t%1").arg(path));
                main->close();
            });
        } else if (script == "noteload" && p->mode == ZRPlattform2::AtlasRunning
            && p->produkt()->initialized) {
            acted = true;
            QTimer::singleShot(0, [app] {
                ZRProdukt *edition = app->plattform()->produkt();
                ZRSkinManager *main = edition->skinManager();
                ZRViewControl *control = edition->viewControl();
                waitFor(QStringLiteral("the note of the opened scene"), [main, control] {
                    return main->isVisible() && main->isMaximized()
                        && !control->hasPendingViewState()
                        && !notePlace(control->activeView()).isEmpty();
                });
                report(QStringLiteral("READ\t%1").arg(notePlace(control->activeView())));
                main->close();
            });
        } else if (script == "showup" && p->mode == ZRPlattform2::AtlasRunning
            && p->produkt()->initialized) {
            acted = true;
            QTimer::singleShot(0, [app] {
                ZRSkinManager *main = app->plattform()->produkt()->skinManager();
                main->showMaximized();
                waitFor(QStringLiteral("the maximised window"),
                    [main] { return main->isVisible() && main->isMaximized(); });
                waitFor(QStringLiteral("the panels"),
                    [main] { return !visiblePanels(main).isEmpty(); });
                const QRect before = main->geometry();
                const QStringList panels = visiblePanels(main);
                // What a second start of the program hands over.
                emit app->signalShowUp(QString());
                waitFor(QStringLiteral("the window brought forward"),
                    [main] { return main->isActiveWindow(); });
                report(QStringLiteral("SHOWUP\t%1\t%2\t%3\t%4")
                           .arg(main->isMaximized())
                           .arg(main->geometry() == before)
                           .arg(panels.join(QLatin1Char(',')))
                           .arg(visiblePanels(main).join(QLatin1Char(','))));
                main->close();
            });
        } else if (script == "location" && p->mode == ZRPlattform2::AtlasRunning
            && p->produkt()->initialized) {
            acted = true;
            ZRSkinManager *main = p->produkt()->skinManager();
            // The start check makes its dialog at once and opens it a moment later.
            const QList<LocationDialog *> asked = main->findChildren<LocationDialog *>();
            report(QStringLiteral("LOCATION\t%1").arg(asked.size()));
            // The dialog runs its own event loop once open: answer it from a timer.
            QPointer<LocationDialog> dialog = asked.value(0);
            // 0: ask to close before choosing, 1: choose, 2: answered.
            auto phase = std::make_shared<int>(asked.isEmpty() ? 2 : 0);
            auto *step = new QTimer(main);
            QObject::connect(step, &QTimer::timeout, [step, main, dialog, phase] {
                if (*phase < 2) {
                    if (!dialog || !dialog->isVisible()
                        || qobject_cast<QMessageBox *>(QApplication::activeModalWidget()))
                        return;
                    if (*phase == 0) {
                        // As the window system's close request: refused while no state is set.
                        *phase = 1;
                        dialog->close();
                        return;
                    }
                    dialog->findChild<LocationSelection *>()->comboBox()->setCurrentText(
                        QStringLiteral("Hessen"));
                    dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
                    *phase = 2;
                    return;
                }
                if (dialog && dialog->isVisible())
                    return;
                step->stop();
                // A state other than Bavaria lets the toolbar open a map's web page.
                report(QStringLiteral("WEBSITE\t%1")
                           .arg(main->toolbar()->item(QStringLiteral("TB_Website"))->isEnabled()));
                ZROptionen *options = main->optionen();
                options->showPage(ZROptionen::Start);
                report(
                    QStringLiteral("OPTIONS\t%1")
                        .arg(options->findChild<LocationSelection *>()->comboBox()->currentText()));
                // The answered dialog is gone, not left hidden under the main window.
                QTimer::singleShot(0, main, [main, dialog] {
                    report(QStringLiteral("DIALOGKEPT\t%1").arg(!dialog.isNull()));
                    main->close();
                });
            });
            step->start(30);
        } else if (script == "earlyhandover" && p->mode == ZRPlattform2::AtlasRunning
            && p->produkt()->initialized && second.state() == QProcess::NotRunning) {
            // The handed-over scene is opened once the window is up; the box of the unreadable
            // scene shows that it was. Then the program ends.
            acted = true;
            QTimer::singleShot(0, [app, &boxesSeen] {
                ZRSkinManager *main = app->plattform()->produkt()->skinManager();
                waitFor(
                    QStringLiteral("the box of the handed-over scene"),
                    [&boxesSeen, main] { return boxesSeen > 0 && main->isVisible(); }, 20000);
                QTimer::singleShot(0, main, &QWidget::close);
            });
        } else if (script == "remembered" && p->mode == ZRPlattform2::AtlasRunning
            && p->produkt()->initialized) {
            acted = true;
            ZRSkinManager *main = p->produkt()->skinManager();
            report(QStringLiteral("MAIN\t%1\t%2\t%3\t%4")
                       .arg(main->isVisible())
                       .arg(p->produktManager()->hasSelectWidget()
                           && p->produktManager()->selectWidget()->isVisible())
                       .arg(p->splashScreen()->isVisible())
                       .arg(main->windowTitle()));
            QTimer::singleShot(300, [app] {
                bool dialog = false;
                for (QWidget *w : QApplication::topLevelWidgets())
                    dialog |= w->isVisible() && w->inherits("LocationDialog");
                report(QStringLiteral("LOCATION\t%1").arg(dialog));
                for (QWidget *w : QApplication::topLevelWidgets()) {
                    if (w->isVisible() && w->inherits("LocationDialog"))
                        w->hide();
                }
                app->plattform()->produkt()->skinManager()->close();
            });
        }
    });
    watcher.start(30);

    app->initialize();
    // The hand-over is read while nothing of the edition exists yet.
    if (second.state() != QProcess::NotRunning)
        waitFor(
            QStringLiteral("the second start ended"),
            [&second] { return second.state() == QProcess::NotRunning; }, 60000);
    const int rc = app->exec();
    report(QStringLiteral("PIDFILE\t%1").arg(app->pidFilePath));
    report(QStringLiteral("EXIT\t%1").arg(rc));
    delete app;
    return 0;
}

struct ChildResult
{
    QStringList lines;
    QStringList boxes;
    int exitCode = -1000;
    QString pidFile;

    QString field(const QString &tag) const
    {
        for (const QString &line : lines) {
            if (line.startsWith(tag + QLatin1Char('\t')))
                return line.mid(tag.size() + 1);
        }
        return QString();
    }
};

bool copyTree(const QString &from, const QString &to)
{
    return QProcess::execute(QStringLiteral("cp"), {"-r", from + "/.", to}) == 0;
}

} // namespace

class tst_Startup : public QObject
{
    Q_OBJECT

private:
    QProcess server;
    QString base;

    // Folders of one case; the data folder holds a copy of the sample edition.
    QProcessEnvironment environment(const QString &dir, bool withEdition)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char *sub : {"home", "config", "data", "shared/Kartovia", "runtime", "tmp"})
            QDir().mkpath(dir + QLatin1Char('/') + QLatin1String(sub));
        QFile::setPermissions(dir + "/runtime",
            QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        if (withEdition)
            copyTree(testtools::buildPath("sampledata"), dir + "/shared/Kartovia");
        else
            copyTree(testtools::buildPath("sampledata/Theme"), dir + "/shared/Kartovia/Theme");
        env.insert("HOME", dir + "/home");
        env.insert("XDG_CONFIG_HOME", dir + "/config");
        env.insert("XDG_DATA_HOME", dir + "/data");
        env.insert("XDG_DATA_DIRS", dir + "/shared");
        env.insert("XDG_RUNTIME_DIR", dir + "/runtime");
        env.insert("TMPDIR", dir + "/tmp");
        env.insert("CHILD_MODE", "1");
        env.insert("QT_FONT_DPI", "96");
        env.remove("LANGUAGE");
        env.insert("LC_ALL", "de_DE.UTF-8");
        return env;
    }

    // The settings of a start into the sample edition with a federal state chosen.
    QString editionSettings() const
    {
        return "optionen/contentserver=" + base
            + ";produktmanager/id=900100;optionen/plattform/bundesland=Berlin";
    }

    // One case: its folders, the script the child runs, its answers to the boxes in turn and
    // the settings written before the start ("key=value;…").
    QProcessEnvironment childEnvironment(const QString &dir, const QString &script,
        const QString &answers, const QString &settings, bool withEdition = true)
    {
        QProcessEnvironment env = environment(dir, withEdition);
        if (!script.isEmpty())
            env.insert("CHILD_SCRIPT", script);
        if (!answers.isEmpty())
            env.insert("CHILD_ANSWERS", answers);
        if (!settings.isEmpty())
            env.insert("CHILD_SETTINGS", settings);
        return env;
    }

    ChildResult runChild(
        const QProcessEnvironment &env, const QStringList &arguments = {}, int limitMs = 120000)
    {
        QProcess child;
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(), arguments);
        ChildResult result;
        if (!child.waitForFinished(limitMs)) {
            child.kill();
            child.waitForFinished();
        }
        const QString output = QString::fromUtf8(child.readAllStandardOutput());
        for (const QString &line : output.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            result.lines.append(line);
            const QStringList f = line.split(QLatin1Char('\t'));
            if (f.value(0) == "BOX")
                result.boxes.append(f.value(1) + " | " + f.mid(2).join("\t"));
            else if (f.value(0) == "EXIT")
                result.exitCode = f.value(1).toInt();
            else if (f.value(0) == "PIDFILE")
                result.pidFile = f.value(1);
            else if (f.value(0) == "WAITED")
                QTest::qFail(
                    qPrintable("the child waited in vain for " + f.value(1)), __FILE__, __LINE__);
        }
        return result;
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(QFile::exists(testtools::buildPath("sampledata/produkte.xml")),
            "no sample edition: run the sampledata_generate test or build the sampledata target");
        QTemporaryDir root;
        base
            = testtools::startContentServer(server, {"--root", testtools::buildPath("sampledata")});
        QVERIFY(!base.isEmpty());
    }

    void cleanupTestCase() { testtools::stopContentServer(server); }

    // No remembered edition: the selection window with one tile, and no splash; closing it
    // asks, and Yes ends the program cleanly. The uninstaller's list of user folders is an INI
    // file that Python's configparser reads; a longer folder recorded before gets this one
    // beside it.
    void firstStartShowsSelection()
    {
        QTemporaryDir dir;
        const QProcessEnvironment env
            = childEnvironment(dir.path(), "select", "yes", "optionen/contentserver=" + base);
        const QString uninstall = dir.filePath("shared/Kartovia/uninstall.conf");
        const QString otherDocuments = dir.filePath("home/Documents/Kartovia Schule");
        {
            QSettings before(uninstall, QSettings::IniFormat);
            before.setValue("userpath/path", otherDocuments);
        }
        const ChildResult r = runChild(env);
        const QStringList select = r.field("SELECT").split(QLatin1Char('\t'));
        QCOMPARE(select.value(0), QStringLiteral("1343x755"));
        QCOMPARE(select.value(1), QStringLiteral("1"));
        QCOMPARE(select.value(2), QStringLiteral("1"));
        QVERIFY(!select.value(3).isEmpty());
        QCOMPARE(select.value(4), QStringLiteral("1"));
        QCOMPARE(select.value(5), QStringLiteral("0"));
        QCOMPARE(r.boxes, QStringList({"Beenden | Programm beenden?"}));
        QCOMPARE(r.exitCode, 0);
        QVERIFY(!r.pidFile.isEmpty());
        QVERIFY(!QFile::exists(r.pidFile));

        QCOMPARE(
            testtools::iniValue(uninstall, "userpath", "appdata"), dir.filePath("data/Kartovia"));
        QCOMPARE(testtools::iniValue(uninstall, "userpath", "path"),
            otherDocuments + "#" + dir.filePath("home/Documents/Kartovia"));
        QVERIFY(
            testtools::iniValue(uninstall, "userpath", "virtualstore").endsWith("VirtualStore"));
    }

    // A remembered edition starts straight from the splash into the main window; without a
    // federal state the federal-state dialog comes over it.
    void rememberedEditionStartsFromSplash()
    {
        QTemporaryDir dir;
        const QProcessEnvironment env = childEnvironment(dir.path(), "remembered", "yes",
            "optionen/contentserver=" + base + ";produktmanager/id=900100");
        const ChildResult r = runChild(env);
        const QStringList main = r.field("MAIN").split(QLatin1Char('\t'));
        QCOMPARE(main.value(0), QStringLiteral("1"));
        QCOMPARE(main.value(1), QStringLiteral("0"));
        QCOMPARE(main.value(2), QStringLiteral("0"));
        QVERIFY(!main.value(3).isEmpty());
        QCOMPARE(r.field("LOCATION"), QStringLiteral("1"));
        QCOMPARE(r.boxes, QStringList({"Beenden | Programm beenden?"}));
        QCOMPARE(r.exitCode, 0);
        // The map thumbnails were unpacked at the edition's start.
        QVERIFY(QFileInfo::exists(dir.filePath("shared/Kartovia/Material/Thumbnails")));
        QVERIFY(!QFileInfo::exists(dir.filePath("shared/Kartovia/Material/Thumbnails.zip")));
    }

    // A client installation shows the starter download on the splash, also when the user
    // retries it after a download broke off.
    void clientRetryShowsItsProgress()
    {
        QTemporaryDir dir;
        const QProcessEnvironment env = childEnvironment(dir.path(), "clienttile", "ok,yes,ok,no",
            "optionen/contentserver=" + base + ";produktmanager/id=900100", false);
        QDir().mkpath(dir.filePath("shared/Kartovia/Material"));
        QFile config(dir.filePath("shared/Kartovia/index.dat"));
        QVERIFY(config.open(QIODevice::WriteOnly));
        config.write("CLIENTMODE\t1\n");
        config.close();
        // Every download breaks off after a few bytes.
        QVERIFY(testtools::controlContentServer(base, "drop=100"));
        const ChildResult r = runChild(env);
        QVERIFY(testtools::controlContentServer(base, "drop=0"));
        QCOMPARE(r.boxes.size(), 4);
        QVERIFY2(r.boxes.at(1).contains("Startpaketes"), qPrintable(r.boxes.at(1)));
        QStringList tiles;
        for (const QString &line : r.lines) {
            if (line.startsWith("TILE\t"))
                tiles << line.mid(5);
        }
        // The error of each run shows over its tile; the questions come after the run.
        QCOMPARE(tiles, QStringList({"1", "0", "1", "0"}));
        QCOMPARE(r.exitCode, 0);
    }

    // A second start brings the running window forward as it is: still maximised, in the same
    // place, with its panels on screen.
    void secondStartKeepsWindow()
    {
        QTemporaryDir dir;
        const QProcessEnvironment env
            = childEnvironment(dir.path(), "showup", "yes", editionSettings());
        const ChildResult r = runChild(env);
        const QStringList f = r.field("SHOWUP").split(QLatin1Char('\t'));
        QCOMPARE(f.size(), 4);
        QCOMPARE(f.value(0), QStringLiteral("1"));
        QCOMPARE(f.value(1), QStringLiteral("1"));
        QVERIFY(!f.value(2).isEmpty());
        QCOMPARE(f.value(3), f.value(2));
        QCOMPARE(r.exitCode, 0);
    }

    // A window closed maximised opens maximised at the next start, filling the screen's
    // available area: the scale bar and the buttons along its bottom stay on screen.
    void maximisedWindowReopensOnTheScreen()
    {
        QTemporaryDir dir;
        QProcessEnvironment env
            = childEnvironment(dir.path(), "maximised", "yes", editionSettings());
        for (int start = 1; start <= 3; ++start) {
            const ChildResult r = runChild(env);
            const QStringList f = r.field("FRAME").split(QLatin1Char('\t'));
            QCOMPARE(f.size(), 3);
            QVERIFY2(f.value(0) == "1",
                qPrintable(QStringLiteral("start %1: %2").arg(start).arg(f.join(' '))));
            QVERIFY2(f.value(1) == f.value(2),
                qPrintable(QStringLiteral("start %1: frame %2, screen %3")
                               .arg(start)
                               .arg(f.value(1), f.value(2))));
            QCOMPARE(r.exitCode, 0);
            env.remove("CHILD_SETTINGS");
        }
    }

    // A second start with a scene while the first one is still starting, before its edition
    // and window exist: the second ends at once, and the scene is opened in the first once its
    // window is up. The scene names the running edition but no map, so opening it ends in the
    // box that names it.
    void earlyHandOverOpensScene()
    {
        QTemporaryDir dir;
        QProcessEnvironment env
            = childEnvironment(dir.path(), "earlyhandover", "ok,yes", editionSettings());
        const QString scene = dir.filePath("Uebergabe.zr");
        QFile file(scene);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("<zr produkt=\"900100\"/>\n");
        file.close();
        env.insert("SCENE", scene);
        const ChildResult r = runChild(env);
        // The hand-over came before the edition was up.
        QCOMPARE(r.field("SECOND"), QStringLiteral("0\t0"));
        // The box that names the scene shows it reached the first program; closing it then
        // asks as always, and Yes ends it.
        QVERIFY2(r.boxes
                == QStringList({"Achtung | Die Szene \"Uebergabe\" kann nicht geladen werden (1).",
                    "Beenden | Programm beenden?"}),
            qPrintable(r.lines.join(QLatin1Char('\n'))));
        QCOMPARE(r.exitCode, 0);
    }

    // The federal state is asked once: the answer is kept where the start check and the
    // options page read it, and a later start neither asks nor forgets it. A state that an
    // earlier release kept beside the options is taken over.
    void federalStateAskedOnce_data()
    {
        QTest::addColumn<QString>("settings");
        QTest::addColumn<QStringList>("asked");
        QTest::addColumn<QString>("shown");
        QTest::newRow("first start") << QString() << QStringList {"1", "0"} << "Hessen";
        QTest::newRow("kept by an earlier release")
            << ";optionen/bundesland=Bremen" << QStringList {"0", "0"} << "Bremen";
    }

    void federalStateAskedOnce()
    {
        QFETCH(QString, settings);
        QFETCH(QStringList, asked);
        QFETCH(QString, shown);
        QTemporaryDir dir;
        QProcessEnvironment env = childEnvironment(dir.path(), "location", "yes",
            "optionen/contentserver=" + base + ";produktmanager/id=900100" + settings);
        for (int start = 0; start < 2; ++start) {
            const ChildResult r = runChild(env);
            QCOMPARE(r.field("LOCATION"), asked.at(start));
            QVERIFY2(r.field("OPTIONS") == shown, qPrintable(r.lines.join(QLatin1Char('|'))));
            // Closing the dialog before a state is chosen brings the program's own warning.
            const QString warning = QStringLiteral(
                "Achtung | Bitte geben Sie das Bundesland für diese Installation an.");
            QCOMPARE(r.boxes.contains(warning), asked.at(start) == "1");
            if (asked.at(start) == "1")
                QCOMPARE(r.field("BOXCLASS"), QStringLiteral("MessageWidget"));
            if (asked.at(start) == "1") {
                QCOMPARE(r.field("WEBSITE"), QStringLiteral("1"));
                QCOMPARE(r.field("DIALOGKEPT"), QStringLiteral("0"));
            }
            QCOMPARE(r.exitCode, 0);
            env.remove("CHILD_SETTINGS");
        }
    }

    // The first screens a teacher meets, at two screen sizes and three display scales: no
    // window of the program covers another, none reaches off the screen, every button's text
    // fits. Each row runs on an X server of that size; the pictures stay in build/tests.
    void firstScreensTidy_data() { screentest::addScreenSizeRows(); }

    void firstScreensTidy()
    {
        QFETCH(QSize, screen);
        QFETCH(QString, scale);
        QProcess xserver;
        const QString display = screentest::startXServer(xserver, screen);
        QVERIFY2(!display.isEmpty(), "no X server of that size");
        const QString name = QStringLiteral("screens-%1x%2-%3")
                                 .arg(screen.width())
                                 .arg(screen.height())
                                 .arg(QString(scale).replace(QLatin1Char('.'), QString()));
        for (const bool withEdition : {false, true}) {
            QTemporaryDir dir;
            QProcessEnvironment env
                = childEnvironment(dir.path(), withEdition ? "screens" : "selectscreen", "yes",
                    withEdition ? editionSettings() : "optionen/contentserver=" + base);
            env.insert("DISPLAY", display);
            env.insert("QT_QPA_PLATFORM", "xcb");
            env.insert("QT_SCALE_FACTOR", scale);
            env.insert("SCREEN_NAME", name);
            // Seven screens, split view and a language change: minutes on a busy machine.
            const ChildResult r = runChild(env, {}, 300000);
            QStringList screens;
            for (const QString &line : r.lines) {
                const QStringList f = line.split(QLatin1Char('\t'));
                if (f.value(0) != QLatin1String("SCREEN"))
                    continue;
                screens << f.value(1);
                QVERIFY2(f.value(2).isEmpty(),
                    qPrintable(f.value(1) + ": " + f.value(2).replace('|', '\n')));
            }
            const QStringList expected = withEdition
                ? QStringList {"coverflow", "map", "home", "split", "stacked", "unsplit", "map-en"}
                : QStringList {"selection"};
            QCOMPARE(screens, expected);
        }
        xserver.kill();
        xserver.waitForFinished();
    }

    // A note saved in a scene document comes back on the same spot of the map when the next
    // start of the program opens the document: its window's corner and its anchor.
    void noteStaysOnItsMapSpotAfterRestart()
    {
        QTemporaryDir dir;
        QProcessEnvironment env
            = childEnvironment(dir.path(), "notesave", "yes", editionSettings());
        const ChildResult saved = runChild(env);
        const QStringList before = saved.field("SAVED").split(QLatin1Char('\t'));
        QCOMPARE(before.size(), 5);
        const QString scene = saved.field("SCENE");
        QVERIFY(QFile::exists(scene));
        env.remove("CHILD_SETTINGS");
        env.insert("CHILD_SCRIPT", "noteload");
        const ChildResult read = runChild(env, {scene});
        const QStringList after = read.field("READ").split(QLatin1Char('\t'));
        QCOMPARE(after.size(), 5);
        auto point = [](const QStringList &f, int at) {
            return QPointF(f.value(at).toDouble(), f.value(at + 1).toDouble());
        };
        // Within a screen pixel and a half at the zoom shown.
        const double pixel = after.value(4).toDouble();
        QVERIFY(pixel > 0);
        for (int at : {0, 2}) {
            const double moved = QLineF(point(before, at), point(after, at)).length() / pixel;
            QVERIFY2(moved <= 1.5,
                qPrintable(QStringLiteral("%1 moved %2 screen pixels: %3 -> %4")
                               .arg(at == 0 ? "note" : "anchor")
                               .arg(moved)
                               .arg(saved.field("SAVED"), read.field("READ"))));
        }
        QCOMPARE(read.exitCode, 0);
    }

    // The economy legend is loaded on a plain start and on a start with a scene file, which
    // the main window opens before it announces itself.
    void economyLegendAtStart_data()
    {
        QTest::addColumn<bool>("withScene");
        QTest::newRow("plain") << false;
        QTest::newRow("scene file") << true;
    }

    void economyLegendAtStart()
    {
        QFETCH(bool, withScene);
        const QString germany = QStringLiteral("900100_020_01_01");
        QTemporaryDir dir;
        const QProcessEnvironment env
            = childEnvironment(dir.path(), "economy", "yes", editionSettings());
        // The Germany map's starter scene, a scene document of the edition.
        const QString scene
            = dir.filePath("shared/Kartovia/Material/" + germany + "/Ebenen/S_" + germany + ".zr");
        QVERIFY(QFile::exists(scene));
        const ChildResult r = runChild(env, withScene ? QStringList {scene} : QStringList());
        const QStringList economy = r.field("ECONOMY").split(QLatin1Char('\t'));
        QCOMPARE(economy.size(), 3);
        // The sample's signature file: four groups, three of them offered in the chooser.
        QCOMPARE(economy.value(0), QStringLiteral("4"));
        QCOMPARE(economy.value(1), QStringLiteral("3"));
        if (withScene)
            QCOMPARE(economy.value(2), germany);
        QCOMPARE(r.boxes, QStringList({"Beenden | Programm beenden?"}));
        QCOMPARE(r.exitCode, 0);
    }

    // A material folder that is not there: one question, and No ends the program without
    // asking "Programm beenden?".
    void missingMaterialFolderAnsweredNo()
    {
        QTemporaryDir dir;
        const QProcessEnvironment env = childEnvironment(dir.path(), QString(), "no",
            "optionen/contentserver=http://127.0.0.1:1;produkt/materialpath="
                + dir.filePath("nowhere"));
        const ChildResult r = runChild(env);
        QCOMPARE(r.boxes.size(), 1);
        QVERIFY2(r.boxes.first().startsWith("Achtung | Auf das Materialverzeichnis (\""
                     + dir.filePath("nowhere") + "\") kann nicht zugegriffen werden."),
            qPrintable(r.boxes.first()));
        QCOMPARE(r.exitCode, 0);
        QVERIFY(!QFile::exists(r.pidFile));
    }

    // Neither a kept edition list nor a server: the network error, and a failure exit code.
    void noEditionListEndsWithMessage()
    {
        QTemporaryDir dir;
        const QProcessEnvironment env = childEnvironment(
            dir.path(), QString(), QString(), "optionen/contentserver=http://127.0.0.1:1", false);
        const ChildResult r = runChild(env);
        QCOMPARE(r.boxes.size(), 1);
        QVERIFY2(r.boxes.first().startsWith("Achtung | "), qPrintable(r.boxes.first()));
        QVERIFY(r.exitCode != 0);
        QVERIFY(!QFile::exists(r.pidFile));
    }
};

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsSet("CHILD_MODE"))
        return childMain(argc, argv);
    QApplication app(argc, argv);
    tst_Startup test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_startup.moc"
