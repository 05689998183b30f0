// The main widget built in this process, started from the program's folder against our stand-in
// server: the bottom bar's town search, the readouts beside the arrow buttons, the end question,
// the globe's top edge at 1920 x 1080, texts inside the dialogs' buttons, timed messages and the
// lower-left texts.
#include <GL/glew.h>

#include "../../ScreenTools.h"
#include "GlobeFrameFixture.h"
#include "GlobeRunTools.h"
#include "InProcessGlobe.h"

#include "../../TestFolders.h"
#include "app/CQGL_VeltmarZedore.h"
#include "dialogs/base/CQtAnmeldeDialogBase.h"
#include "dialogs/base/CQtLegendeDialog.h"
#include "dialogs/base/CQtNightControlDialog.h"
#include "dialogs/base/CQtProxyDialog.h"
#include "dialogs/base/CQtSucheingabeDialog.h"
#include "dialogs/base/CQtSuchergebnisDialog.h"
#include "dialogs/base/CQtVeltmarMapsControl.h"
#include "dialogs/base/QLineEditFocus.h"
#include "dialogs/flypath/CQtFlypathDialog.h"
#include "dialogs/mainmenu/CQtMaterialDialog.h"
#include "dialogs/mainmenu/CQtSymbolEigenschaftenDialog.h"
#include "dialogs/mainmenu/CQtTabDialog.h"
#include "dialogs/mainmenu/CQtWerkzeugeDialog.h"
#include "engine/CG3D_Engine.h"
#include "engine/COsmApi.h"
#include "glui/CG3DResourceList.h"
#include "glui/CG3DResourceString.h"
#include "glui/CQGL_TPX_Interface.h"
#include "glui/EG3Dcom.h"
#include "scenes/CGL_ToolDraw.h"
#include "server/CHttpRequester.h"
#include "server/OsmTiles.h"
#include "util/GlobalValues.h"
#include "util/GreatCircle.h"
#include "util/MessageBoxes.h"
#include "util/TextTable.h"

#include <QDir>
#include <QHeaderView>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTcpServer>
#include <QTextCodec>
#include <QtTest>

#include <cmath>
#include <map>

namespace {

// Types text as a keyboard does under X: each key event carries the character it types, the
// key code is the capital's (as for "ö" and "Ö" alike) and capitals come with Shift.
// QTest's own typing takes ASCII only.
void typeText(QWidget *widget, const QString &text)
{
    for (const QChar c : text) {
        const QChar upper = c.toUpper();
        const auto key = upper.unicode() < 0x80 || upper.unicode() > 0xff
            ? Qt::Key(QKeySequence(QString(upper))[0])
            : Qt::Key(upper.unicode());
        const Qt::KeyboardModifiers shift = c.isUpper() ? Qt::ShiftModifier : Qt::NoModifier;
        QTest::sendKeyEvent(QTest::Press, widget, key, QString(c), shift);
        QTest::sendKeyEvent(QTest::Release, widget, key, QString(c), shift);
    }
}

} // namespace

class TestGlobeFrameDialogs : public GlobeFrameFixture
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void bottomBarSearchFliesToTheTown();
    void searchFieldTakesKeysOfTheGermanKeyboard();
    void searchWithTheServerUnreachableSaysSo();
    void searchWhoseAnswerCannotBeReadSaysSo_data();
    void searchWhoseAnswerCannotBeReadSaysSo();
    void mapsOffTakesTheLegendAlong();
    void searchFieldKeepsALongTownName();
    void flyToEndsWithTheTileLayerReset();
    void readoutsFollowTheArrowButtons_data();
    void readoutsFollowTheArrowButtons();
    void clickOnTheGlobeGivesTheKeysBack();
    void firstCloseShowsTheEndQuestion();
    void globeTopEdgeIsRoundAt1920x1080();
    void dialogButtonTextsFit();
    void timedMessageIsReadable();
    void lowerLeftTextsLieApart_data();
    void lowerLeftTextsLieApart();

private:
    // The main menu opened on its maps tab, and a click on the table's second map; the menu's
    // tab bar, or null when the menu or its maps did not come up.
    QTabBar *openMenuOnSecondMap();
};

QTabBar *TestGlobeFrameDialogs::openMenuOnSecondMap()
{
    mZedore->SlotShowMainMenu();
    CQtTabDialog *menu = mZedore->MainMenu();
    if (!menu || !menu->isVisible())
        return nullptr;
    QTabBar *menuTabs = menu->findChild<QTabWidget *>("tab_1")->tabBar();
    QTest::mouseClick(menuTabs, Qt::LeftButton, {}, menuTabs->tabRect(3).center());
    auto *maps = menu->findChild<QTableWidget *>("VeltmarMapsTableWidgetA");
    if (!QTest::qWaitFor(
            [maps] { return maps->isVisible() && maps->rowCount() > 1 && maps->item(1, 1); },
            20000))
        return nullptr;
    QTest::mouseClick(
        maps->viewport(), Qt::LeftButton, {}, maps->visualItemRect(maps->item(1, 1)).center());
    return menuTabs;
}

void TestGlobeFrameDialogs::initTestCase()
{
    startGlobe();
}

void TestGlobeFrameDialogs::init()
{
    resetGlobe();
}

void TestGlobeFrameDialogs::cleanupTestCase()
{
    stopGlobe();
}

// Typed into the panel's search field (umlauts too), Return searches; the next search starts
// on an empty field; a click on a result flies there.
void TestGlobeFrameDialogs::bottomBarSearchFliesToTheTown()
{
    CG3D_Engine *engine = mZedore->Engine();
    CQtSuchergebnisDialog *results = mZedore->SearchResults();
    QVERIFY(results);
    auto *table = results->findChild<QTableWidget *>("SuchErgTableWidget");
    QVERIFY(table);
    SG3DcomParams field;
    field.mName = "SucheTextfield";
    // The field keeps its text in the system code page.
    QTextCodec *ansi = QTextCodec::codecForName("Windows-1252");
    QVERIFY(ansi);
    const QStringList towns {"Berlin", QStringLiteral("K\u00f6ln"), "Bremen"};
    for (const QString &town : towns) {
        clickElement("SucheTextfield");
        QCOMPARE(EG3Dcom(EG3DcomTextfieldActive, nullptr), 1);
        typeText(mZedore, town);
        EG3Dcom(EG3DcomGetNamedTextfield, &field);
        QCOMPARE(ansi->toUnicode(field.mText.c_str()), town);
        // Every character typed has a glyph in the field's font.
        const CG3DResourceTextfield *edited = EG3DcomResourceList()->EditedTextfield();
        QVERIFY(edited && edited->mFont);
        for (const char c : field.mText)
            QVERIFY2(edited->mFont->GetTextWidth(std::string(1, c).c_str()) > 0,
                qPrintable(ansi->toUnicode(&c, 1)));
        QTest::keyClick(mZedore, Qt::Key_Return);
        QCOMPARE(EG3Dcom(EG3DcomTextfieldActive, nullptr), 0);
        EG3Dcom(EG3DcomGetNamedTextfield, &field);
        QCOMPARE(QString::fromStdString(field.mText), QString());
        QTRY_VERIFY_WITH_TIMEOUT(
            table->rowCount() > 0 && table->item(0, 0) && table->item(0, 0)->text() == town, 15000);
    }
    // Two searches reached the stand-in, each with its own town only.
    QCOMPARE(globerun::requestTargets(mServer, "Bremen").size(), 1);
    QCOMPARE(globerun::requestTargets(mServer, "Berlin").size(), 1);
    QCOMPARE(globerun::requestTargets(mServer, "K%C3%B6ln").size(), 1);
    QVERIFY(globerun::requestTargets(mServer, "BerlinBremen").isEmpty());
    QVERIFY(results->isVisible());
    const double lon = engine->mFrontLong, lat = engine->mFrontLati;
    const QImage before = globerun::globeImage(mZedore);
    const QRect cell = table->visualItemRect(table->item(0, 0));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    // Bremen lies at 8.81 E, 53.08 N.
    QTRY_VERIFY_WITH_TIMEOUT(
        std::abs(engine->mFrontLong - 8.81) < 0.3 && std::abs(engine->mFrontLati - 53.08) < 0.3,
        10000);
    QVERIFY(std::abs(lon - 8.81) > 0.5 || std::abs(lat - 53.08) > 0.5);
    // The panel's read-outs tell the new place at once, without a drag.
    CQGL_TPX_Interface *panel = mZedore->Interface();
    QVERIFY2(
        QByteArray::fromStdString(panel->mLatiText).startsWith("53\xb0"), panel->mLatiText.c_str());
    QVERIFY2(
        QByteArray::fromStdString(panel->mLongText).startsWith("8\xb0"), panel->mLongText.c_str());
    QVERIFY2(panel->mHeightText == "40km", panel->mHeightText.c_str());
    // The screen shows the new place.
    const QImage after = globerun::globeImage(mZedore);
    QVERIFY(!before.isNull() && before.size() == after.size());
    QDir().mkpath(testtools::buildPath("tests"));
    after.save(testtools::buildPath("tests/globe-search-bremen.png"));
    int changed = 0;
    for (int y = 0; y < before.height(); y += 4)
        for (int x = 0; x < before.width(); x += 4)
            changed += before.pixel(x, y) != after.pixel(x, y) ? 1 : 0;
    QVERIFY2(changed > 1000, qPrintable(QString::number(changed)));
    // The jump's first frame, before the view settles, shows the ground, not a black screen
    // (the panels at the right and the texts at the bottom left aside).
    int dark = 0, counted = 0;
    for (int y = 0; y < after.height() - 150; y += 4)
        for (int x = 0; x < after.width() - 240; x += 4, ++counted)
            dark += qGray(after.pixel(x, y)) < 16 ? 1 : 0;
    QVERIFY2(dark < counted / 10, qPrintable(QString("%1 of %2 dark").arg(dark).arg(counted)));
    // A search that finds nothing says so.
    clickElement("SucheTextfield");
    QTest::keyClicks(mZedore, "xqzvw");
    QTest::keyClick(mZedore, Qt::Key_Return);
    QTRY_VERIFY_WITH_TIMEOUT(table->rowCount() == 1 && table->item(0, 0)
            && table->item(0, 0)->text() == QStringLiteral("Kein Ort gefunden"),
        15000);
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier,
        table->visualItemRect(table->item(0, 0)).center());
    QVERIFY(
        std::abs(engine->mFrontLong - 8.81) < 0.3 && std::abs(engine->mFrontLati - 53.08) < 0.3);
    results->hide();
    engine->SetHeightKm(12800);
}

// The keys of the German keyboard through the X server (as a user types them) reach the panel's
// search field with their umlauts, and the search finds the town.
void TestGlobeFrameDialogs::searchFieldTakesKeysOfTheGermanKeyboard()
{
    const QString display = qEnvironmentVariable("DISPLAY");
    auto keymap = [&display](const QString &layout) {
        return QProcess::execute("setxkbmap", {"-display", display, layout}) == 0;
    };
    QVERIFY2(keymap("de"), "setxkbmap failed");
    const auto usKeymap = qScopeGuard([&keymap] { keymap("us"); });
    CQtSuchergebnisDialog *results = mZedore->SearchResults();
    QVERIFY(results);
    auto *table = results->findChild<QTableWidget *>("SuchErgTableWidget");
    QVERIFY(table);
    table->setRowCount(0);
    clickElement("SucheTextfield");
    QCOMPARE(EG3Dcom(EG3DcomTextfieldActive, nullptr), 1);
    // Sent to the window itself: without a window manager no window has the keyboard focus.
    QProcess xdo;
    xdo.start("xdotool",
        {"key", "--window", QString::number(mZedore->window()->winId()), "k", "odiaeresis", "l",
            "n", "adiaeresis", "udiaeresis", "ssharp"});
    QVERIFY(xdo.waitForFinished(10000) && xdo.exitCode() == 0);
    auto fieldText = [] {
        SG3DcomParams field;
        field.mName = "SucheTextfield";
        EG3Dcom(EG3DcomGetNamedTextfield, &field);
        return QByteArray::fromStdString(field.mText);
    };
    QTRY_COMPARE_WITH_TIMEOUT(fieldText(), QByteArray("k\xf6ln\xe4\xfc\xdf"), 10000);
    for (int i = 0; i < 4; ++i)
        QTest::keyClick(mZedore, Qt::Key_Backspace);
    QTest::keyClick(mZedore, Qt::Key_Return);
    QTRY_VERIFY_WITH_TIMEOUT(table->rowCount() > 0 && table->item(0, 0)
            && table->item(0, 0)->text() == QStringLiteral("K\u00f6ln"),
        15000);
    results->hide();
}

// A town search while the data server does not answer (nothing listens on its port): the
// results are headed by their column names from the start and say that the server could not be
// reached, instead of an empty list headed by bare numbers.
void TestGlobeFrameDialogs::searchWithTheServerUnreachableSaysSo()
{
    QTcpServer closed;
    QVERIFY(closed.listen(QHostAddress::LocalHost));
    const QString port = QString::number(closed.serverPort());
    closed.close();
    CQtSuchergebnisDialog *results = mZedore->SearchResults();
    QVERIFY(results && results->mClient);
    // The town search goes to the data server through the results' own client.
    CHttpRequester *requester = results->mClient->mRequester.get();
    const QString host = requester->mHost, oldPort = requester->mPort;
    const bool noPort = requester->mNoPort;
    const auto back = qScopeGuard([&] {
        requester->mHost = host;
        requester->mPort = oldPort;
        requester->mNoPort = noPort;
        results->hide();
        mZedore->SlotChangeLanguage(ELANGUAGE_GERMAN);
    });
    requester->mHost = QStringLiteral("127.0.0.1");
    requester->mPort = port;
    requester->mNoPort = false;
    auto *table = results->findChild<QTableWidget *>("SuchErgTableWidget");
    QVERIFY(table);
    auto headers = [table] {
        QStringList texts;
        for (int c = 0; c < 3; ++c)
            texts << (table->horizontalHeaderItem(c) ? table->horizontalHeaderItem(c)->text()
                                                     : QString::number(c + 1));
        return texts;
    };
    const QStringList named {"Ort", QString::fromUtf8("Gr\u00f6\u00dfe"), "Land"};
    clickElement("SucheTextfield");
    QCOMPARE(EG3Dcom(EG3DcomTextfieldActive, nullptr), 1);
    QTest::keyClicks(mZedore, "bonn");
    clickElement("SucheOkButton");
    QVERIFY(results->isVisible());
    // Before any answer the list is headed by its columns' names.
    QCOMPARE(headers(), named);
    const QString unreachable = QString::fromUtf8(
        "Der Datenserver ist nicht erreichbar. Bitte versuchen Sie es sp\u00e4ter noch einmal.");
    QTRY_VERIFY2_WITH_TIMEOUT(
        table->rowCount() > 0 && table->item(0, 0) && table->item(0, 0)->text() == unreachable,
        qPrintable(QString("%1 rows, first: %2")
                       .arg(table->rowCount())
                       .arg(table->item(0, 0) ? table->item(0, 0)->text() : QString("none"))),
        15000);
    QCOMPARE(headers(), named);
    // The message is readable whole in the table as it opens: its cell, over the three columns
    // and inside the view, holds the text as the view wraps it; the tooltip has it too.
    auto readable = [table](const QString &text) {
        const QRect cell = table->visualRect(table->model()->index(0, 0));
        const int margin
            = table->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, table) + 1;
        // The grid takes the cell's last column and row of pixels.
        const QRect textRect = cell.adjusted(margin, 0, -margin - 1, -1);
        const QRect needed
            = QFontMetrics(table->font())
                  .boundingRect(QRect(0, 0, textRect.width(), 10000), Qt::TextWordWrap, text);
        const QString sizes = QString("needs %1 x %2 in %3 x %4, cell right %5 of %6")
                                  .arg(needed.width())
                                  .arg(needed.height())
                                  .arg(textRect.width())
                                  .arg(textRect.height())
                                  .arg(cell.right())
                                  .arg(table->viewport()->width());
        QVERIFY2(needed.width() <= textRect.width() && needed.height() <= textRect.height(),
            qPrintable(sizes));
        QVERIFY2(cell.left() >= 0 && cell.right() < table->viewport()->width(), qPrintable(sizes));
        QCOMPARE(table->item(0, 0)->toolTip(), text);
    };
    readable(unreachable);
    // The message leads nowhere: a click on it leaves the view.
    CG3D_Engine *engine = mZedore->Engine();
    const double lon = engine->mFrontLong, lat = engine->mFrontLati;
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier,
        table->visualItemRect(table->item(0, 0)).center());
    QCOMPARE(engine->mFrontLong, lon);
    QCOMPARE(engine->mFrontLati, lat);
    // The English sentence is longer.
    mZedore->SlotChangeLanguage(ELANGUAGE_ENGLISH);
    clickElement("SucheTextfield");
    QTest::keyClicks(mZedore, "ham");
    QTest::keyClick(mZedore, Qt::Key_Return);
    const QString english
        = QStringLiteral("The data server cannot be reached. Please try again later.");
    QTRY_VERIFY_WITH_TIMEOUT(
        table->rowCount() > 0 && table->item(0, 0) && table->item(0, 0)->text() == english, 15000);
    readable(english);
}

void TestGlobeFrameDialogs::searchWhoseAnswerCannotBeReadSaysSo_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<int>("told");
    QTest::newRow("halved") << "halve=/cgi-bin/segloader11tc" << 3062;
    QTest::newRow("page as picture") << "fakejpeg=/cgi-bin/segloader11tc" << 3062;
    QTest::newRow("cut") << "cut=/cgi-bin/segloader11tc" << 3062;
    QTest::newRow("500") << "status=500" << 3061;
}

// A search answer that comes spoiled, after a search that found a town: the list says why the
// search failed, not that nothing was found, and shows no town of the last search.
void TestGlobeFrameDialogs::searchWhoseAnswerCannotBeReadSaysSo()
{
    QFETCH(QString, fault);
    QFETCH(int, told);
    CQtSuchergebnisDialog *results = mZedore->SearchResults();
    QVERIFY(results);
    auto *table = results->findChild<QTableWidget *>("SuchErgTableWidget");
    QVERIFY(table);
    const auto sound = qScopeGuard([this, results] {
        mServer.Control("status=0&halve=0&cut=0&fakejpeg=0");
        results->hide();
    });
    auto search = [this](const char *text) {
        clickElement("SucheTextfield");
        QTest::keyClicks(mZedore, text);
        QTest::keyClick(mZedore, Qt::Key_Return);
    };
    auto firstRow = [table] {
        return table->rowCount() > 0 && table->item(0, 0) ? table->item(0, 0)->text() : QString();
    };
    search("bremen");
    QTRY_COMPARE_WITH_TIMEOUT(firstRow(), QStringLiteral("Bremen"), 15000);
    QVERIFY(mServer.Control(fault));
    search("hamburg");
    const QString failed = QString::fromUtf8(GetText(unsigned(told)));
    QVERIFY(!failed.startsWith("?"));
    QTRY_VERIFY2_WITH_TIMEOUT(firstRow() == failed, qPrintable(firstRow()), 15000);
    for (int row = 0; row < table->rowCount(); ++row)
        QVERIFY(!table->item(row, 0) || table->item(row, 0)->text() != QStringLiteral("Bremen"));
    // A sound answer is listed again.
    QVERIFY(mServer.Control("status=0&halve=0&cut=0&fakejpeg=0"));
    search("hamburg");
    QTRY_COMPARE_WITH_TIMEOUT(firstRow(), QStringLiteral("Hamburg"), 15000);
}

// A map from the main menu's maps table, its legend from the map control's legend button;
// "Karte aus" then takes the legend of that map along with the map and its control.
void TestGlobeFrameDialogs::mapsOffTakesTheLegendAlong()
{
    const auto closed = qScopeGuard([this] {
        mZedore->SlotKartenAus();
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w != mZedore)
                w->hide();
    });
    QVERIFY(openMenuOnSecondMap());
    CQtVeltmarMapsControl *control = mZedore->MapsControl();
    QVERIFY(control);
    QTRY_VERIFY_WITH_TIMEOUT(control->isVisible(), 20000);
    auto *legendButton = control->findChild<QPushButton *>("pushButtonLegende");
    auto *off = control->findChild<QPushButton *>("KarteAusschaltenButton");
    QVERIFY(legendButton && off);
    QTest::mouseClick(legendButton, Qt::LeftButton);
    CQtLegendeDialog *legend = mZedore->LegendeDialog();
    QVERIFY(legend);
    QTRY_VERIFY_WITH_TIMEOUT(legend->isVisible(), 10000);
    QTest::mouseClick(off, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!control->isVisible(), 10000);
    QVERIFY2(!legend->isVisible(), "the legend of the map switched off is still shown");
}

// The panel's search field takes the longest town of the stand-in's list whole: the field cuts
// a text that runs past its right edge, one character per frame.
void TestGlobeFrameDialogs::searchFieldKeepsALongTownName()
{
    SG3DcomParams field;
    field.mName = "SucheTextfield";
    // The later tests start on an empty field that takes no keys.
    const auto empty = qScopeGuard([&field] {
        field.mText.clear();
        EG3Dcom(EG3DcomSetNamedTextfield, &field);
        EG3Dcom(EG3DcomDeactivateTextfield, nullptr);
    });
    clickElement("SucheTextfield");
    QCOMPARE(EG3Dcom(EG3DcomTextfieldActive, nullptr), 1);
    const QString town = QStringLiteral("frankfurt am main");
    QTest::keyClicks(mZedore, town);
    const int frames = mZedore->mFrameTrace.mFrames;
    for (int i = 0; i < 60 && mZedore->mFrameTrace.mFrames < frames + 30; ++i)
        mZedore->updateGL();
    QVERIFY(mZedore->mFrameTrace.mFrames >= frames + 30);
    EG3Dcom(EG3DcomGetNamedTextfield, &field);
    QCOMPARE(QString::fromStdString(field.mText), town);
}

// The frame timer plays a fly-to; its last step resets the tile layer to the tile server's
// kind (the loads queued for the places flown over go). It flies to where the view stands.
void TestGlobeFrameDialogs::flyToEndsWithTheTileLayerReset()
{
    CG3D_Engine *engine = mZedore->Engine();
    COsmApi *tiles = engine->GetOsmApi();
    QVERIFY(tiles);
    const double lon = engine->mFrontLong, lat = engine->mFrontLati, km = engine->mHeightKm;
    const int server = engine->GetOsmServer();
    const int kept = tiles->mMode;
    // The later tests see the layer as it was.
    struct SRestore
    {
        COsmApi *tiles;
        int mode;
        ~SRestore() { tiles->mMode = mode; }
    } restore {tiles, kept};
    // The relief keys of an earlier test hold fly-tos back until a map or scene is chosen.
    engine->ClearEngineFlag(EG3D_FLAG_RELIEFCHANGED);
    engine->StartFly(lon, lat, km);
    QVERIFY(engine->mFlyTarget.mPending);
    // Marks the layer: only a reset sets the server's kind again.
    tiles->mMode = server == 1 ? 0 : 1;
    QTRY_VERIFY_WITH_TIMEOUT(!engine->mFlyTarget.mPending, 20000);
    QTRY_COMPARE_WITH_TIMEOUT(tiles->mMode, server, 2000);
    QVERIFY(std::abs(engine->mFrontLong - lon) < 1e-6 && std::abs(engine->mFrontLati - lat) < 1e-6);
}

void TestGlobeFrameDialogs::readoutsFollowTheArrowButtons_data()
{
    QTest::addColumn<QByteArray>("button");
    QTest::addColumn<bool>("east");
    QTest::addColumn<int>("language");
    QTest::newRow("right") << QByteArray("PfeilRechtsBt") << true << int(ELANGUAGE_GERMAN);
    QTest::newRow("up") << QByteArray("PfeilObenBt") << false << int(ELANGUAGE_GERMAN);
    QTest::newRow("right, English")
        << QByteArray("PfeilRechtsBt") << true << int(ELANGUAGE_ENGLISH);
}

// Held, an arrow button moves the view; the panel's read-outs tell where it stopped.
void TestGlobeFrameDialogs::readoutsFollowTheArrowButtons()
{
    QFETCH(QByteArray, button);
    QFETCH(bool, east);
    QFETCH(int, language);
    mZedore->SlotChangeLanguage(ELanguage(language));
    const auto back = qScopeGuard([this] { mZedore->SlotChangeLanguage(ELANGUAGE_GERMAN); });
    CG3D_Engine *engine = mZedore->Engine();
    CQGL_TPX_Interface *panel = mZedore->Interface();
    const QPoint p = elementCentre(button.constData());
    QVERIFY(p.x() >= 0);
    // The view centre as the read-outs give it: longitude east positive, latitude north.
    auto centre = [engine, east] { return east ? -(engine->mLonAngle + 90) : -engine->mLatAngle; };
    const double start = centre();
    moveTo(p);
    QTest::mousePress(mZedore, Qt::LeftButton, Qt::NoModifier, p);
    QTRY_VERIFY_WITH_TIMEOUT(std::abs(centre() - start) > 3, 10000);
    QTest::mouseRelease(mZedore, Qt::LeftButton, Qt::NoModifier, p);
    const double stop = centre();
    const int frames = mZedore->mFrameTrace.mFrames;
    QTRY_VERIFY(mZedore->mFrameTrace.mFrames > frames);
    QCOMPARE(centre(), stop);
    const std::string &text = east ? panel->mLongText : panel->mLatiText;
    const QByteArray degrees = QByteArray::number(int(std::abs(stop))) + '\xb0';
    QVERIFY2(QByteArray::fromStdString(text).startsWith(degrees),
        qPrintable(QString("%1 for %2").arg(QString::fromLatin1(text.c_str())).arg(stop)));
    const char eastLetter = language == ELANGUAGE_ENGLISH ? 'E' : 'O';
    QVERIFY2(
        text.back() == (stop >= 0 ? (east ? eastLetter : 'N') : (east ? 'W' : 'S')), text.c_str());
}

// While the search field takes the typing, V and E are letters; a click on the globe ends that
// and they are shortcuts again. F2 is a shortcut either way.
void TestGlobeFrameDialogs::clickOnTheGlobeGivesTheKeysBack()
{
    CG3D_Engine *engine = mZedore->Engine();
    SG3DcomParams field;
    field.mName = "SucheTextfield";
    clickElement("SucheTextfield");
    QCOMPARE(EG3Dcom(EG3DcomTextfieldActive, nullptr), 1);
    const int reference = engine->mRotationReference;
    const bool cross = engine->GetEngineFlag(EG3D_FLAG_CROSS);
    QTest::keyClick(mZedore, Qt::Key_V);
    QTest::keyClick(mZedore, Qt::Key_E);
    QTest::keyClick(mZedore, Qt::Key_F2);
    EG3Dcom(EG3DcomGetNamedTextfield, &field);
    QCOMPARE(QString::fromStdString(field.mText), QStringLiteral("ve"));
    QCOMPARE(engine->mRotationReference, reference);
    QCOMPARE(mZedore->Interface()->GetToolMode(), int(ETOOL_HAND));
    QCOMPARE(engine->GetEngineFlag(EG3D_FLAG_CROSS), !cross);

    const QPoint globe(mZedore->width() / 2, mZedore->height() / 2);
    moveTo(globe);
    QTest::mouseClick(mZedore, Qt::LeftButton, Qt::NoModifier, globe);
    QCOMPARE(EG3Dcom(EG3DcomTextfieldActive, nullptr), 0);
    QTest::keyClick(mZedore, Qt::Key_V);
    QCOMPARE(engine->mRotationReference, reference == 0 ? 1 : 0);
    QTest::keyClick(mZedore, Qt::Key_E);
    QCOMPARE(mZedore->Interface()->GetToolMode(), int(ETOOLMODE_ERASER));
    EG3Dcom(EG3DcomGetNamedTextfield, &field);
    QCOMPARE(QString::fromStdString(field.mText), QStringLiteral("ve"));
    QTest::keyClick(mZedore, Qt::Key_V);
    QTest::keyClick(mZedore, Qt::Key_F2);
    field.mText.clear();
    EG3Dcom(EG3DcomSetNamedTextfield, &field);
}

// The first close asks the end question with its two buttons over a black screen; "Nein"
// goes back to the globe.
void TestGlobeFrameDialogs::firstCloseShowsTheEndQuestion()
{
    QCOMPARE(mZedore->mAppMode, int(EAPPMODE_RUN));
    QVERIFY(!mZedore->close());
    QCOMPARE(mZedore->mAppMode, int(EAPPMODE_ENDDIALOG));
    QVERIFY(mZedore->isVisible());
    // The question's light panel in the middle, the two buttons on it.
    const QPoint yes = elementCentre("JaButton"), no = elementCentre("NeinButton");
    QVERIFY(mZedore->rect().contains(yes) && mZedore->rect().contains(no));
    auto light = [](QRgb c) { return qRed(c) > 230 && qGreen(c) > 230 && qBlue(c) > 230; };
    // Left of the buttons, below the question: the panel's own colour.
    const QPoint middle(mZedore->width() / 2 - 130, mZedore->height() / 2);
    QImage picture;
    QTRY_VERIFY_WITH_TIMEOUT(light((picture = shot()).pixel(middle)), 10000);
    QVERIFY(!light(picture.pixel(20, 20)));
    QVERIFY(qGray(picture.pixel(20, 20)) < 10); // around it the screen is black
    for (const QPoint &button : {yes, no})
        QVERIFY2(!light(picture.pixel(button)) && qGray(picture.pixel(button)) > 10,
            qPrintable(QString("%1 %2").arg(button.x()).arg(button.y())));
    QVERIFY(picture.save(testtools::buildPath("tests/globe-end-question.png")));

    clickElement("NeinButton");
    QCOMPARE(mZedore->mAppMode, int(EAPPMODE_RUN));
    QTRY_VERIFY_WITH_TIMEOUT(!light(shot().pixel(middle)), 10000);
}

namespace {

// Length of the lit run through column x of row y.
int chordAt(const QImage &image, int x, int y)
{
    if (!lit(image.pixel(x, y)))
        return 0;
    int left = x, right = x;
    while (left > 0 && lit(image.pixel(left - 1, y)))
        --left;
    while (right < image.width() - 1 && lit(image.pixel(right + 1, y)))
        ++right;
    return right - left + 1;
}

} // namespace

// At 1920 x 1080 the globe's disc, where it almost fills the window, reaches up into the rows
// a top strip would keep free, and it is round there: a short chord a few rows below its top
// and a long one further down, not a flat cut. Checked on the window's frame and on the saved
// screenshot (written to a PNG file and read back).
void TestGlobeFrameDialogs::globeTopEdgeIsRoundAt1920x1080()
{
    CG3D_Engine *engine = mZedore->Engine();
    const QSize before = mZedore->size();
    mZedore->resize(1920, 1080);
    QTRY_COMPARE(int(GlobalWindowHeight()), int(1080 * GlobalDevicePixelRatio()));
    QDir().mkpath(testtools::buildPath("tests"));
    const int strip = int(62 * GlobalDevicePixelRatio());
    bool intoStrip = false;
    for (const double height : {12800.0, 11500.0, 11000.0, 10500.0, 10000.0}) {
        engine->GotoView(10, 0, height, 0, 0);
        const QString saved
            = testtools::buildPath(QStringLiteral("tests/globe-top-%1km.png").arg(int(height)));
        QVERIFY(mZedore->SaveGlobePicture(saved));
        mZedore->makeCurrent();
        const QImage frame = mZedore->grabFrameBuffer();
        const QImage file(saved);
        QVERIFY(!file.isNull() && !frame.isNull());
        QCOMPARE(file.height(), int(GlobalWindowHeight()) / 16 * 16);
        const QImage images[2] = {frame, file.convertToFormat(QImage::Format_RGB32)};
        for (int i = 0; i < 2; ++i) {
            const QImage &image = images[i];
            const char *which = i == 0 ? "frame" : "saved picture";
            // The saved picture leaves out (height mod 16) rows at the top.
            const int skipped = i == 0 ? 0 : frame.height() % 16;
            const int x = image.width() / 2;
            int top = -1;
            for (int y = 0; y + 5 < image.height() / 2 && top < 0; ++y) {
                bool run = true;
                for (int k = 0; k < 5; ++k)
                    run = run && lit(image.pixel(x, y + k));
                if (run)
                    top = y;
            }
            QVERIFY2(top >= 0, qPrintable(QString("%1: no globe at %2 km").arg(which).arg(height)));
            if (top == 0)
                continue; // larger than the picture: its edge is the picture's
            intoStrip = intoStrip || top + skipped < strip;
            const int small = chordAt(image, x, top + 3), large = chordAt(image, x, top + 150);
            QVERIFY2(small * 3 < large,
                qPrintable(QString("%1, %2 km: top row %3, chords %4 and %5")
                               .arg(which)
                               .arg(height)
                               .arg(top)
                               .arg(small)
                               .arg(large)));
        }
    }
    mZedore->resize(before);
    QVERIFY2(intoStrip, "the globe never reached the top rows of the window");
}

namespace {

// The part of the widget that its window shows, in the widget's coordinates: its rectangle cut
// by the rectangle of each ancestor up to the window.
QRect shownPart(const QWidget *w)
{
    QRect r = w->rect();
    QPoint offset;
    for (const QWidget *p = w; !p->isWindow() && p->parentWidget(); p = p->parentWidget()) {
        offset += p->pos();
        r &= p->parentWidget()->rect().translated(-offset);
    }
    return r;
}

QString placeOf(const QString &name, const QString &text, const QRect &need, const QRect &room)
{
    return QStringLiteral("%1 \"%2\": text at %3,%4 %5 x %6, shown %7,%8 %9 x %10")
        .arg(name, text)
        .arg(need.x())
        .arg(need.y())
        .arg(need.width())
        .arg(need.height())
        .arg(room.x())
        .arg(room.y())
        .arg(room.width())
        .arg(room.height());
}

// The visible push buttons of a window whose text does not fit the contents rectangle that
// the style (with the program's style sheet) leaves inside the button's frame and padding,
// the visible plain-text labels whose text does not fit theirs, and buttons and label texts
// that an ancestor cuts (a page or window too small for them).
QStringList clippedButtons(QWidget *window)
{
    QStringList clipped;
    const QString name = window->metaObject()->className();
    for (QPushButton *b : window->findChildren<QPushButton *>()) {
        const QString text = QString(b->text()).remove('&').trimmed();
        if (!b->isVisibleTo(window) || text.isEmpty())
            continue;
        const QString cut = screentest::clippedButtonText(b, text, name);
        if (!cut.isEmpty())
            clipped << cut;
        // A control wholly out of view is kept there on purpose (the federal-state button
        // outside the primary school); one partly in view is cut.
        else if (!shownPart(b).isEmpty() && shownPart(b) != b->rect())
            clipped << placeOf(name + "::" + b->objectName(), text, b->rect(), shownPart(b));
    }
    for (QLabel *l : window->findChildren<QLabel *>()) {
        if (!l->isVisibleTo(window) || l->text().trimmed().isEmpty()
            || Qt::mightBeRichText(l->text()))
            continue;
        const QString where = name + "::" + l->objectName();
        const QString cut = screentest::clippedLabelText(l, where);
        if (!cut.isEmpty()) {
            clipped << cut;
            continue;
        }
        const QRect room
            = l->contentsRect().adjusted(l->margin(), l->margin(), -l->margin(), -l->margin());
        const int flags = int(l->alignment()) | (l->wordWrap() ? Qt::TextWordWrap : 0);
        const QRect text = QFontMetrics(l->font()).boundingRect(room, flags, l->text().trimmed());
        if (!shownPart(l).isEmpty() && !shownPart(l).contains(text))
            clipped << placeOf(where, l->text().trimmed(), text, shownPart(l));
    }
    return clipped;
}

// The header texts of the window's visible tables that their sections cut, or that lie
// partly outside the header's view (a table scrolled sideways), and the cells whose text is
// wider than their column. Columns of width 0 are hidden on purpose.
QStringList clippedTableTexts(QWidget *window)
{
    QStringList clipped;
    const QString name = window->metaObject()->className();
    for (QTableView *t : window->findChildren<QTableView *>()) {
        if (!t->isVisibleTo(window) || !t->model())
            continue;
        const QString table = name + "::" + t->objectName();
        QHeaderView *h = t->horizontalHeader();
        const int room = h->viewport()->width();
        for (int i = 0; i < h->count(); ++i) {
            const QString text = t->model()->headerData(i, Qt::Horizontal).toString().trimmed();
            if (h->isSectionHidden(i) || h->sectionSize(i) == 0)
                continue;
            const int left = h->sectionViewportPosition(i), size = h->sectionSize(i);
            if (h->isVisibleTo(window) && !text.isEmpty()
                && (left < 0 || left + size > room || h->sectionSizeHint(i) > size))
                clipped << QStringLiteral("%1 header \"%2\": needs %3, section at %4 of %5 in %6")
                               .arg(table, text)
                               .arg(h->sectionSizeHint(i))
                               .arg(left)
                               .arg(size)
                               .arg(room);
            // As the item delegate lays a cell out: the text between margins of the focus
            // frame's width and one pixel.
            const int margin
                = t->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, t) + 1;
            for (int row = 0; row < t->model()->rowCount(); ++row) {
                const QModelIndex cell = t->model()->index(row, i);
                const QString text = cell.data().toString();
                const QFont font = cell.data(Qt::FontRole).isValid()
                    ? cell.data(Qt::FontRole).value<QFont>()
                    : t->font();
                const int need = QFontMetrics(font).horizontalAdvance(text) + 2 * margin;
                if (!t->isRowHidden(row) && !text.isEmpty() && need > size)
                    clipped << QStringLiteral("%1 column %2 \"%3\": needs %4 in %5")
                                   .arg(table)
                                   .arg(i)
                                   .arg(text)
                                   .arg(need)
                                   .arg(size);
            }
        }
    }
    return clipped;
}

} // namespace

// With the program's style sheet every visible button and label of the dialogs shows its
// whole text, and every table its header texts and cells: main menu (every page, the maps
// table after a click on a map, the publisher's scenes), map control, search results (with
// the towns of a search typed into the search line), tools (every page), symbols, material,
// flypath, the night control and the login's network settings. Measured from the widgets'
// geometry, style and font.
void TestGlobeFrameDialogs::dialogButtonTextsFit()
{
    QFile sheet(kProgramDir + "/daten/Stylesheets/main.qss");
    QVERIFY(sheet.open(QIODevice::ReadOnly));
    qApp->setStyleSheet(QString::fromLatin1(sheet.readAll()));
    const auto plain = qScopeGuard([this] {
        qApp->setStyleSheet(QString());
        mZedore->SlotKartenAus();
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w != mZedore)
                w->hide();
    });
    // The night control exists from the night view's first use on.
    mZedore->SlotActivateNightGlobe();
    const auto day = qScopeGuard([this] { mZedore->SlotDeactivateNightGlobe(); });
    QVERIFY(mZedore->NightDialog());
    const auto *quit = mZedore->NightDialog()->findChild<QPushButton *>("pushButtonBeenden");
    QVERIFY(quit && quit->isVisible());
    QCOMPARE(quit->text(), QStringLiteral("Beenden"));
    // The login's network settings, as its button opens them.
    CQtAnmeldeDialogBase *login = mZedore->LoginDialog();
    QVERIFY(login);
    QVERIFY(QMetaObject::invokeMethod(login, "SlotProxySettings"));
    QVERIFY(login->mProxyDialog);
    // Towns typed into the search line.
    CQtSucheingabeDialog *searchLine = mZedore->SearchInput();
    QVERIFY(searchLine);
    searchLine->show();
    QTest::mouseClick(searchLine->lineEditSuche, Qt::LeftButton);
    QTest::keyClicks(searchLine->lineEditSuche, "Berlin");
    QTest::keyClick(searchLine->lineEditSuche, Qt::Key_Return);
    auto *towns = mZedore->SearchResults()->findChild<QTableWidget *>("SuchErgTableWidget");
    QVERIFY(towns);
    QTRY_VERIFY_WITH_TIMEOUT(towns->rowCount() > 0 && towns->item(0, 2)
            && towns->item(0, 2)->text() == QStringLiteral("Deutschland"),
        15000);
    // The main menu: a map clicked in the maps table, then the publisher's scenes.
    QTabBar *menuTabs = openMenuOnSecondMap();
    QVERIFY(menuTabs);
    CQtTabDialog *menu = mZedore->MainMenu();
    QTest::mouseClick(menuTabs, Qt::LeftButton, {}, menuTabs->tabRect(2).center());
    auto *scenes = menu->findChild<QTableWidget *>("sceneTable");
    QTRY_VERIFY_WITH_TIMEOUT(scenes->rowCount() > 0, 20000);

    const QList<QWidget *> windows = {menu, mZedore->MapsControl(), mZedore->SearchResults(),
        mZedore->WerkzeugDialog(), mZedore->CreateSymbolDialog(), mZedore->MaterialDialog(),
        mZedore->FlypathDialog(), mZedore->NightDialog(), login->mProxyDialog};
    QStringList clipped;
    int checked = 0;
    auto check = [&clipped](QWidget *window) {
        // The pages lay themselves out when their posted layout requests run.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        clipped << clippedButtons(window) << clippedTableTexts(window);
    };
    for (QWidget *window : windows) {
        if (!window)
            continue;
        const bool shown = window->isVisible();
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        check(window);
        for (QTabWidget *tabs : window->findChildren<QTabWidget *>()) {
            const int current = tabs->currentIndex();
            for (int i = 0; i < tabs->count(); ++i) {
                tabs->setCurrentIndex(i);
                check(window);
            }
            tabs->setCurrentIndex(current);
        }
        for (QStackedWidget *pages : window->findChildren<QStackedWidget *>()) {
            // A tab widget's own pages change with its tabs, above.
            if (qobject_cast<QTabWidget *>(pages->parentWidget()))
                continue;
            const int current = pages->currentIndex();
            for (int i = 0; i < pages->count(); ++i) {
                pages->setCurrentIndex(i);
                check(window);
            }
            pages->setCurrentIndex(current);
        }
        checked += window->findChildren<QPushButton *>().size();
        window->setVisible(shown);
    }
    QVERIFY(checked > 20);
    clipped.removeDuplicates();
    QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join("\n")));
}

// The timed message (the server line of the start, "Rotation: ...") is drawn once, at its
// place in the lower left, and readable: its white pixels are those of the same text drawn by
// Qt's painter, even when a texture upload has left a byte alignment behind.
void TestGlobeFrameDialogs::timedMessageIsReadable()
{
    const QString text = QStringLiteral("Server:127.0.0.1:8089 Tiles:127.0.0.1:8089");
    mZedore->ShowTimedMessage(text.toLatin1().constData(), 1000);
    mZedore->makeCurrent();
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const QImage image = globerun::globeImage(mZedore);
    mZedore->ShowTimedMessage("", 0);
    QVERIFY(!image.isNull());
    QDir().mkpath(testtools::buildPath("tests"));
    image.save(testtools::buildPath("tests/globe-message.png"));
    // The reference: the same font, a black shadow one pixel down and right, white on top.
    QFont font;
    font.setPixelSize(14);
    font.setWeight(75);
    const QFontMetrics metrics(font);
    const int baseline = 24;
    const QSize size(8 + metrics.horizontalAdvance(text) + 12, baseline + 10);
    QImage reference(size, QImage::Format_RGB32);
    reference.fill(Qt::black);
    {
        QPainter painter(&reference);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(9, baseline + 1, text);
        painter.setPen(Qt::white);
        painter.drawText(8, baseline, text);
    }
    // The message's baseline lies 132 pixels above the window's bottom, which the picture
    // keeps.
    const QRect place(0, image.height() - 132 - baseline, size.width(), size.height());
    auto white = [](QRgb c) { return qGray(c) > 140; };
    int referenceWhite = 0;
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            referenceWhite += white(reference.pixel(x, y));
    QVERIFY(referenceWhite > 200);
    // Best overlap (shared over joint white pixels) within a few pixels of the place.
    double best = 0;
    for (int dy = -3; dy <= 3; ++dy)
        for (int dx = -3; dx <= 3; ++dx) {
            int both = 0, either = 0;
            for (int y = 0; y < size.height(); ++y)
                for (int x = 0; x < size.width(); ++x) {
                    const int ix = place.x() + x + dx, iy = place.y() + y + dy;
                    const bool drawn = ix >= 0 && iy >= 0 && ix < image.width()
                        && iy < image.height() && white(image.pixel(ix, iy));
                    const bool wanted = white(reference.pixel(x, y));
                    both += drawn && wanted;
                    either += drawn || wanted;
                }
            best = std::max(best, either ? double(both) / either : 0.0);
        }
    QVERIFY2(best > 0.7, qPrintable(QString("overlap with the painted text %1").arg(best)));
}

// All lower-left texts on at once (the aerial picture's attribution, the diagnostic line of
// the debug key, a timed message): each is drawn once, inside the window, and no two texts of
// the frame overlap; in the desktop look the attribution stays above the panel.
void TestGlobeFrameDialogs::lowerLeftTextsLieApart_data()
{
    QTest::addColumn<int>("whiteboard");
    QTest::newRow("desktop") << 0;
    QTest::newRow("whiteboard") << 1;
}

void TestGlobeFrameDialogs::lowerLeftTextsLieApart()
{
    QFETCH(int, whiteboard);
    CG3D_Engine *engine = mZedore->Engine();
    const ELandscape landscape = ELandscape(engine->mLandscape);
    const std::string message = "Server:127.0.0.1:8089 Tiles:127.0.0.1:8089";
    mZedore->SlotSwitchZedoreTexture(ELANDSCAPE_SATELLITE);
    mZedore->mWhiteboardMode = whiteboard;
    mZedore->mDiagnosticLine = true;
    mZedore->ShowTimedMessage(message.c_str(), 1000);
    const auto restore = qScopeGuard([&] {
        mZedore->mDiagnosticLine = false;
        mZedore->ShowTimedMessage("", 0);
        mZedore->SlotSwitchZedoreTexture(landscape);
    });
    QVERIFY(!globerun::globeImage(mZedore).isNull());
    const auto places = mZedore->mFrameTrace.mTextPlaces;
    int attributions = 0, diagnostics = 0, messages = 0, heights = 0;
    QRect attribution;
    for (const auto &place : places) {
        const QString text = QString::fromStdString(place.first);
        heights += text.startsWith(QString::fromUtf8("H\u00f6he:")) ? 1 : 0;
        if (text.startsWith("(c) 1987")) {
            ++attributions;
            attribution = place.second;
        }
        diagnostics += text.contains(" L=") && text.contains(" OSM=") ? 1 : 0;
        messages += place.first == message ? 1 : 0;
        QVERIFY2(mZedore->rect().contains(place.second), qPrintable(text));
    }
    QCOMPARE(attributions, 1);
    QCOMPARE(diagnostics, 1);
    QCOMPARE(messages, 1);
    // The whiteboard look's height read-out, its label read from the text table as it is.
    QCOMPARE(heights, whiteboard);
    if (!whiteboard)
        QVERIFY2(attribution.bottom() < mZedore->height() - 62,
            qPrintable(QString::number(attribution.bottom())));
    for (size_t i = 0; i < places.size(); ++i)
        for (size_t j = i + 1; j < places.size(); ++j) {
            const QRect &a = places[i].second, &b = places[j].second;
            QVERIFY2(!a.intersects(b),
                qPrintable(QString("\"%1\" (%2,%3 %4x%5) and \"%6\" (%7,%8 %9x%10)")
                               .arg(QString::fromStdString(places[i].first))
                               .arg(a.x())
                               .arg(a.y())
                               .arg(a.width())
                               .arg(a.height())
                               .arg(QString::fromStdString(places[j].first))
                               .arg(b.x())
                               .arg(b.y())
                               .arg(b.width())
                               .arg(b.height())));
        }
}

QTEST_MAIN(TestGlobeFrameDialogs)
#include "tst_globeframedialogs.moc"
