// The main menu of the globe built in this process, in the 1280 x 800 window, driven by clicks:
// the publisher's scene list while the stand-in server is stopped and after it is back, a scene
// saved while the server is away or refuses it, a scene opened or deleted while it is away, the
// publisher list chosen right after a save, and every control of every tab lying inside the window,
// in German and in English.
#include "../server/GlobeServerProcess.h"
#include "GlobeRunTools.h"
#include "InProcessGlobe.h"

#include "../../TestFolders.h"
#include "app/CQGL_VeltmarZedore.h"
#include "dialogs/mainmenu/CQtTabDialog.h"
#include "engine/CG3D_Engine.h"
#include "glui/CG3DResourceList.h"
#include "glui/EG3Dcom.h"
#include "server/CQGL_TPX_Network.h"
#include "util/GlobalValues.h"
#include "util/TextTable.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFontMetrics>
#include <QHeaderView>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>

namespace {

const QString kProgramDir = testtools::buildPath("Sphaerix");

QString rectText(const QRect &r)
{
    return QString("(%1,%2 %3x%4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// Collects the texts of the message boxes shown while it lives; afterwards boxes are answered
// unseen again.
struct BoxCatcher
{
    BoxCatcher()
    {
        SetMessageBoxHandler([this](const SMessageBoxRequest &r) {
            texts << r.mText;
            return 0;
        });
    }
    ~BoxCatcher()
    {
        SetMessageBoxHandler([](const SMessageBoxRequest &) { return 0; });
    }
    QStringList texts;
};

// The first column of every row of the scene table, "none" for an empty cell.
QStringList tableRows(const QTableWidget *table)
{
    QStringList out;
    for (int r = 0; r < table->rowCount(); ++r)
        out << (table->item(r, 0) ? table->item(r, 0)->text() : QString("none"));
    return out;
}

} // namespace

Q_DECLARE_METATYPE(std::string)
Q_DECLARE_METATYPE(ESzeneType)

class TestGlobeMenu : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    // First: the scenes tab must not have been visited before.
    void sceneListSaysWhenTheServerIsAway();
    void sceneTheServerDidNotTakeIsReported_data();
    void sceneTheServerDidNotTakeIsReported();
    void sceneClickWhileTheServerIsAwayIsReported_data();
    void sceneClickWhileTheServerIsAwayIsReported();
    void publisherListChosenAfterASaveStays();
    void sceneListCutShortKeepsTheListInHand();
    void everyMenuEntryLiesInTheWindow_data();
    void everyMenuEntryLiesInTheWindow();
    void panelSearchFieldStaysInSightOfTheMenu();

private:
    // Opens the menu with the globe's menu button.
    CQtTabDialog *openMenu();
    void closeMenu(CQtTabDialog *menu);
    void clickTab(CQtTabDialog *menu, int index);
    // The window's rectangle on the screen.
    QRect windowArea() const;

    QTemporaryDir mHome;
    GlobeServerProcess mServer;
    CQGL_VeltmarZedore *mZedore = nullptr;
};

void TestGlobeMenu::initTestCase()
{
    const QString error = globerun::startGlobeAlone(mServer, mHome.path(), kProgramDir, &mZedore);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QCOMPARE(mZedore->size(), QSize(1280, 800));
    qRegisterMetaType<std::string>("std::string");
    qRegisterMetaType<ESzeneType>("ESzeneType");
}

void TestGlobeMenu::cleanupTestCase()
{
    if (mZedore)
        mZedore->hide();
    delete mZedore;
    mZedore = nullptr;
}

QRect TestGlobeMenu::windowArea() const
{
    return QRect(mZedore->mapToGlobal(QPoint(0, 0)), mZedore->size());
}

CQtTabDialog *TestGlobeMenu::openMenu()
{
    return globerun::openMenu(mZedore);
}

void TestGlobeMenu::closeMenu(CQtTabDialog *menu)
{
    QVERIFY(globerun::closeMenu(menu));
}

void TestGlobeMenu::clickTab(CQtTabDialog *menu, int index)
{
    auto *tabs = menu->findChild<QTabWidget *>("tab_1");
    QTabBar *bar = tabs->tabBar();
    // The bar scrolls when its tabs are wider than the menu: brought into view by its arrows.
    for (int i = 0; i < 10 && !bar->rect().contains(bar->tabRect(index)); ++i) {
        const bool right = bar->tabRect(index).left() > 0;
        const QList<QAbstractButton *> arrows = bar->findChildren<QAbstractButton *>();
        QVERIFY(arrows.size() == 2);
        QAbstractButton *arrow = arrows.at(0)->pos().x() < arrows.at(1)->pos().x()
            ? arrows.at(right ? 1 : 0)
            : arrows.at(right ? 0 : 1);
        QTest::mouseClick(arrow, Qt::LeftButton);
    }
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(index).center());
    QTRY_COMPARE(tabs->currentIndex(), index);
}

void TestGlobeMenu::sceneListSaysWhenTheServerIsAway()
{
    const int port = mServer.Port();
    mServer.Stop();
    bool restarted = false;
    const auto restart = qScopeGuard([&] {
        if (!restarted)
            mServer.Start({"--port", QString::number(port)});
    });

    CQtTabDialog *menu = openMenu();
    QVERIFY(menu);
    auto *table = menu->findChild<QTableWidget *>("sceneTable");
    QVERIFY(table);
    clickTab(menu, EMENUTAB_SCENES);
    const QString unreachable = QString::fromUtf8(
        "Der Datenserver ist nicht erreichbar. Bitte versuchen Sie es sp\u00e4ter noch einmal.");
    // A request for the publisher's list still on its way.
    auto listAsked = [this] {
        const auto &requests = mZedore->Network()->mFileRequests;
        return std::any_of(requests.begin(), requests.end(),
            [](const SNetRequest &r) { return r.mDataType == ENETDATA_SZENELIST_VELTMAR; });
    };
    auto firstRow
        = [table] { return table->item(0, 0) ? table->item(0, 0)->text() : QString("none"); };
    QTRY_VERIFY2_WITH_TIMEOUT(table->rowCount() == 1 && firstRow() == unreachable,
        qPrintable(QString("%1 rows, first: %2").arg(table->rowCount()).arg(firstRow())), 15000);
    QCOMPARE(table->item(0, 0)->toolTip(), unreachable);
    // The message reads whole: its cell, inside the view, holds the text as the view wraps it.
    const QRect cell = table->visualRect(table->model()->index(0, 0));
    const int margin
        = table->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, table) + 1;
    const QRect text = cell.adjusted(margin, 0, -margin - 1, -1);
    const QRect needed
        = QFontMetrics(table->font())
              .boundingRect(QRect(0, 0, text.width(), 10000), Qt::TextWordWrap, unreachable);
    QVERIFY2(needed.width() <= text.width() && needed.height() <= text.height()
            && table->viewport()->rect().contains(cell),
        qPrintable(QString("needs %1 x %2 in %3, view %4")
                       .arg(needed.width())
                       .arg(needed.height())
                       .arg(rectText(text), rectText(table->viewport()->rect()))));
    // A click on the message activates nothing.
    QSignalSpy activated(menu, &CQtTabDialog::SignalSzeneAktivieren);
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    QCOMPARE(activated.count(), 0);

    // Another tab and back while the server is still away: asked again, and the message again
    // once that request has failed.
    QSignalSpy asked(menu, &CQtTabDialog::SignalVeltmarSzenen);
    clickTab(menu, EMENUTAB_GLOBES);
    clickTab(menu, EMENUTAB_SCENES);
    QCOMPARE(asked.count(), 1);
    QTRY_VERIFY_WITH_TIMEOUT(!listAsked(), 15000);
    QVERIFY(firstRow() == unreachable && table->rowCount() == 1);

    // The server back: opening the menu again on the list brings the scenes.
    restarted = true;
    QVERIFY2(mServer.Start({"--port", QString::number(port)}), qPrintable(mServer.Error()));
    // Start returns at once with the port known from the first start: the server's own answer
    // tells that it listens.
    QTRY_VERIFY_WITH_TIMEOUT(!mServer.State().isEmpty(), 30000);
    closeMenu(menu);
    QCOMPARE(openMenu(), menu);
    QTRY_VERIFY2_WITH_TIMEOUT(table->rowCount() > 1 && firstRow() == "Deutschland",
        qPrintable(QString("%1 rows, first: %2; asked: %3")
                       .arg(table->rowCount())
                       .arg(firstRow(), mServer.Targets().filter("scenes").join(", "))),
        15000);
    QCOMPARE(table->rowHeight(0), table->verticalHeader()->defaultSectionSize());
    QCOMPARE(table->columnSpan(0, 0), 1);
    closeMenu(menu);
}

void TestGlobeMenu::sceneTheServerDidNotTakeIsReported_data()
{
    QTest::addColumn<QString>("failure");
    QTest::addColumn<QString>("scene");
    // The sentence told; the table's first row after it, empty for the own list.
    QTest::addColumn<QString>("told");
    QTest::addColumn<QString>("listRow");
    const QString unreachable = QString::fromUtf8(GetText(3004));
    const QString serverError = QString::fromUtf8(GetText(3061));
    auto notSaved = [](const char *scene, unsigned cause) {
        return QString::fromUtf8(GetText(3063)).arg(scene) + ' '
            + QString::fromUtf8(GetText(cause));
    };
    QTest::newRow("server stopped") << "stop"
                                    << "Ausflug 04" << unreachable << unreachable;
    QTest::newRow("server error") << "status=500"
                                  << "Ausflug 05" << notSaved("Ausflug 05", 3061) << serverError;
    QTest::newRow("post refused") << "refusesave=1"
                                  << "Ausflug 06" << notSaved("Ausflug 06", 3064) << QString();
    // The list that follows is as empty: no list is shown for it.
    QTest::newRow("empty reply") << "empty=1"
                                 << "Ausflug 08" << notSaved("Ausflug 08", 3062) << QString();
}

// Saving with an online account posts the scene. When the server cannot be reached or refuses
// the post, the teacher is told so, the name stays in its field and the own list is asked for
// again (the radios show it); a second click once the server is back stores the scene.
void TestGlobeMenu::sceneTheServerDidNotTakeIsReported()
{
    QFETCH(QString, failure);
    QFETCH(QString, scene);
    QFETCH(QString, told);
    QFETCH(QString, listRow);
    QVERIFY(!told.startsWith("?") && !told.contains(" ?"));
    // The server of an earlier test or row may still be starting again.
    QTRY_VERIFY_WITH_TIMEOUT(!mServer.State().isEmpty(), 30000);
    BoxCatcher caught;
    const QStringList &boxes = caught.texts;
    CQtTabDialog *menu = openMenu();
    QVERIFY(menu);
    clickTab(menu, EMENUTAB_SCENES);
    auto *name = menu->findChild<QLineEdit *>("sceneNameEdit");
    auto *save = menu->findChild<QPushButton *>("szeneSpeichernButton");
    auto *table = menu->findChild<QTableWidget *>("sceneTable");
    QVERIFY(name && save && table);
    auto firstRow
        = [table] { return table->item(0, 0) ? table->item(0, 0)->text() : QString("none"); };
    // The publisher's list is shown before the save.
    QTest::mouseClick(menu->findChild<QRadioButton *>("veltmarSzenenButton"), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(firstRow(), QString("Deutschland"), 15000);

    const int port = mServer.Port();
    bool restored = false;
    auto restore = [&] {
        restored = true;
        return failure == "stop" ? mServer.Start({"--port", QString::number(port)})
                                 : mServer.Control("status=0&refusesave=0&empty=0");
    };
    const auto back = qScopeGuard([&] {
        if (!restored)
            restore();
    });
    if (failure == "stop")
        mServer.Stop();
    else
        QVERIFY(mServer.Control(failure));

    name->clear();
    QTest::keyClicks(name, scene);
    QTest::mouseClick(save, Qt::LeftButton);
    QTRY_VERIFY2_WITH_TIMEOUT(
        boxes.contains(told), qPrintable("boxes: " + boxes.join(" | ")), 15000);
    QCOMPARE(name->text(), scene);
    // Under the own radio the table shows no publisher's scene: the own list, or why it could
    // not come.
    QVERIFY(menu->findChild<QRadioButton *>("eigeneSzenenButton")->isChecked());
    if (listRow.isEmpty())
        QTRY_VERIFY_WITH_TIMEOUT(
            firstRow() != "Deutschland" && table->findItems(scene, Qt::MatchExactly).isEmpty(),
            15000);
    else
        QTRY_COMPARE_WITH_TIMEOUT(firstRow(), listRow, 15000);

    QVERIFY2(restore(), qPrintable(mServer.Error()));
    QTRY_VERIFY_WITH_TIMEOUT(!mServer.State().isEmpty(), 30000);
    QVERIFY(mServer.Reset());
    QTest::mouseClick(save, Qt::LeftButton);
    auto listed = [table, &scene] {
        for (int r = 0; r < table->rowCount(); ++r)
            if (table->item(r, 0) && table->item(r, 0)->text() == scene)
                return true;
        return false;
    };
    QTRY_VERIFY_WITH_TIMEOUT(listed(), 15000);
    QList<QByteArray> posted;
    for (const QJsonValue &r : mServer.Requests()) {
        const QJsonObject o = r.toObject();
        if (o["method"].toString() == "POST" && o["target"].toString().contains("ifuserscenes"))
            posted << QByteArray::fromHex(o["body"].toString().toLatin1());
    }
    QCOMPARE(posted.size(), 1);
    QVERIFY2(posted.first().contains("NAME\t" + scene.toLatin1() + "\r\n"),
        posted.first().left(200).constData());
    closeMenu(menu);
}

void TestGlobeMenu::sceneClickWhileTheServerIsAwayIsReported_data()
{
    QTest::addColumn<QString>("radio");
    QTest::addColumn<int>("column");
    QTest::newRow("own scene opened") << "eigeneSzenenButton" << 0;
    QTest::newRow("own scene deleted") << "eigeneSzenenButton" << 1;
    QTest::newRow("publisher scene opened") << "veltmarSzenenButton" << 0;
}

// A click on a listed scene (or its trash can, answered "Ja") while the server is away: the
// teacher hears that the data server cannot be reached, and a deleted scene stays listed.
void TestGlobeMenu::sceneClickWhileTheServerIsAwayIsReported()
{
    QFETCH(QString, radio);
    QFETCH(int, column);
    QTRY_VERIFY_WITH_TIMEOUT(!mServer.State().isEmpty(), 30000);
    CQtTabDialog *menu = openMenu();
    QVERIFY(menu);
    clickTab(menu, EMENUTAB_SCENES);
    auto *table = menu->findChild<QTableWidget *>("sceneTable");
    QVERIFY(table);
    // The own list gets a scene saved now (a restarted stand-in has none); only it has a
    // "Löschen" column.
    const bool own = radio == "eigeneSzenenButton";
    if (own) {
        auto *name = menu->findChild<QLineEdit *>("sceneNameEdit");
        name->clear();
        QTest::keyClicks(name, "Ausflug 06");
        QVERIFY(mServer.Reset());
        QTest::mouseClick(menu->findChild<QPushButton *>("szeneSpeichernButton"), Qt::LeftButton);
        // The save asks for the own list once more: answered before the server goes, so its
        // answer cannot be the failure this test looks for.
        auto listAfterPost = [this] {
            bool posted = false;
            for (const QJsonValue &r : mServer.Requests()) {
                const QJsonObject o = r.toObject();
                const QString target = o["target"].toString();
                if (o["method"].toString() == "POST" && target.contains("ifuserscenes"))
                    posted = true;
                else if (posted && target.contains("command=LIST"))
                    return true;
            }
            return false;
        };
        QTRY_VERIFY_WITH_TIMEOUT(listAfterPost(), 15000);
    } else {
        QTest::mouseClick(menu->findChild<QRadioButton *>(radio), Qt::LeftButton);
    }
    // The row clicked: the scene just saved, or the publisher's first.
    const QString wanted = own ? "Ausflug 06" : "Deutschland";
    auto rowOf = [&] {
        const QTableWidgetItem *header = table->horizontalHeaderItem(1);
        if (own != (header && header->text() == QString::fromUtf8("L\u00f6schen")))
            return -1;
        for (int r = 0; r < table->rowCount(); ++r)
            if (table->item(r, 0) && table->item(r, 0)->text() == wanted && table->item(r, column))
                return r;
        return -1;
    };
    auto shown = [table] {
        QStringList rows;
        for (int r = 0; r < table->rowCount(); ++r)
            rows << (table->item(r, 0) ? table->item(r, 0)->text() : QString("none"));
        const QTableWidgetItem *header = table->horizontalHeaderItem(1);
        return (header ? header->text() : QString("no header")) + ": " + rows.join(" | ");
    };
    QTRY_VERIFY2_WITH_TIMEOUT(rowOf() >= 0, qPrintable(shown()), 15000);
    const int row = rowOf();

    BoxCatcher caught;
    const QStringList &boxes = caught.texts;
    const int port = mServer.Port();
    mServer.Stop();
    const auto back = qScopeGuard([&] { mServer.Start({"--port", QString::number(port)}); });
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
        table->visualRect(table->model()->index(row, column)).center());
    const QString unreachable = QString::fromUtf8(
        "Der Datenserver ist nicht erreichbar. Bitte versuchen Sie es sp\u00e4ter noch einmal.");
    QTRY_VERIFY2_WITH_TIMEOUT(
        boxes.contains(unreachable), qPrintable("boxes: " + boxes.join(" | ")), 15000);
    QCOMPARE(rowOf(), row);
    closeMenu(menu);
}

// A click on "Verlagsszenen" right after a save: the save's answer and the own list it asks
// for come after the publisher's list and must not replace it under the publisher radio.
void TestGlobeMenu::publisherListChosenAfterASaveStays()
{
    QTRY_VERIFY_WITH_TIMEOUT(!mServer.State().isEmpty(), 30000);
    CQtTabDialog *menu = openMenu();
    QVERIFY(menu);
    clickTab(menu, EMENUTAB_SCENES);
    auto *name = menu->findChild<QLineEdit *>("sceneNameEdit");
    auto *table = menu->findChild<QTableWidget *>("sceneTable");
    auto *publisher = menu->findChild<QRadioButton *>("veltmarSzenenButton");
    QVERIFY(name && table && publisher);
    auto rows = [table] { return tableRows(table); };
    name->clear();
    QTest::keyClicks(name, "Ausflug 07");
    QTest::mouseClick(menu->findChild<QPushButton *>("szeneSpeichernButton"), Qt::LeftButton);
    QTest::mouseClick(publisher, Qt::LeftButton);
    QVERIFY(publisher->isChecked());
    // Every answer is in and handled: the post's, the publisher list's, and an own list asked
    // for on the post's answer (the client forgets a request once its answer is handled).
    CQGL_TPX_Network *network = mZedore->Network();
    QVERIFY(network);
    auto ownListHas = [this](const std::string &scene) {
        for (const SSzeneListEntry &e : mZedore->Engine()->mUserSzeneList)
            if (e.mName == scene)
                return true;
        return false;
    };
    QTRY_VERIFY_WITH_TIMEOUT(ownListHas("Ausflug 07") && network->mFileRequests.empty(), 15000);
    QVERIFY2(
        publisher->isChecked() && rows().contains("Deutschland"), qPrintable(rows().join(" | ")));
    closeMenu(menu);
}

// A list reply cut in half (a fitting length, no end line) used to show its first scene as the
// whole list, without a word: it is refused, said, and the list in hand stays.
void TestGlobeMenu::sceneListCutShortKeepsTheListInHand()
{
    QTRY_VERIFY_WITH_TIMEOUT(!mServer.State().isEmpty(), 30000);
    BoxCatcher caught;
    CQtTabDialog *menu = openMenu();
    QVERIFY(menu);
    clickTab(menu, EMENUTAB_SCENES);
    auto *table = menu->findChild<QTableWidget *>("sceneTable");
    auto *publisher = menu->findChild<QRadioButton *>("veltmarSzenenButton");
    auto *own = menu->findChild<QRadioButton *>("eigeneSzenenButton");
    QVERIFY(table && publisher && own);
    auto rows = [table] { return tableRows(table); };
    QTest::mouseClick(own, Qt::LeftButton);
    QTest::mouseClick(publisher, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(rows().size() == 3 && rows().contains("Deutschland"), 15000);
    const QStringList whole = rows();

    const auto back = qScopeGuard([this] { mServer.Control("halve=0"); });
    QVERIFY(mServer.Control("halve=1"));
    QTest::mouseClick(own, Qt::LeftButton);
    QTest::mouseClick(publisher, Qt::LeftButton);
    const QString unreadable = QString::fromUtf8(GetText(3062));
    QTRY_VERIFY2_WITH_TIMEOUT(
        caught.texts.contains(unreadable), qPrintable("boxes: " + caught.texts.join(" | ")), 15000);
    QTRY_COMPARE_WITH_TIMEOUT(rows(), whole, 15000);
    closeMenu(menu);
}

void TestGlobeMenu::everyMenuEntryLiesInTheWindow_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("country"); // the label of the maps tab's state choice
    QTest::newRow("Deutsch") << int(ELANGUAGE_GERMAN) << "Land:";
    QTest::newRow("English") << int(ELANGUAGE_ENGLISH) << "Country:";
}

void TestGlobeMenu::everyMenuEntryLiesInTheWindow()
{
    QFETCH(int, language);
    QFETCH(QString, country);
    mZedore->SlotChangeLanguage(ELanguage(language));
    const auto back = qScopeGuard([this] { mZedore->SlotChangeLanguage(ELANGUAGE_GERMAN); });
    CQtTabDialog *menu = openMenu();
    QVERIFY(menu);
    QCOMPARE(menu->findChild<QLabel *>("labelSelectAtlasLand")->text(), country);
    const QRect area = windowArea();
    auto *tabs = menu->findChild<QTabWidget *>("tab_1");
    // Every tab in turn as a user clicks through them, then back to the first.
    for (int index : {0, 1, 2, 3, 4, 5, 0}) {
        clickTab(menu, index);
        QWidget *page = tabs->widget(index);
        QTRY_VERIFY(page->isVisible());
        // The menu's children follow a new height when the window system has confirmed it.
        QStringList outside;
        auto collect = [&] {
            outside.clear();
            const QRect shown(page->mapToGlobal(QPoint(0, 0)), page->size());
            auto check = [&](const QString &name, const QRect &r) {
                if (!area.contains(r))
                    outside << name + " " + rectText(r) + " outside the window " + rectText(area);
                else if (!shown.contains(r))
                    outside << name + " " + rectText(r) + " cut off by the tab " + rectText(shown);
            };
            for (QWidget *w : page->findChildren<QWidget *>()) {
                if (!w->isVisible())
                    continue;
                if (auto *list = qobject_cast<QListWidget *>(w)) {
                    // The layer list is taller than the tab; what counts is each layer's row.
                    for (int i = 0; i < list->count(); ++i) {
                        const QRect r = list->visualItemRect(list->item(i));
                        check(list->item(i)->text(),
                            QRect(list->viewport()->mapToGlobal(r.topLeft()), r.size()));
                    }
                    continue;
                }
                // Controls of their own; the parts inside lists and tables scroll with them.
                const bool control = qobject_cast<QAbstractButton *>(w)
                    || qobject_cast<QLineEdit *>(w) || qobject_cast<QComboBox *>(w);
                bool inView = false;
                for (QWidget *up = w->parentWidget(); up && up != page; up = up->parentWidget())
                    inView = inView || qobject_cast<QAbstractItemView *>(up)
                        || qobject_cast<QComboBox *>(up);
                if (!control || inView)
                    continue;
                const QString name
                    = w->objectName().isEmpty() ? w->metaObject()->className() : w->objectName();
                check(name, QRect(w->mapToGlobal(QPoint(0, 0)), w->size()));
            }
            return outside.isEmpty();
        };
        (void)QTest::qWaitFor(collect, 3000);
        QVERIFY2(outside.isEmpty(),
            qPrintable(QString("tab %1, menu %2: %3")
                           .arg(index)
                           .arg(rectText(menu->frameGeometry()), outside.join("; "))));
    }
    closeMenu(menu);
}

// A menu dragged low and then grown by a taller tab is pushed up clear of the panel, so the
// panel's search field shows what is typed into it while the menu is open.
void TestGlobeMenu::panelSearchFieldStaysInSightOfTheMenu()
{
    mZedore->SlotChangeLanguage(ELANGUAGE_ENGLISH);
    const auto back = qScopeGuard([this] { mZedore->SlotChangeLanguage(ELANGUAGE_GERMAN); });
    CQtTabDialog *menu = openMenu();
    QVERIFY(menu);
    clickTab(menu, EMENUTAB_GLOBES);
    QTRY_VERIFY(menu->height() < 300);
    // Where a user drags the short menu: its foot just above the panel.
    const QRect area = windowArea();
    menu->move(menu->x(), area.bottom() - 62 - menu->frameGeometry().height());
    QTRY_VERIFY(menu->frameGeometry().bottom() > area.bottom() - 100);
    clickTab(menu, EMENUTAB_SCENES);
    QTRY_VERIFY(menu->height() > 400);

    const CG3DResChild *c = EG3DcomResourceList()->SearchChild("SucheTextfield");
    QVERIFY(c);
    const double ratio = GlobalDevicePixelRatio();
    const QRect field(int(c->mPos.x / ratio), int(c->mPos.y / ratio), int(c->mWidth / ratio),
        int(c->mHeight / ratio));
    const QRect fieldOnScreen(mZedore->mapToGlobal(field.topLeft()), field.size());
    // The menu overlaps the field horizontally, so only its height can keep it clear.
    QVERIFY2(menu->frameGeometry().left() < fieldOnScreen.right()
            && menu->frameGeometry().right() > fieldOnScreen.left(),
        qPrintable(rectText(menu->frameGeometry()) + " " + rectText(fieldOnScreen)));
    QTRY_VERIFY2(!menu->frameGeometry().intersects(fieldOnScreen),
        qPrintable(
            rectText(menu->frameGeometry()) + " covers the field " + rectText(fieldOnScreen)));
    QVERIFY(area.contains(menu->frameGeometry()));

    const QPoint p = field.center();
    QMouseEvent move(QEvent::MouseMove, QPointF(p), QPointF(mZedore->mapToGlobal(p)), Qt::NoButton,
        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(mZedore, &move);
    QTest::mouseClick(mZedore, Qt::LeftButton, Qt::NoModifier, p);
    QCOMPARE(EG3Dcom(EG3DcomTextfieldActive, nullptr), 1);
    QTest::keyClicks(mZedore, "rom");
    SG3DcomParams text;
    text.mName = "SucheTextfield";
    EG3Dcom(EG3DcomGetNamedTextfield, &text);
    QCOMPARE(QString::fromStdString(text.mText), QString("rom"));
    QVERIFY(menu->isVisible());
    text.mText.clear();
    EG3Dcom(EG3DcomSetNamedTextfield, &text);
    EG3Dcom(EG3DcomDeactivateTextfield, nullptr);
    closeMenu(menu);
}

QTEST_MAIN(TestGlobeMenu)
#include "tst_globemenu.moc"
