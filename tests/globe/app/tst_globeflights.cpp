// Flypaths in the running globe against our stand-in server: the panel's flight button opens
// the flypath dialog, which asks the file service for the user's flight list; a click on the
// listed sample flypath loads it; "Start" flies along the orange spline (screenshot), the
// pause button stops and resumes the camera; the path is saved under a new name, saved again
// after the overwrite question, deleted after its question, and after each change the list
// file is uploaded; closed and reopened, the dialog offers no save of its empty route.
#include "../../ChildErrors.h"
#include "../../ScreenTools.h"
#include "../server/GlobeServerProcess.h"
#include "GlobeRunTools.h"
#include "XdoTools.h"

#include "../../TestFolders.h"
#include "dialogs/base/QLineEditFocus.h"
#include "dialogs/flypath/CQtFlypathDialog.h"
#include "util/TextTable.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QHeaderView>
#include <QImage>
#include <QJsonObject>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

namespace {

const QString kProgramDir = testtools::buildPath("Sphaerix");

using xdotest::waitForWindow;
using xdotest::windowRect;
using xdotest::xdo;

void click(const QPoint &p)
{
    xdo({"mousemove", QString::number(p.x()), QString::number(p.y()), "click", "1"});
}

using screentest::screen;
using screentest::waitForStill;
constexpr auto difference = screentest::greyDifference;

// Pixels near the orange of the flypath spline.
int orangePixels(const QImage &image, const QRect &area)
{
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.red() > 200 && c.green() > 80 && c.green() < 190 && c.blue() < 80)
                ++n;
        }
    return n;
}

} // namespace

class TestGlobeFlights : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void flypathFromTheServer();

private:
    QList<GlobeFileRequest> fileRequests();
    int count(int command, const QString &file);
    // The last uploaded flight list.
    QByteArray lastList();
    // The question box of the program: answered with its default button ("Ja").
    bool acceptQuestion(qulonglong mainWindow);

    QTemporaryDir mHome;
    GlobeServerProcess mServer;
};

void TestGlobeFlights::initTestCase()
{
    const QString missing = globerun::missingForLaunch(kProgramDir);
    QVERIFY2(missing.isEmpty(), qPrintable(missing));
    QVERIFY2(mServer.Start({}), qPrintable(mServer.Error()));
}

QList<GlobeFileRequest> TestGlobeFlights::fileRequests()
{
    return mServer.FileRequests();
}

int TestGlobeFlights::count(int command, const QString &file)
{
    int n = 0;
    for (const GlobeFileRequest &f : fileRequests())
        if (f.mCommand == command && f.mFile == file && f.mFolder == "flights")
            ++n;
    return n;
}

QByteArray TestGlobeFlights::lastList()
{
    QByteArray list;
    for (const GlobeFileRequest &f : fileRequests())
        if (f.mCommand == 0 && f.mFile == "flypaths.txt")
            list = f.mData;
    return list;
}

bool TestGlobeFlights::acceptQuestion(qulonglong mainWindow)
{
    for (int i = 0; i < 50; ++i) {
        const QStringList ids
            = xdo({"search", "--onlyvisible", "--name", "^Sphaerix 4$"}).split('\n');
        for (const QString &id : ids) {
            if (id.isEmpty() || id.toULongLong() == mainWindow)
                continue;
            // Press and release both through the server's keyboard: with "--window" the
            // release may go as a sent event once the box has closed, and the server then
            // repeats a Return that is never let go into every later box.
            xdo({"windowfocus", "--sync", id});
            xdo({"key", "Return"});
            return true;
        }
        QTest::qWait(200);
    }
    screen().save(testtools::buildPath("tests/globe-flypath-question.png"));
    qWarning() << xdo({"search", "--onlyvisible", "--name", "."});
    return false;
}

void TestGlobeFlights::flypathFromTheServer()
{
    // Where the dialog's controls lie: the same dialog laid out here with the program's texts
    // and style sheet (its padding sizes the buttons of the dialog's rows), each control
    // clicked at its centre.
    QVERIFY(LoadTextTable(QFile::encodeName(kProgramDir + "/daten/strings.tabsv").constData()));
    QFile sheet(kProgramDir + "/daten/Stylesheets/main.qss");
    QVERIFY(sheet.open(QIODevice::ReadOnly));
    qApp->setStyleSheet(QString::fromLatin1(sheet.readAll()));
    CQtFlypathDialog layout(nullptr);
    layout.Init(nullptr);
    layout.SetLanguage(0);
    layout.show();
    QVERIFY(QTest::qWaitForWindowExposed(&layout));
    auto at = [&layout](QWidget *w) { return w->mapTo(&layout, w->rect().center()); };
    const QPoint startAt = at(layout.pushButtonStartFly);
    const QPoint pauseAt = at(layout.pushButtonStopFly);
    const QPoint listAt = at(layout.pushButtonFlugliste);
    const QPoint saveAt = at(layout.pushButtonSavePath);
    const QPoint nameAt = at(layout.flypathNameEdit);
    const QPoint lineAt = at(layout.checkBoxShowLine);
    const QPoint closeAt = at(layout.closeButton);
    const QRect saveRect(
        layout.pushButtonSavePath->mapTo(&layout, QPoint(0, 0)), layout.pushButtonSavePath->size());
    // Two rows as the program fills them, to find the cells.
    QTableWidget *table = layout.flypathTable;
    table->setRowCount(2);
    table->setColumnWidth(0, 270);
    table->setColumnWidth(1, 60);
    QTRY_VERIFY(table->rowViewportPosition(1) > table->rowViewportPosition(0));
    auto rowAt = [&](int row, int column) {
        return table->viewport()->mapTo(&layout,
            QPoint(table->columnViewportPosition(column) + table->columnWidth(column) / 2,
                table->rowViewportPosition(row) + table->rowHeight(row) / 2));
    };
    layout.hide();

    // Start over the Atlantic, far from the sample flight over Germany.
    QVERIFY(globerun::writeStartFiles(mServer, mHome.path(), 900100, -40, 25));
    QProcess globe;
    globe.setProcessEnvironment(globerun::programEnvironment(mHome.path()));
    testtools::ChildErrors *errors = testtools::watchErrors(globe);
    globe.start(kProgramDir + "/sphaerix", QStringList());
    QVERIFY(globe.waitForStarted(10000));
    const qulonglong window = waitForWindow("Sphaerix 4", 90000);
    QVERIFY2(window, errors->text().right(2000).constData());
    // Logged in: the account server has had the login.
    auto loggedIn = [this] {
        for (const QJsonValue &r : mServer.Requests())
            if (r.toObject()["target"].toString().contains("/zedore"))
                return true;
        return false;
    };
    QTRY_VERIFY_WITH_TIMEOUT(loggedIn(), 30000);
    const QRect w = windowRect(window);
    const int panel = 62;
    const QPoint centre(w.left() + w.width() / 2, w.top() + panel + (w.height() - panel) / 2);
    const QRect view(w.left(), w.top() + panel, w.width(), w.height() - 2 * panel);
    // The start has run its course once the globe stands still.
    waitForStill(globerun::viewCentre(w), 10000);

    // The panel's flight button (third from the left) opens the dialog, which asks once for
    // the user's flight list.
    const QList<qulonglong> shown = xdotest::findWindows("Dialog");
    click(QPoint(w.left() + 284 + 36, w.bottom() - 30));
    if (!QTest::qWaitFor([&] { return count(1, "flypaths.txt") > 0; }, 30000)) {
        screen().save(testtools::buildPath("tests/globe-flypath-failed.png"));
        for (const QJsonValue &r : mServer.Requests())
            qWarning() << r.toObject()["method"].toString() << r.toObject()["target"].toString();
        for (const GlobeFileRequest &f : fileRequests())
            qWarning() << f.mCommand << f.mUser << f.mFolder << f.mFile;
    }
    QTRY_COMPARE_WITH_TIMEOUT(count(1, "flypaths.txt"), 1, 10000);
    const GlobeFileRequest listRequest = fileRequests().front();
    QCOMPARE(listRequest.mUser, QString("lehrer"));
    const qulonglong dialog = xdotest::waitForNewWindow("Dialog", shown, 10000);
    QVERIFY(dialog);
    QRect d = windowRect(dialog);
    QCOMPARE(d.height(), 423);
    // The list has arrived and is drawn once the dialog stands still.
    waitForStill(d);

    // The listed sample flypath: a click loads it into the editor.
    click(d.topLeft() + rowAt(0, 0));
    QTRY_COMPARE_WITH_TIMEOUT(count(1, "000001.xml"), 1, 10000);
    waitForStill(globerun::viewCentre(w), 5000);

    // Show the line, then start: the dialog shrinks to its button row, the camera moves.
    click(d.topLeft() + lineAt);
    const QImage before = waitForStill(globerun::viewCentre(w), 5000);
    click(d.topLeft() + startAt);
    QTRY_COMPARE_WITH_TIMEOUT(windowRect(dialog).height(), 67, 10000);
    // Flying: the camera has moved off and the spline shows. The move is counted in changed
    // pixels of a wide square: the sample's land is one flat green, so a mean difference near
    // the centre may see the same plain before and during the flight; its rivers and borders
    // move.
    const QRect wide(centre - QPoint(250, 250), QSize(501, 501));
    auto moved = [&](const QImage &now) { return screentest::changedPixels(before, now, wide); };
    QImage flying;
    (void)QTest::qWaitFor(
        [&] {
            flying = screen();
            return moved(flying) > 2000 && orangePixels(flying, view) > 20;
        },
        30000);
    QDir().mkpath(testtools::buildPath("tests"));
    flying.save(testtools::buildPath("tests/globe-flypath.png"));
    QVERIFY2(moved(flying) > 2000, qPrintable(QString::number(moved(flying))));
    QVERIFY2(orangePixels(flying, view) > 20, "no orange spline on the globe");

    // Pause: the view stands still (tiles may still arrive, so compared with the flight's own
    // change over the same span); again: it moves on. The span is the time the flight takes to
    // change the view clearly, so a busy machine that draws few frames gets a longer one; it
    // measures a rate, it does not wait for a state. A change far beyond that in one shot is a
    // jump (a coast or a tile coming in), not the flight's pace: measured again from there.
    const QRect square(centre - QPoint(60, 60), QSize(121, 121));
    const double clear = 0.5;
    double moving = 0;
    int span = 0;
    for (int attempt = 0; attempt < 5 && (attempt == 0 || moving > 4 * clear); ++attempt) {
        const QImage from = screen();
        QElapsedTimer flown;
        flown.start();
        moving = screentest::waitForAbove(
            [&](const QImage &now) { return difference(from, now, centre, 60); }, clear, 60000);
        span = int(std::max<qint64>(flown.elapsed(), 800));
    }
    QVERIFY2(moving > clear, qPrintable(QString("%1 after %2 ms").arg(moving).arg(span)));
    click(d.topLeft() + pauseAt);
    // Tiles that still arrive may keep the view from standing quite still; the comparison
    // below allows for them.
    const QImage paused = waitForStill(square, std::max(15000, 3 * span), span);
    QTest::qWait(span);
    const double still = difference(paused, screen(), centre, 60);
    QVERIFY2(still < moving / 3,
        qPrintable(QString("%1 %2 over %3 ms").arg(still).arg(moving).arg(span)));
    click(d.topLeft() + pauseAt);
    // The resumed flight moves on: waited for, however slowly a busy machine draws it.
    const double enough = std::max(0.3, still * 3);
    const double again = screentest::waitForAbove(
        [&](const QImage &now) { return difference(paused, now, centre, 60); }, enough, 60000);
    QVERIFY2(again > enough, qPrintable(QString("%1 %2").arg(again).arg(still)));

    // "Flugliste" ends the flight: the full dialog is back.
    click(d.topLeft() + listAt);
    QTRY_COMPARE_WITH_TIMEOUT(windowRect(dialog).height(), 423, 10000);
    d = windowRect(dialog);

    // Saved as "Probe": the flypath file, then (after the server's answer) the list.
    click(d.topLeft() + nameAt);
    xdo({"key", "ctrl+a"});
    xdo({"type", "Probe"});
    click(d.topLeft() + saveAt);
    QTRY_COMPARE_WITH_TIMEOUT(count(0, "000002.xml"), 1, 10000);
    QTRY_COMPARE_WITH_TIMEOUT(count(0, "flypaths.txt"), 1, 10000);
    QCOMPARE(lastList(),
        QByteArray(
            "SCENE\t1\tRundflug Deutschland\t000001.xml\r\nSCENE\t2\tProbe\t000002.xml\r\n"));
    QByteArray saved;
    for (const GlobeFileRequest &f : fileRequests())
        if (f.mFile == "000002.xml")
            saved = f.mData;
    QVERIFY(saved.contains("<name>Probe</name>"));
    QCOMPARE(saved.count("<vert>"), 5);

    // The same name again: the overwrite question, accepted; the list names "Probe" once.
    click(d.topLeft() + saveAt);
    QVERIFY(acceptQuestion(window));
    QTRY_COMPARE_WITH_TIMEOUT(count(0, "flypaths.txt"), 2, 10000);
    QCOMPARE(lastList().count("\tProbe\t"), 1);

    // The wastebasket of the first row, accepted: deleted on the server, the list follows.
    waitForStill(d);
    click(d.topLeft() + rowAt(0, 1));
    QVERIFY(acceptQuestion(window));
    QTRY_COMPARE_WITH_TIMEOUT(count(3, "000001.xml"), 1, 10000);
    QTRY_COMPARE_WITH_TIMEOUT(count(0, "flypaths.txt"), 3, 10000);
    QVERIFY(!lastList().contains("Rundflug"));
    QVERIFY(lastList().contains("\tProbe\t"));

    // Closing the dialog drops the route, so reopened it has none: "Flug speichern" looks
    // disabled and saves nothing, rather than doing nothing without a word.
    auto saveLook = [&](const QRect &dialogRect) {
        return screen().copy(QRect(dialogRect.topLeft() + saveRect.topLeft(), saveRect.size()));
    };
    waitForStill(d);
    const QImage enabledLook = saveLook(d);
    click(d.topLeft() + closeAt);
    QTRY_VERIFY_WITH_TIMEOUT(!xdotest::findWindows("Dialog").contains(dialog), 10000);
    const QList<qulonglong> hidden = xdotest::findWindows("Dialog");
    click(QPoint(w.left() + 284 + 36, w.bottom() - 30));
    const qulonglong reopened = xdotest::waitForNewWindow("Dialog", hidden, 10000);
    QVERIFY(reopened);
    d = windowRect(reopened);
    waitForStill(d);
    const QImage emptyLook = saveLook(d);
    enabledLook.save(testtools::buildPath("tests/globe-flypath-save-enabled.png"));
    emptyLook.save(testtools::buildPath("tests/globe-flypath-save-empty.png"));
    const int greyed = screentest::changedPixels(enabledLook, emptyLook, enabledLook.rect());
    QVERIFY2(greyed > 20, qPrintable(QString::number(greyed)));
    click(d.topLeft() + nameAt);
    xdo({"key", "ctrl+a"});
    xdo({"type", "Leer"});
    click(d.topLeft() + saveAt);

    QVERIFY(xdotest::endProgram(globe, window));
    QCOMPARE(count(0, "flypaths.txt"), 3);
    QCOMPARE(errors->missingConnection(), QByteArray());
    // The saved lists leave at most a trace line, nothing on the program's output.
    const QByteArray output = globe.readAllStandardOutput();
    QVERIFY2(!output.contains("flight list saved"), output.right(2000).constData());
}

QTEST_MAIN(TestGlobeFlights)
#include "tst_globeflights.moc"
