// The home window inside the program on a copy of the sample edition: the top-bar button and
// the tabs show the pages of the form, the options page switches its sections, checks a typed
// material folder, shows the terms in the program language and a proxy login at once, and
// forgets the tool windows' places at the end when asked.
#include "HomeWindowFixture.h"
#include "NetworkTestTools.h"

#include "../../TestFolders.h"
#include "../../UrlCatcher.h"
#include "catalogue/ZRMapManager.h"
#include "core/AppOptions.h"
#include "core/PlattformFileStructure.h"
#include "core/Settings.h"
#include "products/ProxyAuthentication.h"
#include "products/ProxySettingWidget.h"
#include "products/UpdateManager.h"
#include "products/UpdateParser.h"
#include "products/VersionParser.h"
#include "products/ZRNetworkManager.h"
#include "shell/Application.h"
#include "shell/BasisApplication.h"
#include "shell/ZRPlattform2.h"
#include "ui_ProxySettingWidget.h"

#include <QAuthenticator>
#include <QCheckBox>
#include <QDesktopServices>
#include <QLabel>
#include <QNetworkProxy>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QStackedWidget>

namespace {

using mapviewtest::app;

} // namespace

class tst_HomeWindow : public HomeWindowFixture
{
    Q_OBJECT
private:
    // Types a folder into the material field and presses Return; the boxes it brought.
    QStringList applyMaterialFolder(const QString &folder)
    {
        nettest::ModalAnswerer answerer;
        options->form()->materialPath->setText(folder);
        QTest::keyClick(options->form()->materialPath, Qt::Key_Return);
        QTest::qWait(100);
        return answerer.boxes;
    }

private slots:
    void initTestCase() { findHome(); }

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
};

int main(int argc, char **argv)
{
    return mapviewtest::runInProgram<tst_HomeWindow>(argc, argv);
}

#include "tst_homewindow.moc"
