// The child side of the start-up tests: the program from the splash into an edition, with
// folders of its own and a copy of the sample edition as its data folder; message boxes are
// answered by the child and reported on its standard output, with what the child sees.
#include "StartupChild.h"

#include "../../ScreenTools.h"
#include "../../TestFolders.h"
#include "../../TestTools.h"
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
} // namespace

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
