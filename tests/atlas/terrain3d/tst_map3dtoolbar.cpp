// The 3D toolbar and window on their own: command ids and groups, tooltips that follow the
// toggles, water buttons switching the surface on, folding back to the exact size, the
// maximise switch and the settled resize.
#include "mainwindow/kit/Button.h"
#include "mainwindow/kit/ClickLabel.h"
#include "mainwindow/kit/HeaderWidget.h"
#include "mainwindow/kit/HeaderWidgetV.h"
#include "mainwindow/kit/UtilsItem.h"
#include "mapview/MainGraphicsView.h"
#include "terrain3d/Map3DToolbar.h"
#include "terrain3d/Map3DWidget.h"
#include "ui_HeaderWidget.h"
#include "ui_HeaderWidgetV.h"
#include "ui_Map3DToolbar.h"

#include <QScreen>
#include <QSignalSpy>
#include <QtTest>

class tst_Map3DToolbar : public QObject
{
    Q_OBJECT

private:
    static QString tip(Map3DToolbar &bar, int id)
    {
        return bar.button(id)->parentWidget()->toolTip();
    }

private slots:
    void buttonsSendTheirIds_data();
    void buttonsSendTheirIds();
    void togglesAndTooltips();
    void waterStepsSwitchTheSurfaceOn();
    void resetAfterToggles();
    void foldingRestoresTheSize();
    void windowHeaderLabels();
};

void tst_Map3DToolbar::buttonsSendTheirIds_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("id");
    const QList<QPair<QString, int>> table = {{"Map3D_Reset", 2}, {"Map3D_Rotate_Ani", 3},
        {"Map3D_Rotate", 4}, {"Map3D_Move", 5}, {"Map3D_Uberh1zu1", 6}, {"Map3D_Uberh_minus", 7},
        {"Map3D_Uberh_plus", 8}, {"Map3D_Water", 9}, {"Map3D_Water_minus", 10},
        {"Map3D_Water_plus", 11}, {"Map3D_ZoomIn", 14}, {"Map3D_ZoomOut", 15}};
    for (const auto &row : table)
        QTest::newRow(qPrintable(row.first)) << row.first << row.second;
}

void tst_Map3DToolbar::buttonsSendTheirIds()
{
    QFETCH(QString, name);
    QFETCH(int, id);
    Map3DToolbar bar;
    bar.show();
    QSignalSpy sent(&bar, &Map3DToolbar::signalClickedItem);
    auto *item = bar.findChild<UtilsItem *>(name);
    QVERIFY(item);
    QCOMPARE(bar.button(id), item->button());
    QTest::mouseClick(item->button(), Qt::LeftButton);
    QCOMPARE(sent.count(), 1);
    QCOMPARE(sent.first().at(0).toInt(), id);
    // Every button shows an icon, the zoom buttons the zoom pictures.
    QVERIFY(!item->button()->pixmap.isNull());
    // Separators on the right of every button but the last.
    QCOMPARE(item->button()->indicatorVisible, name != QLatin1String("Map3D_Water_plus"));
}

void tst_Map3DToolbar::togglesAndTooltips()
{
    Map3DToolbar bar;
    bar.show();
    QSignalSpy sent(&bar, &Map3DToolbar::signalClickedItem);
    // Rotation is the mode at start; pressing it again keeps it and sends 4 again.
    QVERIFY(bar.button(4)->isChecked());
    QCOMPARE(tip(bar, 4), QStringLiteral("Rotieren aus"));
    QTest::mouseClick(bar.button(4), Qt::LeftButton);
    QVERIFY(bar.button(4)->isChecked());
    QCOMPARE(sent.last().at(0).toInt(), 4);
    QCOMPARE(tip(bar, 4), QStringLiteral("Rotieren aus"));
    // The move mode takes over from rotation.
    QTest::mouseClick(bar.button(5), Qt::LeftButton);
    QVERIFY(bar.button(5)->isChecked());
    QVERIFY(!bar.button(4)->isChecked());
    QCOMPARE(tip(bar, 5), QStringLiteral("Verschieben aus"));
    // Automatic rotation and sea level are toggles of their own.
    QTest::mouseClick(bar.button(3), Qt::LeftButton);
    QCOMPARE(tip(bar, 3), QStringLiteral("Automatisches Rotieren aus"));
    QTest::mouseClick(bar.button(3), Qt::LeftButton);
    QCOMPARE(tip(bar, 3), QStringLiteral("Automatisches Rotieren an"));
    QTest::mouseClick(bar.button(9), Qt::LeftButton);
    QVERIFY(bar.button(9)->isChecked());
    QCOMPARE(tip(bar, 9), QStringLiteral("Meeresspiegel aus"));
    // Buttons without state never stay checked.
    for (int id : {2, 6, 7, 8, 10, 11, 14, 15})
        QVERIFY(!bar.button(id)->isCheckable());
}

void tst_Map3DToolbar::waterStepsSwitchTheSurfaceOn()
{
    for (int id : {10, 11}) {
        Map3DToolbar bar;
        bar.show();
        QVERIFY(!bar.button(9)->isChecked());
        QTest::mouseClick(bar.button(id), Qt::LeftButton);
        QVERIFY(bar.button(9)->isChecked());
        // The switch keeps its tooltip until it is clicked itself.
        QCOMPARE(tip(bar, 9), QStringLiteral("Meeresspiegel an"));
    }
}

void tst_Map3DToolbar::resetAfterToggles()
{
    Map3DToolbar bar;
    bar.show();
    for (int id : {3, 5, 9})
        QTest::mouseClick(bar.button(id), Qt::LeftButton);
    QTest::mouseClick(bar.button(2), Qt::LeftButton);
    QVERIFY(!bar.button(3)->isChecked());
    QVERIFY(!bar.button(9)->isChecked());
    QVERIFY(bar.button(4)->isChecked());
    QVERIFY(!bar.button(5)->isChecked());
    QCOMPARE(tip(bar, 3), QStringLiteral("Automatisches Rotieren an"));
    QCOMPARE(tip(bar, 4), QStringLiteral("Rotieren aus"));
    QCOMPARE(tip(bar, 5), QStringLiteral("Verschieben an"));
    QCOMPARE(tip(bar, 9), QStringLiteral("Meeresspiegel an"));
}

void tst_Map3DToolbar::foldingRestoresTheSize()
{
    Map3DToolbar bar;
    bar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&bar));
    const QSize before = bar.size();
    const int minimumBefore = bar.minimumWidth();
    QSignalSpy sent(&bar, &Map3DToolbar::signalClickedItem);
    ClickLabel *fold = bar.form()->header->ui->lblMinimize;
    const int headerWidth = bar.form()->header->width();
    QTest::mouseClick(fold, Qt::LeftButton);
    QCOMPARE(sent.last().at(0).toInt(), 13);
    QVERIFY(bar.isFolded());
    QVERIFY(!bar.form()->toolbarBody->isVisible());
    QTRY_VERIFY(bar.width() < before.width() / 2);
    QCOMPARE(bar.minimumWidth(), headerWidth + 4);
    QCOMPARE(fold->toolTip(), QStringLiteral("Maximieren"));
    QTest::mouseClick(fold, Qt::LeftButton);
    QVERIFY(!bar.isFolded());
    QVERIFY(bar.form()->toolbarBody->isVisible());
    QCOMPARE(bar.size(), before);
    QCOMPARE(bar.minimumWidth(), minimumBefore);
    QCOMPARE(fold->toolTip(), QStringLiteral("Minimieren"));
}

void tst_Map3DToolbar::windowHeaderLabels()
{
    Map3DWidget window;
    window.resize(600, 400);
    window.move(40, 40);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(window.objectName(), QStringLiteral("map3dwidget"));
    QVERIFY(window.view()->testAttribute(Qt::WA_MouseTracking));
    HeaderWidget *header = window.findChild<HeaderWidget *>(QStringLiteral("header"));
    QVERIFY(header);
    ClickLabel *maximise = header->ui->lblMinimize;
    QCOMPARE(maximise->toolTip(), QStringLiteral("Vergrößern"));

    const QRect normal = window.geometry();
    QTest::mouseClick(maximise, Qt::LeftButton);
    QVERIFY(window.isMaximized());
    QCOMPARE(maximise->toolTip(), QStringLiteral("Verkleinern"));
    QTRY_COMPARE(window.geometry(), QGuiApplication::primaryScreen()->availableGeometry());
    // Moved while maximised: restoring still goes back to the geometry before.
    window.move(10, 10);
    QTest::mouseClick(maximise, Qt::LeftButton);
    QVERIFY(!window.isMaximized());
    QTRY_COMPARE(window.geometry(), normal);

    // The close label asks the manager to close (id 1); the window stays until it does.
    QSignalSpy sent(&window, &Map3DWidget::signalClickedItem);
    QTest::mouseClick(header->ui->lblClose, Qt::LeftButton);
    QCOMPARE(sent.count(), 1);
    QCOMPARE(sent.first().at(0).toInt(), 1);
    QVERIFY(window.isVisible());
}

QTEST_MAIN(tst_Map3DToolbar)
#include "tst_map3dtoolbar.moc"
