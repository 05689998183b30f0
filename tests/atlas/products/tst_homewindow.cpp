// The home window inside the program on a copy of the sample edition: the top-bar button and
// the tabs show the pages of the form, the options page switches its sections, checks a typed
// material folder, shows the terms in the program language and a proxy login at once, and
// forgets the tool windows' places at the end when asked. The download page's run is left as
// build/tests/downloadpage.png.
#include "../browser/ThumbnailClick.h"
#include "../mapview/ProgramTestMain.h"
#include "NetworkTestTools.h"

#include "../../TestFolders.h"
#include "../../UrlCatcher.h"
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
#include "mainwindow/kit/Toolbar.h"
#include "mainwindow/kit/ZRWidget.h"
#include "mapview/ZRViewControl.h"
#include "mapview/ZRViewObject.h"
#include "products/KartenDLWidget3.h"
#include "products/ProxyAuthentication.h"
#include "products/ProxySettingWidget.h"
#include "products/UpdateManager.h"
#include "products/UpdateParser.h"
#include "products/VersionParser.h"
#include "products/ZRHomeWidget.h"
#include "products/ZRNetworkManager.h"
#include "products/ZROptionen.h"
#include "search/RegisterSearch.h"
#include "search/ResultView2.h"
#include "search/ZRResultWidget.h"
#include "shell/Application.h"
#include "shell/BasisApplication.h"
#include "shell/ZRApplication.h"
#include "shell/ZRPlattform2.h"
#include "shell/ZRProdukt.h"
#include "shell/ZRSkinManager.h"
#include "ui_HomeWidget.h"
#include "ui_ProxySettingWidget.h"
#include "ui_ResultWidget5.h"
#include "ui_ZROptionen2.h"

#include <QAbstractButton>
#include <QAuthenticator>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCryptographicHash>
#include <QDesktopServices>
#include <QGraphicsView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QNetworkProxy>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QtTest>

namespace {

using mapviewtest::app;

ZRProdukt *produkt()
{
    return ZRApplication::instance()->produkt();
}

ZRSkinManager *mainWindow()
{
    return produkt()->skinManager();
}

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

class tst_HomeWindow : public mapviewtest::ProgramFixture
{
    Q_OBJECT
private:
    ZRHomeWidget *home = nullptr;
    ZROptionen *options = nullptr;

    QAbstractButton *homeButton() const
    {
        return mainWindow()->topBarButtons()->button(ZRMainWidgetBasis::HomeButton);
    }
    // Types a folder into the material field and presses Return; the boxes it brought.
    QStringList applyMaterialFolder(const QString &folder)
    {
        nettest::ModalAnswerer answerer;
        options->form()->materialPath->setText(folder);
        QTest::keyClick(options->form()->materialPath, Qt::Key_Return);
        QTest::qWait(100);
        return answerer.boxes;
    }
    bool waitForReload(QSignalSpy &initialized)
    {
        return initialized.count() > 0 || initialized.wait(60000);
    }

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
    void initTestCase()
    {
        QTRY_VERIFY_WITH_TIMEOUT(produkt()->initialized, 60000);
        QVERIFY(mainWindow()->hasHomeWidget());
        home = mainWindow()->homeWidget();
        options = mainWindow()->optionen();
        QCOMPARE(home->parentWidget(), mainWindow());
        QCOMPARE(home->objectName(), QStringLiteral("homewidget"));
        QCOMPARE(options, home->form()->optionenwidget);
        // The start-up handed the options page the material folder.
        QCOMPARE(options->form()->materialPath->text(), produkt()->materialPath());
        QVERIFY(!home->isVisible());
        // The map stays in front: the browser would hold the map button back.
        if (mainWindow()->hasUbersichtenWidget() && mainWindow()->ubersichtenWidget()->isVisible())
            mainWindow()->ubersichtenWidget()->slotClose();
    }

    // The top-bar button opens the window on the tab it was left on and closes it again.
    void homeButtonTogglesTheWindow()
    {
        homeButton()->click();
        QVERIFY(home->isVisible());
        QCOMPARE(home->form()->stackedWidget->currentIndex(), int(HomeWidget::DownloadPage));
        home->form()->btnOptionen->click();
        QCOMPARE(home->form()->stackedWidget->currentWidget(), home->form()->page_optionen);
        homeButton()->click();
        QVERIFY(!home->isVisible());
        homeButton()->click();
        QVERIFY(home->isVisible());
        QCOMPARE(home->form()->stackedWidget->currentIndex(), int(HomeWidget::OptionsPage));
        home->form()->btnKartenManager->click();
        QCOMPARE(home->form()->stackedWidget->currentWidget(), home->form()->page_kartenmanager);
        QVERIFY(!home->form()->btnOptionen->isChecked());
    }

    // The close button closes the window and releases the home button; the map comes back
    // only when no other window stays open (the map browser then keeps its place).
    void closeButtonReleasesTheHomeButton_data()
    {
        QTest::addColumn<bool>("browserOpen");
        QTest::newRow("nothing else open") << false;
        QTest::newRow("map browser open") << true;
    }
    void closeButtonReleasesTheHomeButton()
    {
        QFETCH(bool, browserOpen);
        ZRUbersichtenWidget2 *overview = mainWindow()->ubersichtenWidget();
        if (browserOpen && !overview->isVisible())
            mainWindow()->topBarButtons()->button(ZRMainWidgetBasis::BrowserButton)->click();
        QTRY_COMPARE(overview->isVisible(), browserOpen);
        if (!home->isVisible())
            homeButton()->click();
        QVERIFY(homeButton()->isChecked());
        QCOMPARE(overview->isVisible(), browserOpen);
        home->form()->btnClose->click();
        QVERIFY(!home->isVisible());
        QVERIFY(!homeButton()->isChecked());
        QCOMPARE(overview->isVisible(), browserOpen);
        QCOMPARE(mainWindow()->topBarButtons()->button(ZRMainWidgetBasis::MapButton)->isChecked(),
            !browserOpen);
        if (browserOpen)
            overview->slotClose();
    }

    void networkLoginOpensTheNetworkSettings()
    {
        home->slotLoginButtonClicked(HomeWidget::NetworkSettings);
        QCOMPARE(home->form()->stackedWidget->currentIndex(), int(HomeWidget::OptionsPage));
        QCOMPARE(options->form()->stackedWidget->currentWidget(), options->form()->pageNetwork);
    }

    // Half the main window, in its middle; without a main window the place stays.
    void placedInHalfTheMainWindow()
    {
        home->centerInMainWindow();
        const QRect area = home->mainWindowRect();
        const QSize half(area.width() / 2, area.height() / 2);
        QCOMPARE(home->geometry().size(), half.expandedTo(home->minimumSize()));
        QCOMPARE(home->geometry().topLeft(),
            QPoint(area.left() + (area.width() - half.width()) / 2,
                area.top() + (area.height() - half.height()) / 2));
        const QRect before = home->geometry();
        ZRWidget::setMainWindow(nullptr);
        home->centerInMainWindow();
        ZRWidget::setMainWindow(mainWindow());
        QCOMPARE(home->geometry(), before);
    }

    void sectionButtonsSelectPages_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("page");
        QTest::newRow("Über") << 516 << "pageUber";
        QTest::newRow("Einstellungen") << 519 << "pageStart";
        QTest::newRow("Lizenzbedingungen") << 518 << "pageLizenzText";
        QTest::newRow("Netzwerkeinstellungen") << 517 << "pageNetwork";
    }
    void sectionButtonsSelectPages()
    {
        QFETCH(int, id);
        QFETCH(QString, page);
        options->showPage(id);
        QCOMPARE(options->form()->stackedWidget->currentWidget()->objectName(), page);
    }

    // The privacy statement opens in the browser; the section shown before stays, marked.
    void privacyButtonOpensTheBrowser()
    {
        options->form()->btnStart->click();
        UrlCatcher catcher;
        QDesktopServices::setUrlHandler("https", &catcher, "open");
        nettest::ModalAnswerer answerer;
        QTest::mouseClick(options->form()->btnDSGVO, Qt::LeftButton);
        QDesktopServices::unsetUrlHandler("https");
        QCOMPARE(catcher.mUrls, QList<QUrl> {QUrl(ZROptionen::privacyAddress())});
        QCOMPARE(options->form()->stackedWidget->currentWidget(), options->form()->pageStart);
        QVERIFY(options->form()->btnStart->isChecked());
        QVERIFY(!options->form()->btnDSGVO->isChecked());
        QVERIFY(answerer.boxes.isEmpty());
    }

    // Without any browser to start, a box says so and names the address.
    void privacyWithoutBrowserTellsTheUser()
    {
        QTemporaryDir noPrograms;
        const QByteArray path = qgetenv("PATH");
        const QByteArray browser = qgetenv("BROWSER");
        const QByteArray defaultBrowser = qgetenv("DEFAULT_BROWSER");
        qputenv("PATH", noPrograms.path().toLocal8Bit());
        qunsetenv("BROWSER");
        qunsetenv("DEFAULT_BROWSER");
        nettest::ModalAnswerer answerer;
        QTest::mouseClick(options->form()->btnDSGVO, Qt::LeftButton);
        qputenv("PATH", path);
        if (!browser.isNull())
            qputenv("BROWSER", browser);
        if (!defaultBrowser.isNull())
            qputenv("DEFAULT_BROWSER", defaultBrowser);
        QVERIFY(answerer.waitForBoxes(1));
        QCOMPARE(answerer.boxes.size(), 1);
        QVERIFY2(answerer.boxes.first().contains(ZROptionen::privacyAddress()),
            qPrintable(answerer.boxes.first()));
    }

    void aboutPageNamesTheProgram()
    {
        options->form()->btnUber->click();
        QVERIFY(options->form()->lblAppName->text().contains(QCoreApplication::applicationName()));
        QVERIFY(options->form()->lblAppShortDescription->text().contains(
            BasisApplication::versionString()));
        QVERIFY(!options->form()->lblAppIcon->pixmap(Qt::ReturnByValue).isNull());
        QCOMPARE(options->form()->lblAppIcon->pixmap(Qt::ReturnByValue).width(), 32);
        // The edition's imprint credits the sample data.
        QVERIFY(options->form()->impressumText->toPlainText().contains("GeoNames"));
    }

    // The terms follow the program language, also when it changes.
    void termsFollowTheLanguage()
    {
        const QString german = options->form()->lizenzText->toPlainText();
        QVERIFY(german.startsWith("Nutzungsbedingungen"));
        QVERIFY(german.contains("GSHHG") && german.contains("CC BY 4.0"));
        QVERIFY(setLanguage("en"));
        QTRY_VERIFY(options->form()->lizenzText->toPlainText().startsWith("Terms of use"));
        const QString english = options->form()->lizenzText->toPlainText();
        QVERIFY(english.startsWith("Terms of use"));
        QVERIFY(english.contains("GeoNames") && english.contains("GMT"));
        QCOMPARE(home->form()->btnOptionen->text(), QStringLiteral("Options"));
        QVERIFY(setLanguage("de"));
        QTRY_VERIFY(options->form()->lizenzText->toPlainText().startsWith("Nutzungsbedingungen"));
        QVERIFY(options->form()->lizenzText->toPlainText().startsWith("Nutzungsbedingungen"));
        QCOMPARE(home->form()->btnOptionen->text(), QStringLiteral("Optionen"));
        QCOMPARE(home->form()->lblName->text(), QCoreApplication::applicationName());
    }

    // A typed folder is taken only when it holds the edition's list; the current one again
    // does nothing.
    void typedMaterialFolderIsChecked_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("empty") << "empty";
        QTest::newRow("missing folder") << "missing";
        QTest::newRow("folder without the list") << "nolist";
        QTest::newRow("the current folder") << "current";
    }
    void typedMaterialFolderIsChecked()
    {
        QFETCH(QString, kind);
        options->form()->btnStart->click();
        const QString before = produkt()->materialPath();
        QTemporaryDir empty;
        QDir(empty.path()).mkpath("Ressourcen");
        const QString folder = kind == "empty" ? QString()
            : kind == "missing"                ? empty.filePath("nicht-da")
            : kind == "nolist"                 ? empty.path()
                                               : before;
        QSignalSpy reloaded(produkt()->mapManager(), &ZRMapManager::signalCatalogueCleared);
        const QStringList boxes = applyMaterialFolder(folder);
        QCOMPARE(reloaded.count(), 0);
        if (kind == "current")
            QVERIFY2(boxes.isEmpty(), qPrintable(boxes.join('\n')));
        else
            QCOMPARE(boxes,
                QStringList {QCoreApplication::applicationName()
                    + "|Bitte geben Sie ein gültiges Materialverzeichnis an."});
        QCOMPARE(produkt()->materialPath(), before);
    }

    // A folder with the edition's list becomes the material folder and the catalogues reload.
    void typedMaterialFolderIsTaken()
    {
        const QString before = produkt()->materialPath();
        const QString copy = root->filePath("zweites-material");
        QCOMPARE(QProcess::execute("cp", {"-r", before, copy}), 0);
        QSignalSpy initialized(mainWindow(), &ZRSkinManager::signalInitialized);
        QVERIFY(applyMaterialFolder(copy).isEmpty());
        QCOMPARE(produkt()->materialPath(), copy);
        QVERIFY(waitForReload(initialized));
        QCOMPARE(options->form()->materialPath->text(), copy);
        // And back, through the apply button.
        initialized.clear();
        options->form()->materialPath->setText(before);
        options->form()->btnApply->click();
        QCOMPARE(produkt()->materialPath(), before);
        QVERIFY(waitForReload(initialized));
    }

    void startOptionsChangeAtOnce()
    {
        options->form()->btnStart->click();
        for (QCheckBox *box : {options->form()->cbLastSzene, options->form()->cbCheckUpdateAtStart})
            box->click();
        QCOMPARE(ZRApplication::instance()->options()->lastScene,
            options->form()->cbLastSzene->isChecked());
        QCOMPARE(ZRApplication::instance()->options()->autoupdate,
            options->form()->cbCheckUpdateAtStart->isChecked());
        for (QCheckBox *box : {options->form()->cbLastSzene, options->form()->cbCheckUpdateAtStart})
            box->click();
        QVERIFY(!options->form()->cbDeleteConf->isChecked());
        QVERIFY(options->form()->label_10->isHidden());
    }

    // A login given in the proxy dialog shows on the network settings at once.
    void proxyLoginShowsOnTheOptionsPage()
    {
        ProxyAuthentication *proxy
            = ZRApplication::instance()->networkManager()->proxyAuthentication();
        ProxySettings *record = proxy->settings();
        const ProxySettings saved = *record;
        record->mode = ProxySettings::ManualProxy;
        record->hostName = "127.0.0.1";
        record->userName.clear();
        record->password.clear();
        options->form()->btnProxySetting->click();
        ProxySettingWidget *page = options->proxyPage();
        // Opening the section shows the settings in force, changed since the page was filled.
        QVERIFY(page->form()->rbManualProxy->isChecked());
        QCOMPARE(page->form()->leProxyHostName->text(), QStringLiteral("127.0.0.1"));
        QVERIFY(page->form()->leProxyUserName->text().isEmpty());
        nettest::ModalAnswerer answerer([](QWidget *dialog) {
            if (dialog->objectName() != QLatin1String("ProxyAuthentication"))
                return false;
            dialog->findChild<QLineEdit *>("u1")->setText("lehrerin");
            dialog->findChild<QLineEdit *>("u2")->setText("kreide-ä");
            dialog->findChild<QAbstractButton *>("btnOkay")->click();
            return true;
        });
        QAuthenticator auth;
        proxy->slotProxyAuthenticationRequired(
            QNetworkProxy(QNetworkProxy::HttpProxy, "127.0.0.1", 3128), &auth);
        QCOMPARE(answerer.dialogs, 1);
        QCOMPARE(page->form()->leProxyUserName->text(), QStringLiteral("lehrerin"));
        QCOMPARE(page->form()->leProxyPassword->text(), QStringLiteral("kreide-ä"));
        QCOMPARE(auth.user(), QStringLiteral("lehrerin"));
        *record = saved;
        applyProxySettings(record);
    }

    // With the system's proxy or none chosen, the manual fields take no typing and do not
    // look as if they did: their background differs from the editable one.
    void manualFieldsOnlyForManualProxy()
    {
        ProxySettings *record
            = ZRApplication::instance()->networkManager()->proxyAuthentication()->settings();
        const ProxySettings saved = *record;
        if (!home->isVisible())
            homeButton()->click();
        home->form()->btnOptionen->click();
        QTest::mouseClick(options->form()->btnProxySetting, Qt::LeftButton);
        Ui::ProxySettingWidget *form = options->proxyPage()->form();
        QVERIFY(QTest::qWaitForWindowExposed(home));
        const QList<QLineEdit *> fields
            = {form->leProxyHostName, form->leProxyUserName, form->leProxyPassword};
        auto background = [](QLineEdit *field) {
            return field->grab().toImage().pixelColor(2, field->height() / 2);
        };
        QTest::mouseClick(form->rbManualProxy, Qt::LeftButton);
        QVERIFY(form->rbManualProxy->isChecked());
        QList<QColor> editable;
        for (QLineEdit *field : fields) {
            QVERIFY(field->isEnabled());
            editable << background(field);
        }
        for (QRadioButton *mode : {form->rbSystemProxy, form->rbNoProxy}) {
            QTest::mouseClick(mode, Qt::LeftButton);
            QVERIFY(mode->isChecked());
            for (int i = 0; i < fields.size(); ++i) {
                QLineEdit *field = fields.at(i);
                const QString before = field->text();
                QTest::mouseClick(field, Qt::LeftButton);
                QTest::keyClicks(field, "x");
                QCOMPARE(field->text(), before);
                QVERIFY2(background(field) != editable.at(i),
                    qPrintable(field->objectName() + " looks editable"));
            }
        }
        *record = saved;
        options->proxyPage()->reload();
        homeButton()->click();
    }

    // Asked for, the end of the run forgets every tool window's place, and only those.
    void windowPlacesResetAtExit_data()
    {
        QTest::addColumn<bool>("reset");
        QTest::newRow("asked") << true;
        QTest::newRow("not asked") << false;
    }
    void windowPlacesResetAtExit()
    {
        QFETCH(bool, reset);
        for (const QString &group : ZROptionen::windowGroups())
            Settings(group).setValue("pos", QPoint(40, 50));
        Settings("optionen").setValue("bleibt", "ja");
        auto *page = new ZROptionen;
        QVERIFY(!page->form()->cbDeleteConf->isChecked());
        page->form()->cbDeleteConf->setChecked(true);
        if (!reset)
            page->form()->cbDeleteConf->setChecked(false);
        delete page;
        Settings top;
        for (const QString &group : ZROptionen::windowGroups())
            QCOMPARE(top.childGroups().contains(group), !reset);
        QCOMPARE(Settings("optionen").value("bleibt").toString(), QStringLiteral("ja"));
    }

    // An edition switch or the end stops the update check's workers with the catalogue's,
    // while the network manager is still there.
    void stopWorkersEndsTheUpdateCheck()
    {
        UpdateManager *manager = ZRApplication::instance()->updateManager();
        VersionParser *version = manager->versionParser();
        UpdateParser *list = manager->updateParser();
        QVERIFY(version->threadRunning());
        QVERIFY(list->threadRunning());
        produkt()->stopWorkers();
        QVERIFY(!version->threadRunning());
        QVERIFY(!list->threadRunning());
        // The next check works with new workers.
        QVERIFY(manager->versionParser()->threadRunning());
        QVERIFY(manager->updateParser()->threadRunning());
    }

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
    return mapviewtest::runInProgram<tst_HomeWindow>(argc, argv);
}

#include "tst_homewindow.moc"
