// Scene documents and the scene list in the program on a copy of the sample edition: the
// written document against xmllint and pngcheck, the round trip of map, zoom and layers, the
// header and map-id readers on hand-made documents, the overwrite question, saving through
// the form's folder dialog, the list kept over a restart, and a failed write that keeps the
// old file.
#include "../../FileSizeLimit.h"
#include "../drawing/DrawingTestTools.h"
#include "../mapview/ProgramTestMain.h"

#include "annotation/NotizItem.h"
#include "browser/PageSzenen2.h"
#include "browser/UbersichtenWidget2.h"
#include "catalogue/Map.h"
#include "catalogue/Szene.h"
#include "catalogue/SzeneDocument.h"
#include "catalogue/ZRMapManager.h"
#include "drawing/PaintItemManager.h"
#include "drawing/UtilsWidget.h"
#include "mainwindow/kit/Toolbar.h"
#include "mapview/MainGraphicsView.h"
#include "mapview/SnapShot.h"
#include "mapview/Timeslider.h"
#include "mapview/ViewScene2.h"
#include "mapview/ZRViewControl.h"
#include "mapview/ZRViewObject.h"
#include "products/ZRHomeWidget.h"
#include "shell/ZRProdukt.h"
#include "shell/ZRSkinManager.h"
#include "shell/ZRSzeneInputWidget.h"

#include <sys/stat.h>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDomDocument>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProcess>
#include <QScopeGuard>
#include <QSet>
#include <QShortcut>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>

#include <QtTest>
#include <memory>

namespace {

const QString World = QStringLiteral("900100_004_01_01");
const QString Germany = QStringLiteral("900100_020_01_01");

using mapviewtest::app;

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeText(const QString &path, const QByteArray &text)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
}

int run(const QString &program, const QStringList &arguments)
{
    return QProcess::execute(program, arguments);
}

QDomElement mapInfoOf(const QString &path)
{
    QDomDocument document;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || !document.setContent(&file))
        return {};
    return document.elementsByTagName(QStringLiteral("mapInfo")).item(0).toElement();
}

} // namespace

class tst_Szene : public mapviewtest::ProgramFixture
{
    Q_OBJECT

private:
    Szene *szene() const { return produkt()->szene(); }
    QString folder() const { return Szene::userSzeneFolder(); }

    // Answers the form's file dialog as a user does, while the returned timer lives: the name
    // typed into the dialog's name field, then Enter. Each question box is recorded in boxes and
    // answered No (or OK); a dialog still open after that is cancelled.
    std::unique_ptr<QTimer> answerFolderDialog(
        const QString &typed, QStringList &boxes, bool &typedIn)
    {
        typedIn = false;
        auto poll = std::make_unique<QTimer>();
        poll->setInterval(50);
        connect(poll.get(), &QTimer::timeout, [typed, &boxes, &typedIn] {
            QWidget *modal = QApplication::activeModalWidget();
            if (auto *box = qobject_cast<QMessageBox *>(modal)) {
                boxes << box->text();
                if (QAbstractButton *b = box->button(QMessageBox::No))
                    b->click();
                else
                    box->accept();
                return;
            }
            auto *dialog = qobject_cast<QFileDialog *>(modal);
            if (!dialog || !dialog->isVisible())
                return;
            if (!boxes.isEmpty() || typedIn) {
                // Without a question the dialog would have closed already; end it either way.
                dialog->reject();
                return;
            }
            auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            if (!name)
                return;
            typedIn = true;
            name->setText(typed);
            // Enter from outside this slot: a question the dialog asks must find the poll free.
            QTimer::singleShot(0, name, [name] { QTest::keyClick(name, Qt::Key_Return); });
        });
        poll->start();
        return poll;
    }

    bool openMap(const QString &id)
    {
        const bool shown = mapviewtest::waitForMapInView(control(), id);
        QTest::qWait(200);
        return shown;
    }

private slots:
    void initTestCase()
    {
        QTRY_VERIFY_WITH_TIMEOUT(produkt()->initialized, 60000);
        QVERIFY(openMap(Germany));
    }

    // The document as a whole: well-formed, "zr" root with the edition, header elements and
    // a Base64 PNG preview that real tools accept.
    void writtenDocumentPassesTools()
    {
        SzeneInfo *info = szene()->szeneInfo();
        info->titel = QStringLiteral("Flüsse <&> Seen");
        info->description = QStringLiteral("Zeile 1\nZeile 2");
        QPixmap preview(256, 180);
        preview.fill(Qt::darkCyan);
        produkt()->skinManager()->utilsWidget()->snapShot()->thumbnail = preview;
        szene()->setWithPreview(true);
        const QString path = folder() + QStringLiteral("/kopf.zr");
        QVERIFY(szene()->writeSzene(path));

        QCOMPARE(run(QStringLiteral("xmllint"), {QStringLiteral("--noout"), path}), 0);
        const QByteArray text = readAll(path);
        QVERIFY(text.startsWith("<?xml version=\"1.0\" ?>\n<zr "));
        QDomDocument document;
        QVERIFY(document.setContent(text));
        const QDomElement top = document.documentElement();
        QCOMPARE(top.tagName(), QStringLiteral("zr"));
        QCOMPARE(top.attribute("produkt"), produkt()->produktId());
        QVERIFY(!top.attribute("version").isEmpty());
        const QDomElement scene = top.firstChildElement("scene");
        QStringList order;
        for (QDomElement e = scene.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
            order << e.tagName() + e.attribute("id");
        QCOMPARE(
            order, QStringList({"titel", "description", "preview", "managermap", "managerpaint"}));

        const QByteArray png = QByteArray::fromBase64(
            scene.firstChildElement("preview").attribute("source").toLatin1());
        const QString pngPath = root->filePath("preview.png");
        writeText(pngPath, png);
        QCOMPARE(run(QStringLiteral("pngcheck"), {QStringLiteral("-q"), pngPath}), 0);

        SzeneInfo *read = szene()->readSzeneInfo(path);
        QVERIFY(read);
        QCOMPARE(read->titel, QStringLiteral("Flüsse <&> Seen"));
        QCOMPARE(read->description, QStringLiteral("Zeile 1\nZeile 2"));
        QCOMPARE(read->preview.size(), QSize(256, 180));
        QCOMPARE(read->sceneCount, 1);
        SzeneMapIds ids;
        Szene::readSzeneMapIds(path, &ids);
        QCOMPARE(ids.mapIds, QStringList {Germany});
        QCOMPARE(ids.produkt, produkt()->produktId());
    }

    void emptyHeaderIsLeftOut()
    {
        SzeneInfo *info = szene()->szeneInfo();
        info->clear();
        info->titel = QStringLiteral("   ");
        produkt()->skinManager()->utilsWidget()->snapShot()->thumbnail = QPixmap();
        szene()->setWithPreview(true);
        const QString path = folder() + QStringLiteral("/leer.zr");
        QVERIFY(szene()->writeSzene(path));
        QDomDocument document;
        QVERIFY(document.setContent(readAll(path)));
        const QDomElement scene = document.documentElement().firstChildElement("scene");
        // A title of blanks is written (the DOM reader drops blank-only text, so look at the file).
        QVERIFY(readAll(path).contains("<titel>   </titel>"));
        QVERIFY(!scene.firstChildElement("titel").isNull());
        QVERIFY(scene.firstChildElement("description").isNull());
        QCOMPARE(scene.firstChildElement("preview").attribute("source"), QString());
        QVERIFY(szene()->readSzeneInfo(path)->preview.isNull());
    }

    // Map, zoom and layers come back from the document.
    void sceneRoundTripsTheView()
    {
        QVERIFY(openMap(Germany));
        const QString path = folder() + QStringLiteral("/rund.zr");
        szene()->setWithPreview(false);
        QVERIFY(szene()->writeSzene(path));
        const QDomElement before = mapInfoOf(path);
        QVERIFY(!before.isNull());

        QVERIFY(openMap(World));
        QVERIFY(szene()->selectSzene(path, false));
        QVERIFY(szene()->viewApplied());
        QTRY_COMPARE_WITH_TIMEOUT(view()->map()->mapId(), Germany, 20000);
        QTest::qWait(300);
        const QString again = root->filePath("again.zr");
        QVERIFY(szene()->writeSzene(again));
        const QDomElement after = mapInfoOf(again);
        QCOMPARE(after.attribute("mapId"), Germany);
        const QDomNamedNodeMap a = before.attributes();
        for (int i = 0; i < a.count(); ++i) {
            const QString name = a.item(i).nodeName();
            QCOMPARE(name + "=" + after.attribute(name), name + "=" + a.item(i).nodeValue());
        }
    }

    // A note saved in a scene document comes back on the same spot of the map: its window
    // and its anchor, seen in the shown view, stand on the map points they stood on. The
    // document goes through the save a teacher uses and comes back, after the note was deleted
    // and another map shown, through the scene list's open or a double-click in the browser's
    // scenes tab.
    void noteComesBackOnItsMapSpot_data()
    {
        QTest::addColumn<bool>("throughBrowser");
        QTest::addColumn<bool>("resized");
        QTest::newRow("scene list") << false << false;
        QTest::newRow("browser") << true << false;
        QTest::newRow("window resized after placing") << false << true;
    }
    void noteComesBackOnItsMapSpot()
    {
        QFETCH(bool, throughBrowser);
        QFETCH(bool, resized);
        QVERIFY(openMap(Germany));
        QVERIFY(mapviewtest::settleView(view()));
        PaintItemManager *drawing = view()->drawingController();
        drawing->deleteAll(false);
        drawing->newNote();
        QCOMPARE(drawing->itemList().size(), 1);
        auto *item = dynamic_cast<NotizItem5 *>(drawing->itemList().first());
        QVERIFY(item && item->noteWidget() && item->noteWidget()->anchorPoint());
        item->noteWidget()->move(300, 220);
        // Where the note's corner and its anchor stand on the map, in map pixels.
        auto onMap = [this](NotizWidget *note) {
            MainGraphicsView *shown = view()->view();
            const QPoint corner = shown->viewport()->mapFrom(note->parentWidget(), note->pos());
            return QPair<QPointF, QPointF>(view()->scene()->sceneToMap(shown->mapToScene(corner)),
                view()->scene()->sceneToMap(note->anchorPoint()->scenePos()));
        };
        QPair<QPointF, QPointF> saved = onMap(item->noteWidget());
        // Within the map pixels one screen pixel spans at this zoom.
        auto onePixel = [this] {
            return QLineF(view()->scene()->sceneToMap(QPointF(0, 0)),
                view()->scene()->sceneToMap(QPointF(1, 0)))
                .length();
        };
        const QRect screenFrame = window()->geometry();
        const auto restoreWindow = qScopeGuard([this, resized, screenFrame] {
            if (resized) {
                window()->setGeometry(screenFrame);
                window()->showMaximized();
            }
        });
        if (resized) {
            // The view loses 50 px of height: the anchor follows the map, the note window
            // keeps its place in the view.
            MainGraphicsView *shown = view()->view();
            const int before = shown->height();
            window()->showNormal();
            window()->setGeometry(screenFrame.adjusted(0, 0, 0, -50));
            QTRY_VERIFY(shown->height() < before);
            QVERIFY(mapviewtest::settleView(view()));
            const QPair<QPointF, QPointF> now = onMap(item->noteWidget());
            QVERIFY2(QLineF(now.second, saved.second).length() <= 1.5 * onePixel() + 0.01,
                qPrintable(QStringLiteral("anchor after resize %1,%2 -> %3,%4 (map pixels)")
                               .arg(saved.second.x())
                               .arg(saved.second.y())
                               .arg(now.second.x())
                               .arg(now.second.y())));
            saved.first = now.first;
        }

        szene()->setWithPreview(true);
        const QString path = szene()->szenePath(QStringLiteral("notiz"));
        QFile::remove(path);
        szene()->saveSzene(QStringLiteral("notiz"));
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(path), 3000);
        szene()->setWithPreview(false);
        drawing->deleteAll(false);
        QVERIFY(openMap(World));

        if (throughBrowser) {
            ZRUbersichtenWidget2 *overview = produkt()->skinManager()->ubersichtenWidget();
            overview->showOverview();
            overview->tabButtons->button(4)->click();
            overview->pageSzenen->refresh(0);
            auto *tree = overview->pageSzenen->findChild<QTreeWidget *>(QStringLiteral("tree"));
            QVERIFY(tree);
            const QList<QTreeWidgetItem *> hits
                = tree->findItems(QStringLiteral("notiz"), Qt::MatchExactly | Qt::MatchRecursive);
            QCOMPARE(hits.size(), 1);
            emit tree->itemDoubleClicked(hits.first(), 0);
            QTRY_VERIFY(!overview->isVisible());
        } else {
            QVERIFY(szene()->selectSzene(path, false));
        }
        QTRY_VERIFY_WITH_TIMEOUT(!control()->hasPendingViewState(), 20000);
        QTRY_COMPARE_WITH_TIMEOUT(view()->map()->mapId(), Germany, 20000);
        QVERIFY(mapviewtest::settleView(view()));
        PaintItemManager *read = view()->drawingController();
        QTRY_COMPARE(read->itemList().size(), 1);
        auto *back = dynamic_cast<NotizItem5 *>(read->itemList().first());
        QVERIFY(back && back->noteWidget() && back->noteWidget()->anchorPoint());
        QTRY_VERIFY(back->noteWidget()->isVisible());
        QCOMPARE(back->noteWidget()->parentWidget(), static_cast<QWidget *>(view()->view()));
        const QPair<QPointF, QPointF> again = onMap(back->noteWidget());
        const double pixel = onePixel();
        QVERIFY2(QLineF(again.first, saved.first).length() <= 1.5 * pixel + 0.01,
            qPrintable(QStringLiteral("note %1,%2 -> %3,%4 (map pixels)")
                           .arg(saved.first.x())
                           .arg(saved.first.y())
                           .arg(again.first.x())
                           .arg(again.first.y())));
        QVERIFY2(QLineF(again.second, saved.second).length() <= 1.5 * pixel + 0.01,
            qPrintable(QStringLiteral("anchor %1,%2 -> %3,%4 (map pixels)")
                           .arg(saved.second.x())
                           .arg(saved.second.y())
                           .arg(again.second.x())
                           .arg(again.second.y())));
        read->deleteAll(false);
    }

    // A split scene with the blend map comes back with both maps and its layout.
    void splitSceneRoundTrip()
    {
        const QString blend = QStringLiteral("900100_030_01_01");
        const QString path = folder() + QStringLiteral("/geteilt.zr");
        writeText(path,
            "<?xml version=\"1.0\" ?>\n<zr produkt=\"900100\"><scene>"
            "<manager id=\"map\" layout=\"horizontal\" s0=\"500\" s1=\"500\">"
            "<view active=\"1\" id=\"0\"><mapInfo mapId=\""
                + blend.toLatin1()
                + "\"><view rel=\"1\" zoom=\"0.3\" x1=\"0.5\" y1=\"0.5\" colored=\"0\"/>"
                  "<variante step=\"135\"/></mapInfo></view>"
                  "<view active=\"0\" id=\"1\"><mapInfo mapId=\""
                + Germany.toLatin1()
                + "\"/></view></manager><manager id=\"paint\"><info id=\"0\"/><info "
                  "id=\"1\"/></manager></scene></zr>\n");
        QVERIFY(szene()->selectSzene(path, false));
        ZRSkinManager *window = produkt()->skinManager();
        QTRY_VERIFY_WITH_TIMEOUT(!window->isNormalViewPage(), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(control()->viewTwo() && control()->viewTwo()->map()
                && control()->viewOne()->map()
                && QSet<QString>(
                       {control()->viewOne()->map()->mapId(), control()->viewTwo()->map()->mapId()})
                    == QSet<QString>({blend, Germany}),
            20000);
        // Once both views have drawn, the stored state is applied: the blend map's slider
        // stands on the stored step, not on the group's default variant.
        ZRViewObject *blendView = control()->viewOne()->map()->mapId() == blend
            ? control()->viewOne()
            : control()->viewTwo();
        QTRY_VERIFY_WITH_TIMEOUT(!control()->hasPendingViewState(), 20000);
        QVERIFY(!blendView->restoring);
        QVERIFY(!blendView->map()->storedVariante().present);
        QVERIFY(blendView->hasTimeslider());
        QCOMPARE(qRound(blendView->timeslider()->sliderPosition()), 135);
        QTest::qWait(800);
        QCOMPARE(qRound(blendView->timeslider()->sliderPosition()), 135);
        const QString again = root->filePath("geteilt-again.zr");
        QVERIFY(szene()->writeSzene(again));
        QCOMPARE(run(QStringLiteral("xmllint"), {QStringLiteral("--noout"), again}), 0);
        SzeneMapIds ids;
        Szene::readSzeneMapIds(again, &ids);
        QCOMPARE(
            QSet<QString>(ids.mapIds.begin(), ids.mapIds.end()), QSet<QString>({blend, Germany}));
        QDomDocument document;
        QVERIFY(document.setContent(readAll(again)));
        const QDomElement manager
            = document.documentElement().firstChildElement("scene").firstChildElement("manager");
        QCOMPARE(manager.attribute("layout"), QStringLiteral("horizontal"));
        // The blend map keeps its slider step, whether or not its view has taken it yet.
        QStringList variants;
        for (QDomElement v = manager.firstChildElement("view"); !v.isNull();
             v = v.nextSiblingElement("view")) {
            const QDomElement info = v.firstChildElement("mapInfo");
            const QDomElement variante = info.firstChildElement("variante");
            if (!variante.isNull())
                variants << info.attribute("mapId").left(12) + " step=" + variante.attribute("step")
                        + " layout=" + variante.attribute("layout");
        }
        QCOMPARE(variants, QStringList {"900100_030_0 step=135 layout="});
        window->slotToolbarClicked(Toolbar::RemoveMap);
        QTRY_VERIFY(window->isNormalViewPage());
    }

    void headerAndMapIdEdgeCases_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("titel");
        QTest::addColumn<int>("count");
        QTest::addColumn<QStringList>("ids");
        const QByteArray view0 = "<view><mapInfo mapId=\"A\"/></view>";
        QTest::newRow("no scene child")
            << QByteArray("<zr produkt=\"1\"><manager id=\"map\">" + view0 + "</manager></zr>")
            << QString() << 0 << QStringList {"A"};
        QTest::newRow("two scenes") << QByteArray("<zr><scene><titel>T</titel><manager "
                                                  "id=\"map\">"
            + view0 + "</manager></scene><scene/></zr>")
                                    << QStringLiteral("T") << 2 << QStringList {"A"};
        QTest::newRow("view without map id empties") << QByteArray("<zr><scene><manager id=\"map\">"
            + view0 + "<view><mapInfo/></view></manager></scene></zr>")
                                                     << QString() << 1 << QStringList();
        QTest::newRow("view without child empties") << QByteArray(
            "<zr><scene><manager id=\"map\">" + view0 + "<view/></manager></scene></zr>")
                                                    << QString() << 1 << QStringList();
        QTest::newRow("paint manager gives none")
            << QByteArray("<zr><scene><manager id=\"paint\">" + view0 + "</manager></scene></zr>")
            << QString() << 1 << QStringList();
        QTest::newRow("first child taken whatever its name")
            << QByteArray("<zr><scene><manager id=\"map\"><view><x mapId=\"B\"/><mapInfo "
                          "mapId=\"C\"/></view></manager></scene></zr>")
            << QString() << 1 << QStringList {"B"};
    }

    void headerAndMapIdEdgeCases()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, titel);
        QFETCH(int, count);
        QFETCH(QStringList, ids);
        const QString path = root->filePath("edge.zr");
        writeText(path, text);
        SzeneInfo *info = szene()->readSzeneInfo(path);
        QVERIFY(info);
        QCOMPARE(info->titel, titel);
        QCOMPARE(info->sceneCount, count);
        QVERIFY(info->preview.isNull());
        SzeneMapIds record;
        record.mapIds = QStringList {"old"};
        Szene::readSzeneMapIds(path, &record);
        QCOMPARE(record.mapIds, ids);
        QCOMPARE(Szene::szeneMapIds(path), ids);
    }

    void brokenDocuments()
    {
        const QString broken = root->filePath("broken.zr");
        writeText(broken, "<zr><scene>");
        QVERIFY(!szene()->readSzeneInfo(broken));
        QVERIFY(!szene()->readSzeneInfo(root->filePath("missing.zr")));
        SzeneMapIds record;
        record.mapIds = QStringList {"kept"};
        Szene::readSzeneMapIds(broken, &record);
        QCOMPARE(record.mapIds, QStringList {"kept"});
        QVERIFY(Szene::szeneMapIds(broken).isEmpty());

        drawingtest::BoxAnswer ok(QMessageBox::Ok);
        QVERIFY(!szene()->readSzene(broken, 0));
        QCOMPARE(ok.count, 1);
        QVERIFY(ok.text.contains(QStringLiteral("broken.zr")));
        QVERIFY(!szene()->readSzene(root->filePath("missing.zr"), 0));
        QCOMPARE(ok.count, 1);

        // Nesting deeper than any scene is a parse error, not a stack overflow.
        const QString deep = root->filePath("deep.zr");
        writeText(deep,
            "<zr><scene>" + QByteArray("<a>").repeated(30000) + QByteArray("</a>").repeated(30000)
                + "</scene></zr>");
        QVERIFY(!szene()->readSzeneInfo(deep));
        Szene::readSzeneMapIds(deep, &record);
        QCOMPARE(record.mapIds, QStringList {"kept"});
        QVERIFY(!szene()->readSzene(deep, 0));
        QCOMPARE(ok.count, 2);
        QVERIFY(ok.text.contains(QStringLiteral("deep.zr")));

        // Views far beyond any real scene are refused before the document is read.
        const QString crowded = root->filePath("crowded.zr");
        const QByteArray view = "<view id=\"0\" active=\"1\"><mapInfo mapId=\"x\"/></view>";
        writeText(crowded,
            "<zr><scene><manager id=\"map\">" + view.repeated(kMaxSzeneViews + 1)
                + "</manager></scene></zr>");
        QVERIFY(!szene()->readSzene(crowded, 0));
        QCOMPARE(ok.count, 3);
        QVERIFY(ok.text.contains(QStringLiteral("crowded.zr")));
        QVERIFY(ok.text.contains(QString::number(kMaxSzeneViews)));
    }

    void namesAndPaths()
    {
        const QString base = QDir::toNativeSeparators(folder()) + QDir::separator();
        QCOMPARE(szene()->szenePath(QStringLiteral("Flüsse")), base + QStringLiteral("Flüsse.zr"));
        QCOMPARE(
            szene()->szenePath(QStringLiteral("Flüsse.ZR")), base + QStringLiteral("Flüsse.ZR"));
        bool exists = true;
        QVERIFY(szene()->existingSzenePath(QStringLiteral("gibtsnicht"), exists).isEmpty());
        QVERIFY(!exists);
    }

    // A name typed with its extension into the form's name field is saved in the scene folder
    // like any other name, and enters the scene list there.
    void typedNameWithExtensionStaysInSceneFolder()
    {
        const QString typed = QStringLiteral("Ausflug Łódź.zr");
        const QString path = szene()->szenePath(typed);
        QCOMPARE(path, QDir::toNativeSeparators(folder() + QLatin1Char('/') + typed));
        QVERIFY(!QFileInfo::exists(path));
        QVERIFY(!QFileInfo::exists(QDir::current().absoluteFilePath(typed)));

        ZRSkinManager *window = produkt()->skinManager();
        ZRSzeneInputWidget *form = window->szeneInputWidget();
        window->slotToolbarClicked(Toolbar::SaveScene);
        QTRY_VERIFY(form->isVisible());
        // keyClicks knows no letters beyond ASCII; the name goes in as a paste would put it.
        form->findChild<QLineEdit *>(QStringLiteral("lineFileNamen"))->insert(typed);
        form->findChild<QCheckBox *>(QStringLiteral("chkPreview"))->setChecked(false);
        QTest::mouseClick(form->findChild<QAbstractButton *>(QStringLiteral("btnSzeneSpeichern")),
            Qt::LeftButton);
        QTRY_VERIFY(!form->isVisible());
        QVERIFY(QFileInfo::exists(path));
        QVERIFY(!QFileInfo::exists(QDir::current().absoluteFilePath(typed)));
        QVERIFY(szene()->szeneList().contains(path));
    }

    // The second save under one name asks; "No" keeps the old file; "letzte Szene" never asks.
    void overwriteQuestion()
    {
        szene()->setWithPreview(false);
        ZRSzeneInputWidget *form = produkt()->skinManager()->szeneInputWidget();
        form->setTitle(QStringLiteral("erste"));
        szene()->saveSzene(QStringLiteral("doppelt"));
        const QString path = szene()->szenePath(QStringLiteral("doppelt"));
        QVERIFY(QFileInfo::exists(path));
        QVERIFY(szene()->szeneList().contains(path));
        const QByteArray first = readAll(path);

        form->setTitle(QStringLiteral("zweite"));
        {
            drawingtest::BoxAnswer no(QMessageBox::No);
            szene()->saveSzene(QStringLiteral("doppelt"));
            QCOMPARE(no.count, 1);
            QVERIFY(no.text.contains(QStringLiteral("\"doppelt\"")));
        }
        QCOMPARE(readAll(path), first);
        {
            drawingtest::BoxAnswer yes(QMessageBox::Yes);
            szene()->saveSzene(QStringLiteral("doppelt"));
            QCOMPARE(yes.count, 1);
        }
        QCOMPARE(szene()->readSzeneInfo(path)->titel, QStringLiteral("zweite"));
        QCOMPARE(szene()->szeneList().count(path), 1);

        {
            drawingtest::BoxAnswer none(QMessageBox::No);
            szene()->saveSzene(QStringLiteral("letzte Szene"));
            szene()->saveSzene(QStringLiteral("letzte Szene"));
            QCOMPARE(none.count, 0);
        }

        // A scene of the user's own that only has the words in its name is asked about.
        const QString own = szene()->szenePath(QStringLiteral("Meine letzte Szene"));
        form->setTitle(QStringLiteral("eigene"));
        szene()->saveSzene(QStringLiteral("Meine letzte Szene"));
        QVERIFY(QFileInfo::exists(own));
        const QByteArray kept = readAll(own);
        form->setTitle(QStringLiteral("andere"));
        {
            drawingtest::BoxAnswer no(QMessageBox::No);
            szene()->saveSzene(QStringLiteral("Meine letzte Szene"));
            QCOMPARE(no.count, 1);
        }
        QCOMPARE(readAll(own), kept);
        form->setTitle(QString());
    }

    // A loaded scene saved again under its name, as a teacher does it: the form brings the
    // scene's title and description, so that overwriting keeps them. A title typed over is
    // saved; a name of no scene drops what the form brought.
    void resavedSceneKeepsItsTitle()
    {
        const QString path = szene()->szenePath(QStringLiteral("Ausflug"));
        const QString other = szene()->szenePath(QStringLiteral("Ausflug2"));
        QFile::remove(path);
        QFile::remove(other);
        ZRSkinManager *window = produkt()->skinManager();
        ZRSzeneInputWidget *form = window->szeneInputWidget();
        auto *name = form->findChild<QLineEdit *>(QStringLiteral("lineFileNamen"));
        auto *title = form->findChild<QLineEdit *>(QStringLiteral("lineTitel"));
        auto *description = form->findChild<QPlainTextEdit *>(QStringLiteral("description"));
        auto *save = form->findChild<QAbstractButton *>(QStringLiteral("btnSzeneSpeichern"));
        const auto openForm = [&] {
            window->slotToolbarClicked(Toolbar::SaveScene);
            QTRY_VERIFY(form->isVisible());
            form->findChild<QCheckBox *>(QStringLiteral("chkPreview"))->setChecked(false);
            QVERIFY(title->text().isEmpty());
            QVERIFY(description->toPlainText().isEmpty());
        };
        openForm();
        QTest::keyClicks(name, QStringLiteral("Ausflug"));
        QVERIFY(title->text().isEmpty());
        QTest::keyClicks(title, QStringLiteral("Ausflug Titel"));
        QTest::keyClicks(description, QStringLiteral("An der Elbe"));
        QTest::mouseClick(save, Qt::LeftButton);
        QTRY_VERIFY(!form->isVisible());
        QVERIFY(szene()->selectSzene(path, false));

        openForm();
        QTest::keyClicks(name, QStringLiteral("Ausflug"));
        QCOMPARE(title->text(), QStringLiteral("Ausflug Titel"));
        QCOMPARE(description->toPlainText(), QStringLiteral("An der Elbe"));
        {
            drawingtest::BoxAnswer yes(QMessageBox::Yes);
            QTest::mouseClick(save, Qt::LeftButton);
            QCOMPARE(yes.count, 1);
        }
        QTRY_VERIFY(!form->isVisible());
        QCOMPARE(szene()->readSzeneInfo(path)->titel, QStringLiteral("Ausflug Titel"));
        QCOMPARE(szene()->readSzeneInfo(path)->description, QStringLiteral("An der Elbe"));

        openForm();
        QTest::keyClicks(name, QStringLiteral("Ausflug"));
        title->clear();
        QTest::keyClicks(title, QStringLiteral("Neuer Titel"));
        QTest::keyClicks(name, QStringLiteral("2"));
        QCOMPARE(title->text(), QStringLiteral("Neuer Titel"));
        QVERIFY(description->toPlainText().isEmpty());
        {
            drawingtest::BoxAnswer none(QMessageBox::No);
            QTest::mouseClick(save, Qt::LeftButton);
            QCOMPARE(none.count, 0);
        }
        QTRY_VERIFY(!form->isVisible());
        QCOMPARE(szene()->readSzeneInfo(other)->titel, QStringLiteral("Neuer Titel"));
        QVERIFY(szene()->readSzeneInfo(other)->description.isEmpty());
        QCOMPARE(szene()->readSzeneInfo(path)->titel, QStringLiteral("Ausflug Titel"));
    }

    // The form's "..." dialog answered as a user answers it: a name typed into the dialog,
    // Enter, then "Speichern". The scene lands in the folder the dialog showed, with ".zr"
    // as the scene list and the scenes page expect, and opens again.
    void folderDialogChoiceIsSaved_data()
    {
        QTest::addColumn<QString>("typed"); // "%1" stands for a folder outside the scenes
        QTest::addColumn<QString>("file");
        QTest::newRow("bare name") << "walkone"
                                   << "walkone.zr";
        QTest::newRow("suffix in capitals") << "Flüsse.ZR"
                                            << "Flüsse.ZR";
        QTest::newRow("another suffix") << "walk.one"
                                        << "walk.one.zr";
        QTest::newRow("another folder") << "%1/walktwo"
                                        << "%1/walktwo.zr";
    }
    void folderDialogChoiceIsSaved()
    {
        QFETCH(QString, typed);
        QFETCH(QString, file);
        QTemporaryDir elsewhere;
        typed = typed.arg(elsewhere.path());
        const QString path = QDir(folder()).absoluteFilePath(file.arg(elsewhere.path()));
        QVERIFY(!QFileInfo::exists(path));

        ZRSkinManager *window = produkt()->skinManager();
        ZRSzeneInputWidget *form = window->szeneInputWidget();
        form->lastFolder.clear();
        window->slotToolbarClicked(Toolbar::SaveScene);
        QTRY_VERIFY(form->isVisible());
        QTest::keyClicks(
            form->findChild<QLineEdit *>(QStringLiteral("lineTitel")), QStringLiteral("Ausflug"));

        QStringList boxes;
        bool typedIn = false;
        std::unique_ptr<QTimer> poll = answerFolderDialog(typed, boxes, typedIn);
        QTest::mouseClick(form->findChild<QAbstractButton *>(QStringLiteral("btnSzeneDurchsuchen")),
            Qt::LeftButton);
        QVERIFY(typedIn);
        QVERIFY(form->hasName());
        QTest::mouseClick(form->findChild<QAbstractButton *>(QStringLiteral("btnSzeneSpeichern")),
            Qt::LeftButton);
        // With the preview ticked the document follows the snapshot.
        QTRY_VERIFY2(QFileInfo::exists(path), qPrintable(boxes.join(QLatin1Char('\n'))));
        poll.reset();
        QVERIFY2(boxes.isEmpty(), qPrintable(boxes.join(QLatin1Char('\n'))));
        QVERIFY(!form->isVisible());
        QCOMPARE(run(QStringLiteral("xmllint"), {QStringLiteral("--noout"), path}), 0);
        QCOMPARE(szene()->readSzeneInfo(path)->titel, QStringLiteral("Ausflug"));
        QVERIFY(szene()->szeneList().contains(QDir::toNativeSeparators(path)));
        szene()->setWithPreview(false);
    }

    // A bare name typed in the dialog names Name.zr, so the dialog asks before that scene is
    // replaced; "No" leaves the dialog open and cancelling it leaves the scene alone.
    void folderDialogAsksBeforeReplacing()
    {
        const QString path = folder() + QStringLiteral("/vorhanden.zr");
        writeText(path, "earlier scene");
        ZRSkinManager *window = produkt()->skinManager();
        ZRSzeneInputWidget *form = window->szeneInputWidget();
        form->lastFolder.clear();
        window->slotToolbarClicked(Toolbar::SaveScene);
        QTRY_VERIFY(form->isVisible());

        QStringList boxes;
        bool typedIn = false;
        std::unique_ptr<QTimer> poll
            = answerFolderDialog(QStringLiteral("vorhanden"), boxes, typedIn);
        QTest::mouseClick(form->findChild<QAbstractButton *>(QStringLiteral("btnSzeneDurchsuchen")),
            Qt::LeftButton);
        poll.reset();
        const QString asked = boxes.join(QLatin1Char('\n'));
        QVERIFY2(asked.contains(QStringLiteral("vorhanden.zr")), qPrintable(asked));
        QVERIFY(!form->hasName());
        QCOMPARE(readAll(path), QByteArray("earlier scene"));
        QTest::mouseClick(
            form->findChild<QAbstractButton *>(QStringLiteral("btnAbbrechen")), Qt::LeftButton);
        QTRY_VERIFY(!form->isVisible());
        QVERIFY(QFile::remove(path));
    }

    void previewSaveWaitsForTheSnapshot()
    {
        szene()->setWithPreview(true);
        produkt()->skinManager()->utilsWidget()->snapShot()->thumbnail = QPixmap();
        szene()->saveSzene(QStringLiteral("mitbild"));
        const QString path = szene()->szenePath(QStringLiteral("mitbild"));
        QVERIFY(!QFileInfo::exists(path));
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(path), 3000);
        QVERIFY(!szene()->readSzeneInfo(path)->preview.isNull());
        szene()->setWithPreview(false);
    }

    // The list comes back after a restart without files that are gone.
    void listSurvivesRestart()
    {
        szene()->saveSzene(QStringLiteral("bleibt"));
        szene()->saveSzene(QStringLiteral("geht"));
        const QString stays = szene()->szenePath(QStringLiteral("bleibt"));
        const QString goes = szene()->szenePath(QStringLiteral("geht"));
        szene()->saveDirs();
        QVERIFY(QFile::remove(goes));
        Szene restarted;
        restarted.loadDirs();
        QVERIFY(restarted.szeneList().contains(stays));
        QVERIFY(!restarted.szeneList().contains(goes));

        drawingtest::BoxAnswer ok(QMessageBox::Ok);
        QVERIFY(!szene()->selectSzene(goes, false));
        QCOMPARE(ok.count, 1);
        QVERIFY(!szene()->szeneList().contains(goes));

        // Only the program's own last scene goes without a word; a user's scene named like it
        // is reported as gone.
        const QString last = szene()->szenePath(QStringLiteral("letzte Szene"));
        QFile::remove(last);
        QVERIFY(!szene()->selectSzene(last, false));
        QCOMPARE(ok.count, 1);
        QVERIFY(!szene()->selectSzene(
            szene()->szenePath(QStringLiteral("Meine letzte Szene vom Montag")), false));
        QCOMPARE(ok.count, 2);
    }

    void failedWriteKeepsOldFile()
    {
        szene()->setWithPreview(false);
        const QString path = folder() + QStringLiteral("/voll.zr");
        QVERIFY(szene()->writeSzene(path));
        const QByteArray old = readAll(path);
        QVERIFY(old.size() > 64);
        drawingtest::BoxAnswer ok(QMessageBox::Ok);
        {
            testtools::FileSizeLimit full(32);
            QVERIFY(full.active());
            QVERIFY(!szene()->writeSzene(path));
        }
        QTRY_COMPARE(ok.count, 1);
        QVERIFY(ok.text.contains(QStringLiteral("voll.zr")));
        QCOMPARE(readAll(path), old);
    }

    // A save ended before its rename (the program killed) leaves "<name>.zr.XXXXXX" beside
    // the scene and its hidden marker naming that file; the next save of that scene removes
    // that file, and never a teacher's own file named the same way.
    void nextSaveRemovesLeftOverOfKilledSave()
    {
        szene()->setWithPreview(false);
        const QString path = szene()->szenePath(QStringLiteral("abgebrochen"));
        QFile::remove(path);
        const QDir dir(folder());
        // The teacher's own files, made before the killed save and after it.
        const QStringList before {QStringLiteral("abgebrochen.zr.backup"),
            QStringLiteral("abgebrochen.zr.Ab12Cd"), QStringLiteral("anderes.zr.Ab12Cd"),
            QStringLiteral("abgebrochen.zr.bak"), QStringLiteral("abgebrochen.zr.Ab12C"),
            QStringLiteral("abgebrochen.zr.Ab12Cd7"), QStringLiteral("abgebrochen.zr.Ab-2Cd")};
        for (const QString &name : before)
            writeText(dir.filePath(name), "bleibt");
        // Where the file system gives no unnamed temporary file, the save writes a named one
        // from this pattern and renames it at the end; a kill before the rename leaves it and
        // the marker the save wrote once it had the file open.
        QString leftOver;
        {
            QTemporaryFile killed(path + QStringLiteral(".XXXXXX"));
            killed.setAutoRemove(false);
            QVERIFY(killed.open());
            QCOMPARE(killed.write("<zr produkt=\"900100\">"), qint64(21));
            leftOver = killed.fileName();
            struct stat written
            {
            };
            QCOMPARE(::fstat(killed.handle(), &written), 0);
            writeText(dir.filePath(QStringLiteral(".abgebrochen.zr.speichert")),
                QByteArray::number(quint64(written.st_dev)) + ' '
                    + QByteArray::number(quint64(written.st_ino)) + '\n');
        }
        QCOMPARE(leftOver.size(), path.size() + 7);
        QVERIFY(QFile::exists(leftOver));
        QVERIFY(!QFile::exists(path));
        const QStringList after {
            QStringLiteral("abgebrochen.zr.kopie1"), QStringLiteral("abgebrochen.zr.sicher")};
        for (const QString &name : after)
            writeText(dir.filePath(name), "bleibt");

        szene()->saveSzene(QStringLiteral("abgebrochen"));
        QVERIFY(QFile::exists(path));
        for (const QString &name : before + after)
            QVERIFY2(readAll(dir.filePath(name)) == "bleibt", qPrintable(name));
        QVERIFY(!QFile::exists(leftOver));
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral(".abgebrochen.zr.speichert"))));
        for (const QString &name : before + after)
            QFile::remove(dir.filePath(name));
        QVERIFY(QFile::remove(path));
    }

    // The end of the program on a full disk: the scene list, favourites and history cannot be
    // written; a box says so and the settings file keeps what it had. With room they are saved.
    void unsavedSettingsAreReported_data()
    {
        QTest::addColumn<int>("limit");
        QTest::newRow("no room at all") << 32;
        // Qt's lock file fits, the settings do not (a nearly full disk).
        QTest::newRow("room for less than the file") << 0;
    }
    void unsavedSettingsAreReported()
    {
        QFETCH(int, limit);
        szene()->setWithPreview(false);
        // A scene of its own for each row: saving under a taken name would ask first.
        const QString name = QStringLiteral("Liste voll %1").arg(limit);
        szene()->saveSzene(name);
        const QString scene = szene()->szenePath(name);
        QVERIFY(szene()->szeneList().contains(scene));
        produkt()->mapManager()->addFavorite(Germany);
        const QString file = Settings::settingsFilePath();
        const QByteArray before = readAll(file);
        QVERIFY(before.size() > 32);
        if (limit == 0) {
            limit = before.size() / 2;
            QVERIFY(limit > 256);
        }
        const auto box = mapviewtest::answerNextBox(QMessageBox::Ok);
        {
            testtools::FileSizeLimit full {rlim_t(limit)};
            QVERIFY(full.active());
            mapviewtest::app()->saveState();
        }
        QTRY_VERIFY(box->answered);
        QVERIFY2(box->text.contains(QStringLiteral("Die Einstellungen konnten nicht gespeichert")),
            qPrintable(box->text));
        QCOMPARE(readAll(file), before);

        const auto none = mapviewtest::answerNextBox(QMessageBox::Ok, 1000);
        mapviewtest::app()->saveState();
        none->stop = true;
        QVERIFY(!none->answered);
        QCOMPARE(QSettings(file, QSettings::IniFormat).value("szene/dirs").toStringList(),
            szene()->szeneList());
        QVERIFY(readAll(file).contains(Germany.toUtf8()));
    }

    void starterSceneGoesToPublisherFolder()
    {
        szene()->saveStarterSzene(Germany);
        const QString path = QDir::toNativeSeparators(Szene::publisherSzeneFolder()
            + QStringLiteral("/S_") + Germany + QStringLiteral(".zr"));
        QVERIFY(QFileInfo::exists(path));
        QVERIFY(!szene()->szeneList().contains(path));
        QVERIFY(szene()->readSzeneInfo(path)->titel.isEmpty());
    }

    // Esc closes the save-scene window with its form emptied; the map button is clicked only
    // when no other window stays open (here the browser does, then nothing does).
    void saveWindowClosesEmpty()
    {
        ZRSkinManager *window = produkt()->skinManager();
        ZRSzeneInputWidget *form = window->szeneInputWidget();
        QAbstractButton *mapButton = window->topBarButtons()->button(ZRSkinManager::MapButton);
        QSignalSpy mapClicks(mapButton, &QAbstractButton::clicked);
        UbersichtenWidget2 *browser = window->ubersichtenWidget();
        if (window->isHomeWindowVisible())
            window->homeWidget()->slotClose();
        if (browser->isVisible())
            browser->slotClose();
        // Opening the browser closes the result window.
        window->topBarButtons()->button(ZRSkinManager::BrowserButton)->click();
        QVERIFY(browser->isVisible());
        for (int round = 0; round < 2; ++round) {
            window->slotToolbarClicked(Toolbar::SaveScene);
            QTRY_VERIFY(form->isVisible());
            form->setName(QStringLiteral("Flüsse"));
            form->setTitle(QStringLiteral("Titel"));
            form->setDescription(QStringLiteral("Beschreibung"));
            // The window's Esc shortcut fires: the test server does not keep the focus on a
            // window that bypasses the window manager, so no key event reaches it.
            QShortcut *esc = nullptr;
            for (QShortcut *shortcut : form->findChildren<QShortcut *>())
                if (shortcut->key() == QKeySequence(QStringLiteral("Esc")))
                    esc = shortcut;
            QVERIFY(esc);
            emit esc->activated();
            QTRY_VERIFY(!form->isVisible());
            QVERIFY(form->name().isEmpty());
            QVERIFY(form->title().isEmpty());
            QVERIFY(form->description().isEmpty());
            if (round == 0) {
                QCOMPARE(mapClicks.count(), 0);
                browser->slotClose();
                mapClicks.clear();
            }
        }
        QVERIFY(mapClicks.count() >= 1);
    }
};

int main(int argc, char **argv)
{
    return mapviewtest::runInProgram<tst_Szene>(argc, argv);
}

#include "tst_szene.moc"
