// The update check of the home window's download page inside the program on a copy of the
// sample edition, against our content server: failed checks and register transfers, the
// sample server's update and a broken catalogue leave the atlas whole, and a run of the page
// loads what was missing. The download page's run is left as build/tests/downloadpage.png.
#include "../browser/ThumbnailClick.h"
#include "HomeWindowFixture.h"
#include "NetworkTestTools.h"

#include "../../TestFolders.h"
#include "annotation/ClickItems.h"
#include "browser/CfScene.h"
#include "browser/ContentHelper2.h"
#include "browser/KartenTitelWidget3.h"
#include "browser/PageFavoriten2.h"
#include "browser/PageVerzeichnis2.h"
#include "browser/ThumbnailListModel.h"
#include "browser/UbersichtenWidget2.h"
#include "browser/ViewsWidgetUi2.h"
#include "browser/imagewheel/TSVK_CImageWheel.h"
#include "catalogue/ZRMapManager.h"
#include "core/AppOptions.h"
#include "core/PlattformFileStructure.h"
#include "core/Settings.h"
#include "lessons/LektionenManager.h"
#include "lessons/LektionenWidget.h"
#include "mainwindow/kit/MultisortTableView.h"
#include "mainwindow/kit/ZRWidget.h"
#include "mapview/ZRViewControl.h"
#include "mapview/ZRViewObject.h"
#include "products/KartenDLWidget3.h"
#include "products/UpdateManager.h"
#include "products/UpdateParser.h"
#include "products/VersionParser.h"
#include "products/ZRNetworkManager.h"
#include "search/RegisterSearch.h"
#include "search/ResultView2.h"
#include "search/ZRResultWidget.h"
#include "shell/ZRPlattform2.h"
#include "ui_ResultWidget5.h"

#include <QCryptographicHash>
#include <QGraphicsView>
#include <QListView>
#include <QNetworkProxy>
#include <QProgressBar>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTreeWidget>

namespace {

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The register's version that a list records; empty when it records none.
QString registerVersion(const QByteArray &list)
{
    return QRegularExpression(
        QStringLiteral("<dbsearch id=\"900100\">\\s*<version>([^<]*)</version>"))
        .match(QString::fromUtf8(list))
        .captured(1);
}

QByteArray sha1Of(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha1).toHex();
}

} // namespace

class tst_HomeUpdates : public HomeWindowFixture
{
    Q_OBJECT
private:
    // The download page after "Aktualisieren" against the server.
    KartenDLWidget3 *checkForUpdates(const nettest::ContentServer &server)
    {
        ZRNetworkManager::setContentServer(server.base());
        QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
        if (!home->isVisible())
            homeButton()->click();
        home->form()->btnKartenManager->click();
        KartenDLWidget3 *page = home->downloadPage();
        QSignalSpy checked(page->updateManager(), &UpdateManager::signalUpdates);
        nettest::ModalAnswerer notice;
        page->findChild<QAbstractButton *>("btnAktualisieren")->click();
        if (!checked.wait(30000))
            return nullptr;
        // The user's check ends with the note that updates are there.
        if (!notice.waitForBoxes(1) || !notice.boxes.first().contains("Aktualisierungen"))
            return nullptr;
        return page;
    }
    static QTreeWidgetItem *rowTitled(KartenDLWidget3 *page, const QString &title)
    {
        for (QTreeWidgetItem *leaf : page->leaves())
            if (leaf->text(0) == title)
                return leaf;
        return nullptr;
    }
    // Ticks the database row and presses "Auswahl laden"; the boxes of the run.
    QStringList loadDatabase(KartenDLWidget3 *page)
    {
        QTreeWidgetItem *database = rowTitled(page, QStringLiteral("Datenbasis"));
        if (!database)
            return {QStringLiteral("no database row")};
        database->setCheckState(0, Qt::Checked);
        page->selectionSize();
        nettest::ModalAnswerer answerer;
        page->findChild<QAbstractButton *>("btnLaden")->click();
        if (!answerer.waitForBoxes(1, 120000))
            return {QStringLiteral("no box")};
        if (!QTest::qWaitFor([page] { return !page->isBusy(); }, 20000))
            return {QStringLiteral("still busy")};
        return answerer.boxes;
    }
    // Opens the first map of the browser's contents list by a click on its thumbnail.
    QString openFromBrowser()
    {
        ZRUbersichtenWidget2 *overview = mainWindow()->ubersichtenWidget();
        overview->showOverview();
        overview->tabButtons->button(UbersichtenWidget2::Karten)->click();
        PageVerzeichnis2 *contents = overview->pageKartenVerzeichnis;
        contents->viewsWidget->selectView(0);
        QListView *thumbs = contents->mapTitleWidget->thumbsView();
        if (!QTest::qWaitFor([&] { return thumbs->model() && thumbs->model()->rowCount() > 0; }))
            return QString();
        const QModelIndex first = thumbs->model()->index(0, 0);
        thumbs->scrollTo(first);
        if (!QTest::qWaitFor([&] {
                return !first.data(ThumbnailListModel::ROLE_PIXMAP).value<QPixmap>().isNull();
            }))
            return QString();
        QTest::mouseClick(
            thumbs->viewport(), Qt::LeftButton, Qt::NoModifier, thumbnailCentre(thumbs, first));
        return first.data(ThumbnailListModel::ROLE_MAPID).toString();
    }

    // Searches the top bar's field for a place and opens the map of its first hit.
    QString openFromSearch(const QString &place)
    {
        QLineEdit *field = mainWindow()->searchLineEdit();
        field->setText(place);
        QTest::keyClick(field, Qt::Key_Return);
        ZRResultWidget *results = mainWindow()->resultWidget();
        MultisortTableView *all = results->ui->tvAllMaps;
        const QModelIndex hit = all->model()->index(1, ResultView2::NameColumn);
        if (hit.data().toString() != place)
            return QStringLiteral("first hit: ") + hit.data().toString();
        emit all->doubleClicked(hit);
        return hit.data(MapIdRole).toString();
    }
    void atlasStillOpensMaps()
    {
        QVERIFY(produkt()->mapManager()->contains(QStringLiteral("900100_020_01_01")));
        const QString fromBrowser = openFromBrowser();
        QVERIFY(!fromBrowser.isEmpty());
        QTRY_COMPARE_WITH_TIMEOUT(control()->activeView()->mapId(), fromBrowser, 20000);
        const QString fromSearch = openFromSearch(QStringLiteral("Berlin"));
        QVERIFY2(produkt()->mapManager()->contains(fromSearch), qPrintable(fromSearch));
        QTRY_COMPARE_WITH_TIMEOUT(control()->activeView()->mapId(), fromSearch, 20000);
        // The history tab lists what its cover flow shows.
        ZRUbersichtenWidget2 *overview = mainWindow()->ubersichtenWidget();
        overview->showOverview();
        overview->tabButtons->button(UbersichtenWidget2::Verlauf)->click();
        PageVerlauf *history = overview->pageVerlauf;
        QVERIFY(history->coverFlowScene->ids().contains(fromSearch));
        QCOMPARE(history->table->model()->rowCount(), history->coverFlowScene->ids().size());
        overview->slotClose();
    }

    // The tasks button of the contents page's cover flow opens the lessons of a map the view
    // does not show yet: the browser closes and stays closed once the lessons end.
    void tasksButtonClosesTheBrowser()
    {
        const QString shown = control()->activeView()->mapId();
        const QString mapId = shown == QLatin1String("900100_020_01_01")
            ? QStringLiteral("900100_010_01_01")
            : QStringLiteral("900100_020_01_01");
        QAbstractButton *browserButton
            = mainWindow()->topBarButtons()->button(ZRMainWidgetBasis::BrowserButton);
        ZRUbersichtenWidget2 *overview = mainWindow()->ubersichtenWidget();
        if (!overview->isVisible())
            browserButton->click();
        QTRY_VERIFY(overview->isVisible());
        overview->tabButtons->button(UbersichtenWidget2::Karten)->click();
        PageVerzeichnis2 *contents = overview->pageKartenVerzeichnis;
        contents->viewsWidget->selectView(1);
        CfScene *scene = contents->coverFlowScene;
        QString wheelId;
        for (const QString &id : scene->ids())
            if (id.section('#', 0, 0) == mapId)
                wheelId = id;
        QVERIFY2(!wheelId.isEmpty(), qPrintable(mapId));
        scene->setCurrentMap(wheelId);
        QTRY_VERIFY_WITH_TIMEOUT(
            scene->hasWheel() && !scene->wheel()->isAnimating() && scene->currentMapId() == mapId,
            30000);
        ClickItem2 *tasks = scene->rowButtons().at(2);
        QTRY_VERIFY(tasks->isVisible());
        QGraphicsView *view = scene->views().value(0);
        QVERIFY(view);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier,
            view->mapFromScene(tasks->sceneBoundingRect().center()));
        LektionenWidget *lessons = produkt()->lektionenManager()->widget();
        QTRY_VERIFY_WITH_TIMEOUT(lessons->isVisible(), 20000);
        QCOMPARE(control()->activeView()->mapId(), mapId);
        QVERIFY2(!overview->isVisible(), "the browser stays open under the lessons");
        QTest::mouseClick(lessons->findChild<QAbstractButton *>("btnAnleitung"), Qt::LeftButton);
        QTRY_VERIFY(!lessons->isVisible());
        QTRY_VERIFY(mainWindow()->toolbar()->isVisible());
        // The panels back on the map would otherwise lie over the browser.
        QVERIFY2(!overview->isVisible(), "the browser stays open under the panels");
    }

private slots:
    void initTestCase() { findHome(); }

    // The user's own check while the server answers with a reply that fails its hash check:
    // the network notice comes once; with "OK" the check is repeated against the mended server
    // and offers the register again, with "Abbrechen" the installed list is shown, whose rows
    // call loaded only what it records. A server that answers with an error status is no
    // connection problem: the user hears that the server answered with an error, without the
    // notice, and the installed list is shown. Either way the tree is not emptied and the
    // installed list stays as it was.
    void failedUserCheckShowsTheNetworkNotice_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<bool>("accept");
        QTest::addColumn<int>("expectedNotices");
        QTest::addColumn<QStringList>("expectedBoxes");
        QTest::newRow("server error") << "status=500" << false << 0
                                      << QStringList {"Achtung|Der Server hat mit einem Fehler "
                                                      "geantwortet (HTTP 500). Bitte versuchen "
                                                      "Sie es später noch einmal."};
        QTest::newRow("wrong hash, accepted") << "hash=wrong" << true << 1 << QStringList();
        QTest::newRow("wrong hash, refused") << "hash=wrong" << false << 1 << QStringList();
    }
    void failedUserCheckShowsTheNetworkNotice()
    {
        QFETCH(QString, fault);
        QFETCH(bool, accept);
        QFETCH(int, expectedNotices);
        QFETCH(QStringList, expectedBoxes);
        const QString installed = produkt()->materialPath() + "/Ressourcen/zr1_900100.xml";
        const QByteArray before = sha1Of(installed);
        nettest::ContentServer server;
        QVERIFY(server.start({"--root", testtools::buildPath("sampledata")}));
        KartenDLWidget3 *page = checkForUpdates(server);
        QVERIFY(page);
        QVERIFY(rowTitled(page, QStringLiteral("Ortsregister")));
        QVERIFY(server.control(fault));

        int notices = 0;
        nettest::ModalAnswerer answerer(nettest::answerNetworkNotice(
            notices, [&] { return accept && server.control("status=0&hash=correct"); }));
        UpdateManager *manager = page->updateManager();
        QSignalSpy checked(manager, &UpdateManager::signalUpdates);
        auto *button = page->findChild<QAbstractButton *>("btnAktualisieren");
        QVERIFY(button->isEnabled());
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(checked.wait(30000));
        QTest::qWait(300);
        QCOMPARE(notices, expectedNotices);
        // The repeated check that finds updates says so in a box of its own.
        QCOMPARE(
            answerer.boxes.filter(QStringLiteral("mit einem Fehler geantwortet")), expectedBoxes);
        QVERIFY(!manager->failed);
        QVERIFY2(page->groupItem("Karten"), "the tree was emptied");
        QCOMPARE(rowTitled(page, QStringLiteral("Ortsregister")) != nullptr, accept);
        QVERIFY(!rowTitled(page, QStringLiteral("database")));
        if (!accept) {
            const QByteArray list = [&] {
                QFile f(installed);
                return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
            }();
            const bool recorded
                = QRegularExpression(QStringLiteral("<extras[^>]* update=\"[^\"]+\""))
                      .match(QString::fromUtf8(list))
                      .hasMatch();
            QCOMPARE(rowTitled(page, QStringLiteral("Datenbasis")) != nullptr, recorded);
        }
        QTRY_VERIFY(button->isEnabled());
        QCOMPARE(sha1Of(installed), before);
        QVERIFY(server.control("status=0&hash=correct"));
        server.stop();
        homeButton()->click();
    }

    // The register package of the sample server fails on its way (cut off, a wrong hash, a
    // server error) or the user cancels it while the server holds the transfer: the user hears
    // of the failure once and of no success, the register stays as it was and the stored list
    // does not claim the new register. "Auswahl laden" then repeats the run without a new
    // check, and against the mended server that run installs the register and records it.
    void failedRegisterIsOfferedAgain_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<bool>("cancel");
        QTest::newRow("cut off") << "hold=0&drop=50000" << false;
        QTest::newRow("wrong hash") << "hash=wrong" << false;
        QTest::newRow("server error") << "status=500" << false;
        QTest::newRow("cancelled") << "hold=60000" << true;
    }
    void failedRegisterIsOfferedAgain()
    {
        QFETCH(QString, fault);
        QFETCH(bool, cancel);
        const QString resources = produkt()->materialPath() + "/Ressourcen/";
        const QByteArray registerBefore = sha1Of(resources + "zr1_900100.db");
        const QDateTime registerTime = QFileInfo(resources + "zr1_900100.db").lastModified();
        const QByteArray listBefore = readFile(resources + "zr1_900100.xml");
        QVERIFY(!listBefore.isEmpty());
        nettest::ContentServer server;
        QVERIFY(server.start({"--root", testtools::buildPath("sampledata")}));
        KartenDLWidget3 *page = checkForUpdates(server);
        QVERIFY(page);
        QTreeWidgetItem *registerRow = rowTitled(page, QStringLiteral("Ortsregister"));
        QVERIFY(registerRow);
        QCOMPARE(registerRow->checkState(0), Qt::Checked);
        // The newer catalogue comes with the register: the database row is ticked with it.
        QTreeWidgetItem *databaseRow = rowTitled(page, QStringLiteral("Datenbasis"));
        QVERIFY(databaseRow);
        QCOMPARE(databaseRow->checkState(0), Qt::Checked);
        QCOMPARE(
            databaseRow->data(2, KartenDLWidget3::StateRole).toInt(), int(KartenDLWidget3::Update));
        QVERIFY(server.control(fault));

        QSignalSpy restarted(mainWindow(), &ZRSkinManager::signalInitialized);
        QSignalSpy failed(page, &KartenDLWidget3::signalRunFailed);
        nettest::ModalAnswerer answerer;
        auto *load = page->findChild<QAbstractButton *>("btnLaden");
        QVERIFY(load->isEnabled());
        QTest::mouseClick(load, Qt::LeftButton);
        QVERIFY(page->isBusy());
        if (cancel) {
            // The held transfer shows how far it got before the user cancels it.
            const QString part
                = PlattformFileStructure::downloadFolder("Download") + "/register-900100.zip.part";
            QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(part).size() >= 60000, 20000);
            auto *bar = page->findChild<QProgressBar *>("progressBar");
            QTRY_VERIFY_WITH_TIMEOUT(bar->value() > 0, 5000);
            QCOMPARE(page->findChild<QLabel *>("lblDownloadSize")->text(),
                KartenDLWidget3::sizeText(60000));
            QVERIFY(registerRow->data(1, KartenDLWidget3::ProgressRole).toInt() > 0);
            QTest::mouseClick(page->findChild<QAbstractButton *>("btnAbbrechen"), Qt::LeftButton);
            QVERIFY(!page->isBusy());
            QVERIFY(!QFileInfo::exists(part));
            QCOMPARE(registerRow->data(2, KartenDLWidget3::StateRole).toInt(),
                int(KartenDLWidget3::New));
            // The user cannot tick these rows: they are ticked again as the check offered them.
            QCOMPARE(registerRow->checkState(0), Qt::Checked);
            QCOMPARE(rowTitled(page, QStringLiteral("Datenbasis"))->checkState(0), Qt::Checked);
            // Nothing follows a cancel: no message, no reload.
            QTest::qWait(1500);
            QVERIFY2(answerer.boxes.isEmpty(), qPrintable(answerer.boxes.join('\n')));
            QCOMPARE(restarted.count(), 0);
        } else {
            QVERIFY(answerer.waitForBoxes(1, 120000));
            QVERIFY2(answerer.boxes.first().contains("Fehler beim Herunterladen"),
                qPrintable(answerer.boxes.first()));
            QTRY_VERIFY_WITH_TIMEOUT(!page->isBusy(), 60000);
            QVERIFY(waitForReload(restarted));
            QTest::qWait(500);
            QVERIFY2(answerer.boxes.size() == 1, qPrintable(answerer.boxes.join('\n')));
            QCOMPARE(failed.count(), 1);
        }
        QCOMPARE(sha1Of(resources + "zr1_900100.db"), registerBefore);
        QCOMPARE(QFileInfo(resources + "zr1_900100.db").lastModified(), registerTime);
        QVERIFY(QDir(PlattformFileStructure::downloadFolder("Download"))
                    .entryList({"*.zip", "*.part"})
                    .isEmpty());
        // The catalogue was not taken over either: its row says so. Both rows are ticked for
        // the repeat the message asks for, and the stored list is the one from before the run.
        databaseRow = rowTitled(page, QStringLiteral("Datenbasis"));
        QVERIFY(databaseRow);
        QCOMPARE(
            databaseRow->data(2, KartenDLWidget3::StateRole).toInt(), int(KartenDLWidget3::Update));
        QCOMPARE(databaseRow->checkState(0), Qt::Checked);
        QCOMPARE(registerRow->checkState(0), Qt::Checked);
        QVERIFY2(readFile(resources + "zr1_900100.xml") == listBefore,
            "the run rewrote the installed list");

        // "Auswahl laden" repeats the run at once, without a new check; against the mended
        // server it installs both. An old time on the installed register shows its replacement
        // (the package holds the same bytes).
        QVERIFY(server.control("hash=correct&status=0&hold=0&drop=0"));
        const QDateTime marked = QDateTime::currentDateTime().addYears(-20);
        {
            QFile db(resources + "zr1_900100.db");
            QVERIFY(db.open(QIODevice::ReadWrite));
            QVERIFY(db.setFileTime(marked, QFileDevice::FileModificationTime));
        }
        if (!home->isVisible())
            homeButton()->click();
        home->form()->btnKartenManager->click();
        QVERIFY(load->isEnabled());
        QSignalSpy reloaded(mainWindow(), &ZRSkinManager::signalInitialized);
        nettest::ModalAnswerer closing;
        QTest::mouseClick(load, Qt::LeftButton);
        QVERIFY(closing.waitForBoxes(1, 120000));
        QTRY_VERIFY_WITH_TIMEOUT(!page->isBusy(), 20000);
        QVERIFY2(closing.boxes.first().contains(QStringLiteral("Download abgeschlossen")),
            qPrintable(closing.boxes.first()));
        QVERIFY(waitForReload(reloaded));
        QCOMPARE(failed.count(), cancel ? 0 : 1);
        QVERIFY(QFileInfo(resources + "zr1_900100.db").lastModified() > marked.addDays(1));
        QCOMPARE(sha1Of(resources + "zr1_900100.db"), registerBefore);
        QCOMPARE(registerVersion(readFile(resources + "zr1_900100.xml")), QStringLiteral("1"));
        for (const QString &title :
            {QStringLiteral("Datenbasis"), QStringLiteral("Ortsregister")}) {
            QTreeWidgetItem *row = rowTitled(page, title);
            QVERIFY(row);
            QCOMPARE(
                row->data(2, KartenDLWidget3::StateRole).toInt(), int(KartenDLWidget3::Loaded));
        }
        server.stop();
        homeButton()->click();
        // The next case finds the offer again.
        QSaveFile list(resources + "zr1_900100.xml");
        QVERIFY(list.open(QIODevice::WriteOnly));
        list.write(listBefore);
        QVERIFY(list.commit());
    }

    // The local content server on the generated edition: its list is the edition's own
    // catalogue with the register as a package. Fetching both leaves the atlas whole.
    void sampleServerUpdateKeepsTheAtlas()
    {
        nettest::ContentServer server;
        QVERIFY(server.start({"--root", testtools::buildPath("sampledata")}));
        KartenDLWidget3 *page = checkForUpdates(server);
        QVERIFY(page);
        QTreeWidgetItem *registerRow = rowTitled(page, QStringLiteral("Ortsregister"));
        QVERIFY(registerRow);
        QCOMPARE(registerRow->checkState(0), Qt::Checked);
        QSignalSpy restarted(mainWindow(), &ZRSkinManager::signalInitialized);
        // The closing box comes once the window has been put up again after the reload, as
        // the modal child of the main window and over it (no window manager keeps it there).
        struct Seen
        {
            bool afterReload = false;
            bool activeModal = false;
            bool childOfMain = false;
            bool onTop = false;
        } seen;
        nettest::ModalAnswerer answerer([&](QWidget *widget) {
            auto *box = qobject_cast<QMessageBox *>(widget);
            if (!box || !box->text().contains(QStringLiteral("Download abgeschlossen")))
                return false;
            seen.afterReload = restarted.count() > 0;
            QTest::qWaitFor(
                [&] { return restarted.count() > 0 && mainWindow()->isMaximized(); }, 60000);
            seen.activeModal = QApplication::activeModalWidget() == box;
            seen.childOfMain = box->parentWidget() == mainWindow() && box->isModal();
            seen.onTop = QTest::qWaitFor([box] {
                return QApplication::topLevelAt(box->mapToGlobal(box->rect().center())) == box;
            });
            box->buttons().value(0)->click();
            return true;
        });
        // A box already open when the reloaded window comes up would lie under it.
        bool boxBeforeReload = false;
        QObject whileLoading;
        connect(mainWindow(), &ZRSkinManager::signalInitialized, &whileLoading, [&] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget()))
                boxBeforeReload = boxBeforeReload || box->isVisible();
        });
        QTreeWidgetItem *database = rowTitled(page, QStringLiteral("Datenbasis"));
        QVERIFY(database);
        database->setCheckState(0, Qt::Checked);
        page->selectionSize();
        QTest::mouseClick(page->findChild<QAbstractButton *>("btnLaden"), Qt::LeftButton);
        QVERIFY(answerer.waitForBoxes(1, 120000));
        QTRY_VERIFY_WITH_TIMEOUT(!page->isBusy(), 20000);
        QVERIFY2(answerer.boxes.size() == 1, qPrintable(answerer.boxes.join('\n')));
        QVERIFY2(answerer.boxes.first().contains(QStringLiteral("Download abgeschlossen")),
            qPrintable(answerer.boxes.first()));
        QVERIFY2(!boxBeforeReload && seen.afterReload, "the box came before the reload");
        QVERIFY(seen.activeModal);
        QVERIFY(seen.childOfMain);
        QVERIFY2(seen.onTop, "the main window covers the box");
        QVERIFY(produkt()->skinManager()->resultWidget()->registerSearch()->isOpen());
        // The catalogues are read again and the views get their maps back.
        QVERIFY(waitForReload(restarted));
        server.stop();
        homeButton()->click();
        // First, before any other road from the browser opens a map.
        tasksButtonClosesTheBrowser();
        if (QTest::currentTestFailed())
            return;
        atlasStillOpensMaps();
    }

    // A server whose list is no catalogue: the installed catalogue stays and the user hears
    // that the data were not taken over.
    void brokenCatalogueIsNotInstalled()
    {
        QTemporaryDir root;
        for (const auto &file : {std::make_pair(QStringLiteral("liste_900100.xml"),
                                     QByteArray("<tpx><extras update=\"9\"/></tpx>")),
                 std::make_pair(QStringLiteral("version_900100.xml"),
                     QByteArray("<tpx><karte><version>9</version><update>9</update></karte>"
                                "</tpx>"))}) {
            QFile f(root.filePath(file.first));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(file.second);
        }
        const QString installed = produkt()->materialPath() + "/Ressourcen/zr1_900100.xml";
        const QByteArray before = sha1Of(installed);
        nettest::ContentServer server;
        QVERIFY(server.start({"--root", root.path()}));
        KartenDLWidget3 *page = checkForUpdates(server);
        QVERIFY(page);
        QSignalSpy failed(page, &KartenDLWidget3::signalRunFailed);
        QSignalSpy restarted(mainWindow(), &ZRSkinManager::signalInitialized);
        const QStringList boxes = loadDatabase(page);
        QVERIFY2(boxes.size() == 1, qPrintable(boxes.join('\n')));
        QVERIFY2(boxes.first().contains(QStringLiteral("nicht übernommen"))
                && boxes.first().contains(QStringLiteral("zr1_900100.xml")),
            qPrintable(boxes.first()));
        QCOMPARE(failed.count(), 1);
        QCOMPARE(sha1Of(installed), before);
        QCOMPARE(rowTitled(page, QStringLiteral("Datenbasis"))
                     ->data(2, KartenDLWidget3::StateRole)
                     .toInt(),
            int(KartenDLWidget3::Failed));
        QVERIFY(waitForReload(restarted));
        server.stop();
        homeButton()->click();
        atlasStillOpensMaps();
    }

    // The page after "Aktualisieren" against our content server: the maps of the edition are
    // "Geladen", the two whose material was removed are offered "Nicht geladen"; both ticked
    // and loaded, the first transfer is held half-way so that the progress shows.
    void downloadPageRun()
    {
        const QString material = produkt()->materialPath();
        const QStringList missing = {"900100_020_01_01", "900100_030_01_01"};
        QTemporaryDir serverRoot;
        QDir().mkpath(serverRoot.filePath("karten"));
        QString list = QString::fromUtf8([&] {
            QFile f(material + "/Ressourcen/zr1_900100.xml");
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }());
        for (const QString &id : missing) {
            const QString archive = serverRoot.filePath("karten/" + id + ".zip");
            QProcess zip;
            zip.setWorkingDirectory(material);
            zip.start("7za", {"a", "-tzip", "-mx0", "-bd", "-y", "--", archive, id});
            QVERIFY(zip.waitForFinished(60000));
            QCOMPARE(zip.exitCode(), 0);
            QVERIFY(QDir(material + "/" + id).removeRecursively());
            const QString tag = "<ZRKART_ID>" + id + "</ZRKART_ID>";
            QVERIFY(list.contains(tag));
            list.replace(tag,
                tag
                    + QStringLiteral("<ZRKART_DL>https://content.kartovia.example/karten/%1.zip"
                                     "</ZRKART_DL><ZRKART_SIZE>%2</ZRKART_SIZE>"
                                     "<ZRKART_HASH>%3</ZRKART_HASH>")
                          .arg(id)
                          .arg(QFileInfo(archive).size())
                          .arg(QString::fromLatin1(sha1Of(archive))));
        }
        auto write = [&](const QString &name, const QByteArray &bytes) {
            QFile f(serverRoot.filePath(name));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(bytes);
        };
        write("liste_900100.xml", list.toUtf8());
        // Newer than any list an earlier download of this run left in place.
        write("version_900100.xml",
            "<tpx><karte><version>5</version><update>5</update></karte></tpx>");
        nettest::ContentServer server;
        QVERIFY(server.start({"--root", serverRoot.path()}));
        ZRNetworkManager::setContentServer(server.base());
        QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);

        nettest::ModalAnswerer answerer;
        home->resize(1100, 800);
        if (!home->isVisible())
            homeButton()->click();
        home->form()->btnKartenManager->click();
        QVERIFY(home->isVisible());
        KartenDLWidget3 *page = home->downloadPage();
        QSignalSpy checked(page->updateManager(), &UpdateManager::signalUpdates);
        page->findChild<QAbstractButton *>("btnAktualisieren")->click();
        QVERIFY(checked.wait(30000));
        QTest::qWait(200);

        QList<QTreeWidgetItem *> offered;
        int loaded = 0;
        QTreeWidgetItem *maps = page->groupItem("Karten");
        QVERIFY(maps);
        for (QTreeWidgetItem *leaf : page->leaves()) {
            const int state = leaf->data(2, KartenDLWidget3::StateRole).toInt();
            const QString id = leaf->data(2, KartenDLWidget3::MapIdRole).toString();
            if (missing.contains(id)) {
                QCOMPARE(state, int(KartenDLWidget3::NotLoaded));
                QVERIFY(!leaf->isDisabled());
                offered << leaf;
            } else if (leaf->parent() && leaf->parent()->parent() == maps) {
                QCOMPARE(state, int(KartenDLWidget3::Loaded));
                ++loaded;
            }
        }
        QCOMPARE(offered.size(), 2);
        QVERIFY(loaded > 3);
        for (QTreeWidgetItem *leaf : offered) {
            leaf->setCheckState(0, Qt::Checked);
            page->findChild<QTreeWidget *>("treeWidget")->scrollToItem(leaf);
        }
        // Ticking by hand, as a click does, updates the selection.
        page->selectionSize();
        QVERIFY(server.control("hold=65536"));
        page->findChild<QAbstractButton *>("btnLaden")->click();
        QVERIFY(page->isBusy());
        auto *bar = page->findChild<QProgressBar *>("progressBar");
        QTRY_COMPARE_WITH_TIMEOUT(offered.first()->data(2, KartenDLWidget3::StateRole).toInt(),
            int(KartenDLWidget3::Downloading), 20000);
        QTest::qWait(2000);
        QVERIFY(bar->isVisible());
        QCOMPARE(offered.first()->data(2, KartenDLWidget3::StateRole).toInt(),
            int(KartenDLWidget3::Downloading));
        QCOMPARE(offered.last()->data(2, KartenDLWidget3::StateRole).toInt(),
            int(KartenDLWidget3::NotLoaded));
        QCOMPARE(offered.last()->checkState(0), Qt::Checked);
        QTest::qWait(200);
        const QString shot = testtools::buildPath("tests/downloadpage.png");
        QVERIFY(home->grab().save(shot));
        QCOMPARE(QProcess::execute("pngcheck", {"-q", shot}), 0);

        page->findChild<QAbstractButton *>("btnAbbrechen")->click();
        QVERIFY(!page->isBusy());
        QCOMPARE(offered.first()->data(2, KartenDLWidget3::StateRole).toInt(),
            int(KartenDLWidget3::NotLoaded));
        server.stop();
        homeButton()->click();
        QVERIFY(!home->isVisible());
    }
};

int main(int argc, char **argv)
{
    return mapviewtest::runInProgram<tst_HomeUpdates>(argc, argv);
}

#include "tst_homeupdates.moc"
