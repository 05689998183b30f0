// A start of the main widget built in this process with English kept and the stand-in stopped:
// what is said before the login window opens comes in English. It used to come in German, as
// the text language was set only by the login window.
#include "../server/GlobeServerProcess.h"
#include "GlobeRunTools.h"
#include "InProcessGlobe.h"

#include "../../TestFolders.h"
#include "app/CQGL_VeltmarZedore.h"
#include "util/MessageBoxes.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

const QString kProgramDir = testtools::buildPath("Sphaerix");

} // namespace

class TestGlobeStartEnglish : public QObject
{
    Q_OBJECT

private slots:
    void unreachableServerIsSaidInEnglish();
    void cleanupTestCase();

private:
    QTemporaryDir mHome;
    GlobeServerProcess mServer;
    CQGL_VeltmarZedore *mZedore = nullptr;
};

void TestGlobeStartEnglish::unreachableServerIsSaidInEnglish()
{
    globerun::SStartExtras extras;
    extras.mVars = "LANGUAGE\t1\r\n";
    const QString error = globerun::launchInProcess(mServer, mHome.path(), kProgramDir, &mZedore,
        QStringList(), globerun::EViewSettings::Written, extras);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QStringList boxes;
    SetMessageBoxHandler([&boxes](const SMessageBoxRequest &r) {
        boxes << r.mText;
        return 0;
    });
    // The widget starts once events run: the stand-in is gone before it asks for the version.
    mServer.Stop();
    QTRY_VERIFY_WITH_TIMEOUT(!boxes.isEmpty(), 60000);
    QCOMPARE(boxes.first(),
        QString("The data server cannot be reached. The globe works without map tiles; please "
                "try again later."));
    SetMessageBoxHandler([](const SMessageBoxRequest &) { return 0; });
}

void TestGlobeStartEnglish::cleanupTestCase()
{
    if (mZedore)
        mZedore->hide();
    delete mZedore;
    mZedore = nullptr;
}

QTEST_MAIN(TestGlobeStartEnglish)
#include "tst_globestartenglish.moc"
