// A start after a run that did not end cleanly (its process-id file left behind, the process
// gone): the options fall back to their defaults, but the stored proxy choice is read and
// shows on the options page's network settings as the user opens them.
#include "../mapview/ProgramTestMain.h"

#include "core/PlattformFileStructure.h"
#include "core/Settings.h"
#include "products/ProxySettingWidget.h"
#include "products/ZRHomeWidget.h"
#include "products/ZROptionen.h"
#include "shell/ZRApplication.h"
#include "shell/ZRProdukt.h"
#include "shell/ZRSkinManager.h"
#include "ui_HomeWidget.h"
#include "ui_ProxySettingWidget.h"
#include "ui_ZROptionen2.h"

#include <QButtonGroup>
#include <QRadioButton>
#include <QTimer>
#include <QtTest>

namespace {
std::shared_ptr<mapviewtest::BoxAnswer> uncleanNotice;
} // namespace

class tst_UncleanStart : public mapviewtest::ProgramFixture
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QTRY_VERIFY_WITH_TIMEOUT(produkt()->initialized, 60000);
        QVERIFY(uncleanNotice && uncleanNotice->answered);
        QVERIFY2(
            uncleanNotice->text.contains("nicht korrekt beendet"), qPrintable(uncleanNotice->text));
    }

    void storedNoProxyShowsOnTheNetworkPage()
    {
        ZRSkinManager *main = window();
        main->topBarButtons()->button(ZRMainWidgetBasis::HomeButton)->click();
        ZRHomeWidget *home = main->homeWidget();
        QVERIFY(home->isVisible());
        QTest::mouseClick(home->form()->btnOptionen, Qt::LeftButton);
        ZROptionen *options = main->optionen();
        QTest::mouseClick(options->form()->btnProxySetting, Qt::LeftButton);
        Ui::ProxySettingWidget *form = options->proxyPage()->form();
        QVERIFY(QTest::qWaitForWindowExposed(home));
        QVERIFY(form->rbNoProxy->isVisible());
        QVERIFY2(form->rbNoProxy->isChecked(),
            form->rbSystemProxy->isChecked()       ? "system proxy checked"
                : form->rbManualProxy->isChecked() ? "manual proxy checked"
                                                   : "no mode checked");
        QVERIFY(!form->rbSystemProxy->isChecked());
        QVERIFY(!form->proxySupport->isEnabled());
        QVERIFY(!form->btnTestProxy->isEnabled());
        home->slotClose();
        QTRY_VERIFY(!home->isVisible());
    }

    // The program's one message box answered the notice before the main window existed; the
    // closing message of a download shown on it later still stands over the main window.
    void downloadDoneOverTheMainWindow()
    {
        ZRSkinManager *main = window();
        main->showMaximized();
        QVERIFY(QTest::qWaitForWindowExposed(main));
        QString box, under;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto *shown = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!shown || !shown->isVisible())
                return;
            poll.stop();
            box = shown->text();
            // Asks the X server, after the box's own requests, which window holds its middle.
            QWidget *top = QApplication::topLevelAt(shown->frameGeometry().center());
            under = top ? QString::fromLatin1(top->metaObject()->className()) : QString();
            shown->button(QMessageBox::Ok)->click();
        });
        poll.start(20);
        main->reportDownloadDone();
        QVERIFY(box.startsWith("Download abgeschlossen"));
        QCOMPARE(under, QStringLiteral("MessageWidget"));
    }
};

int main(int argc, char **argv)
{
    return mapviewtest::runInProgram<tst_UncleanStart>(argc, argv, 96, [] {
        Settings(QStringLiteral("proxy")).setValue(QStringLiteral("use"), 1);
        // The id of a process that has ended: the previous run was killed.
        QProcess gone;
        gone.start(QStringLiteral("true"), QStringList());
        gone.waitForStarted();
        const qint64 goneId = gone.processId();
        gone.waitForFinished();
        QFile pid(ZRApplication::instance()->path(PlattformFileStructure::PidFile));
        if (pid.open(QIODevice::WriteOnly))
            pid.write(QByteArray::number(goneId));
        uncleanNotice = mapviewtest::answerNextBox(QMessageBox::Ok, 60000);
    });
}

#include "tst_uncleanstart.moc"
