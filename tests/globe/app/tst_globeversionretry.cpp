// The main widget started while the stand-in spoils its version reply: no tile server is known.
// A town search meanwhile says the reply could not be read, and sends nothing; once the version
// reply is sound the globe asks it again by itself, and tiles and searches work without a
// restart or a new login. A sound server that then fails a while comes back as well.
#include "GlobeFrameFixture.h"
#include "GlobeRunTools.h"
#include "InProcessGlobe.h"

#include "app/CQGL_VeltmarZedore.h"
#include "dialogs/base/CQtSuchergebnisDialog.h"
#include "engine/CG3D_Engine.h"
#include "util/TextTable.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QScopeGuard>
#include <QTableWidget>
#include <QtTest>

class TestGlobeVersionRetry : public GlobeFrameFixture
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase() { stopGlobe(); }
    void spoiledVersionAtStartIsAskedAgain();
    void failingServerComesBack();

private:
    QTableWidget *searchFor(const char *text);
    QString firstRow() const;
    int asked(const QString &start, int from);
    // A place not shown before: its tiles must be asked for.
    void goTo(double lon, double lat);
};

void TestGlobeVersionRetry::initTestCase()
{
    const QString error = globerun::startGlobeAlone(
        mServer, mHome.path(), kProgramDir, &mZedore, {"--set", "halve=/cgi-bin/version41"});
    QVERIFY2(error.isEmpty(), qPrintable(error));
}

QTableWidget *TestGlobeVersionRetry::searchFor(const char *text)
{
    clickElement("SucheTextfield");
    QTest::keyClicks(mZedore, text);
    QTest::keyClick(mZedore, Qt::Key_Return);
    CQtSuchergebnisDialog *results = mZedore->SearchResults();
    return results ? results->findChild<QTableWidget *>("SuchErgTableWidget") : nullptr;
}

QString TestGlobeVersionRetry::firstRow() const
{
    CQtSuchergebnisDialog *results = mZedore->SearchResults();
    auto *table = results ? results->findChild<QTableWidget *>("SuchErgTableWidget") : nullptr;
    return table && table->rowCount() > 0 && table->item(0, 0) ? table->item(0, 0)->text()
                                                               : QString();
}

int TestGlobeVersionRetry::asked(const QString &start, int from)
{
    const QJsonArray seen = mServer.Requests();
    int n = 0;
    for (int i = from; i < seen.size(); ++i)
        n += seen[i].toObject()["target"].toString().startsWith(start);
    return n;
}

void TestGlobeVersionRetry::goTo(double lon, double lat)
{
    CG3D_Engine *engine = mZedore->Engine();
    engine->GotoView(lon, lat, 320, 0, 0);
    engine->mSettleCount = 1;
}

void TestGlobeVersionRetry::spoiledVersionAtStartIsAskedAgain()
{
    const QString unreadable = QString::fromUtf8(GetText(kTextReplyUnreadable));
    QVERIFY(!unreadable.startsWith("?"));
    const int from = mServer.Requests().size();
    QVERIFY(searchFor("hamburg"));
    QTRY_COMPARE_WITH_TIMEOUT(firstRow(), unreadable, 15000);
    // Tiles wanted before the tile server is known cannot go either.
    QVERIFY(globerun::goAndLoadTiles(mZedore, 10, 50, 320));
    QCOMPARE(asked("/cgi-bin/", from) - asked("/cgi-bin/version41", from), 0);

    QVERIFY(mServer.Control("halve=0"));
    // The pauses before the next ask, and before tiles that failed go again, double up to a
    // minute.
    QTRY_VERIFY_WITH_TIMEOUT(mZedore->Network()->mVersionInfoOk, 150000);
    goTo(-100, 55);
    QTRY_VERIFY_WITH_TIMEOUT(asked("/cgi-bin/PixmontTileCache.pl", from) > 0, 240000);
    searchFor("hamburg");
    QTRY_COMPARE_WITH_TIMEOUT(firstRow(), QStringLiteral("Hamburg"), 15000);
}

// The walk's failures after a sound start: error pages for a while under searches, then sound.
void TestGlobeVersionRetry::failingServerComesBack()
{
    const auto sound = qScopeGuard([this] { mServer.Control("status=0&halve=0&cut=0"); });
    const QString serverError = QString::fromUtf8(GetText(kTextServerError));
    QVERIFY(mServer.Control("status=500"));
    goTo(135, -25);
    searchFor("bremen");
    QTRY_COMPARE_WITH_TIMEOUT(firstRow(), serverError, 15000);
    QVERIFY(mServer.Control("status=0&cut=/cgi-bin/"));
    searchFor("xqzvw");
    QTRY_COMPARE_WITH_TIMEOUT(firstRow(), QString::fromUtf8(GetText(kTextReplyUnreadable)), 15000);
    QVERIFY(mServer.Control("cut=0"));
    const int from = mServer.Requests().size();
    goTo(20, -30);
    QTRY_VERIFY_WITH_TIMEOUT(asked("/cgi-bin/PixmontTileCache.pl", from) > 0, 240000);
    searchFor("hamburg");
    QTRY_COMPARE_WITH_TIMEOUT(firstRow(), QStringLiteral("Hamburg"), 15000);
}

QTEST_MAIN(TestGlobeVersionRetry)
#include "tst_globeversionretry.moc"
