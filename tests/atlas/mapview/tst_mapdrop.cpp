// Pyramid files dropped from a file manager on the map views of the running program, on a copy
// of the sample edition: the view dropped on shows the pyramid, on the single-map page, in
// either half of the split view and after a split that the second view outlived; files of
// another suffix change nothing.
#include "MapViewTestTools.h"
#include "ProgramTestMain.h"

#include "mainwindow/kit/Button.h"
#include "mainwindow/kit/Toolbar.h"
#include "mainwindow/kit/UtilsItem.h"
#include "mapview/MainGraphicsView.h"
#include "mapview/MapLayerView.h"
#include "mapview/ViewScene2.h"
#include "mapview/ZRViewControl.h"
#include "mapview/ZRViewObject.h"
#include "shell/ZRProdukt.h"
#include "shell/ZRSkinManager.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QDir>
#include <QFileInfo>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

namespace {

const QString Germany = QStringLiteral("900100_020_01_01");
const QString Europe = QStringLiteral("900100_010_01_01");

} // namespace

class tst_MapDrop : public mapviewtest::ProgramFixture
{
    Q_OBJECT

private:
    QTemporaryDir m_files;
    QString m_germanyIdx;
    QString m_europeIdx;

    void clickToolbar(const char *name)
    {
        Button *button = window()->toolbar()->item(QLatin1String(name))->button();
        QVERIFY2(button->isEnabled(), name);
        button->click();
    }

    // Enter and drop with the file's URL on the view's viewport, as a file manager delivers it.
    static void drop(MainGraphicsView *view, const QString &file)
    {
        QWidget *port = view->viewport();
        QVERIFY(port->acceptDrops());
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(file)});
        const QPoint at = port->rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(port, &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent dropped(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(port, &dropped);
    }

    // The pyramid the view draws once its frames have settled.
    static QString shownPyramid(ZRViewObject *v)
    {
        if (!mapviewtest::settleView(v))
            return QStringLiteral("(not settled)");
        MapLayerView *layer = v->scene()->layerView(0);
        return layer->isLoaded() ? layer->fileName() : QStringLiteral("(not loaded)");
    }

    // A copy of the pyramid under another name: the index takes name, the files beside it
    // name's stem with their own suffixes.
    QString copyPyramid(const QString &idx, const QString &name)
    {
        const QFileInfo source(idx);
        const QFileInfo wanted(name);
        QString copied;
        for (const QFileInfo &file : source.dir().entryInfoList(
                 {source.completeBaseName() + QStringLiteral(".*")}, QDir::Files)) {
            const bool index = file.suffix() == QLatin1String("idx");
            const QString target = m_files.filePath(wanted.completeBaseName() + QLatin1Char('.')
                + (index ? wanted.suffix() : file.suffix()));
            QFile::remove(target);
            if (!QFile::copy(file.filePath(), target))
                return QString();
            if (index)
                copied = target;
        }
        return copied;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_files.isValid());
        QTRY_VERIFY_WITH_TIMEOUT(produkt()->initialized, 60000);
        QVERIFY(QTest::qWaitForWindowExposed(window()));
        window()->topBarButtons()->button(ZRMainWidgetBasis::MapButton)->click();
        QVERIFY(mapviewtest::waitForMapInView(control(), Europe));
        QVERIFY(settle());
        m_europeIdx = view()->map()->idxPath();
        QVERIFY(mapviewtest::waitForMapInView(control(), Germany));
        window()->topBarButtons()->button(ZRMainWidgetBasis::MapButton)->click();
        QVERIFY(settle());
        m_germanyIdx = view()->map()->idxPath();
        QVERIFY(m_europeIdx != m_germanyIdx);
        QTRY_COMPARE_WITH_TIMEOUT(shownPyramid(view()), m_germanyIdx, 30000);
    }

    void singleViewShowsDroppedPyramid_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("shown");
        // A pyramid that would open, were its suffix not written in capitals.
        QTest::newRow("IDX") << QStringLiteral("europa.IDX") << false;
        QTest::newRow("other suffix") << QStringLiteral("europa.png") << false;
        QTest::newRow("idx") << QStringLiteral("europa.idx") << true;
        // A name with a space and letters beyond Latin-1, as a file manager's URL carries it.
        QTest::newRow("beyond Latin-1") << QStringLiteral("Łódź Москва.idx") << true;
    }

    void singleViewShowsDroppedPyramid()
    {
        QFETCH(QString, name);
        QFETCH(bool, shown);
        QVERIFY(window()->isNormalViewPage());
        const QString file = copyPyramid(m_europeIdx, name);
        QVERIFY(!file.isEmpty());
        QCOMPARE(view()->view(), window()->mapView());
        drop(window()->mapView(), file);
        QTRY_COMPARE_WITH_TIMEOUT(shownPyramid(view()), shown ? file : m_germanyIdx, 30000);
    }

    // Each half takes the drops on it; the other half keeps its map.
    void splitViewsShowPyramidDroppedOnThem()
    {
        clickToolbar("TB_AddMap");
        QTRY_VERIFY_WITH_TIMEOUT(control()->viewTwo() && control()->viewTwo()->map(), 30000);
        QTRY_VERIFY(window()->ubersichtenWidget()->isVisible());
        window()->closeUbersichten();
        ZRViewObject *one = control()->viewOne();
        ZRViewObject *two = control()->viewTwo();
        QCOMPARE(one->view(), window()->splitGraphicsView1());
        QCOMPARE(two->view(), window()->splitGraphicsView2());
        const QString before = shownPyramid(one);

        drop(window()->splitGraphicsView2(), m_europeIdx);
        QTRY_COMPARE_WITH_TIMEOUT(shownPyramid(two), m_europeIdx, 30000);
        QTRY_COMPARE_WITH_TIMEOUT(shownPyramid(one), before, 30000);

        drop(window()->splitGraphicsView1(), m_germanyIdx);
        QTRY_COMPARE_WITH_TIMEOUT(shownPyramid(one), m_germanyIdx, 30000);
        QTRY_COMPARE_WITH_TIMEOUT(shownPyramid(two), m_europeIdx, 30000);
    }

    // A split ended with the second view active leaves its map on the single-map page: drops
    // there go to that map, not to the first view's.
    void dropAfterSplitReachesViewKept()
    {
        ZRViewObject *one = control()->viewOne();
        ZRViewObject *two = control()->viewTwo();
        // Split off keeps the view that was not active.
        control()->activateView(0);
        QCOMPARE(view(), one);
        clickToolbar("TB_RemoveMap");
        QVERIFY(window()->isNormalViewPage());
        QCOMPARE(view(), two);
        QCOMPARE(two->view(), window()->mapView());
        QTRY_COMPARE_WITH_TIMEOUT(shownPyramid(two), m_europeIdx, 30000);

        drop(window()->mapView(), m_germanyIdx);
        QTRY_COMPARE_WITH_TIMEOUT(shownPyramid(two), m_germanyIdx, 30000);
        // The first view's map waits unchanged for the next split.
        QCOMPARE(one->scene()->files(), QStringList {m_germanyIdx});
        drop(window()->mapView(), m_europeIdx);
        QTRY_COMPARE_WITH_TIMEOUT(shownPyramid(two), m_europeIdx, 30000);
        QCOMPARE(one->scene()->files(), QStringList {m_germanyIdx});
    }
};

int main(int argc, char **argv)
{
    return mapviewtest::runInProgram<tst_MapDrop>(argc, argv);
}

#include "tst_mapdrop.moc"
