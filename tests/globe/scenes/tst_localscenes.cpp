// The engine's local scene store over a folder left by earlier runs: a save takes a file that
// holds no other scene, also after an edited or cut list, and a list file that cannot be read
// is kept beside under a new name before the save writes a new one.
#include "engine/CG3D_Engine.h"
#include "engine/CG3D_SymbolTable.h"
#include "scenes/CG3D_LocalScene.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeAll(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// Every file of the folder with its bytes.
QMap<QString, QByteArray> folderFiles(const QString &folder)
{
    QMap<QString, QByteArray> files;
    for (const QString &name : QDir(folder).entryList(QDir::Files))
        files[name] = readAll(folder + "/" + name);
    return files;
}

// An engine whose local store starts from the list and files in the folder.
struct SStartedEngine
{
    explicit SStartedEngine(const QString &folder)
    {
        engine.mSymbolTable = &symbols;
        engine.mPaths.mScenes = folder.toStdString();
        engine.InitSzenenLokal();
    }
    CG3D_SymbolTable symbols;
    CG3D_Engine engine;
};

} // namespace

class TestLocalScenes : public QObject
{
    Q_OBJECT

private slots:
    void saveTakesAFileOfNoOtherScene_data();
    void saveTakesAFileOfNoOtherScene();
    void unreadableListIsKeptAtTheNextSave_data();
    void unreadableListIsKeptAtTheNextSave();
};

void TestLocalScenes::saveTakesAFileOfNoOtherScene_data()
{
    QTest::addColumn<QByteArray>("list");
    QTest::addColumn<QStringList>("files"); // scene files on disk before the save
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");
    const QStringList one2 {"scene_000001.xml", "scene_000002.xml"};
    // The last line is not the highest number; the bad line is skipped.
    QTest::newRow("out of order") << QByteArray(
        "SCENE\t2\tLokal2\tscene_000002.xml\r\nSCENE\t1\tNeu1\tscene_000001.xml\r\n"
        "kaputt\r\n") << one2 << "Neu2"
                                  << "scene_000003.xml";
    // A list cut short: the files of the lost lines are still there.
    QTest::newRow("higher files without entry")
        << QByteArray("SCENE\t1\tA\tscene_000001.xml\r\n")
        << QStringList {"scene_000001.xml", "scene_000002.xml", "scene_000003.xml"} << "B"
        << "scene_000004.xml";
    // Saved again under the last name: it goes over its own old file.
    QTest::newRow("last name again")
        << QByteArray("SCENE\t1\tA\tscene_000001.xml\r\nSCENE\t2\tB\tscene_000002.xml\r\n") << one2
        << "B"
        << "scene_000002.xml";
    // A damaged list gives one file to two names: saving one of them again leaves the other's.
    QTest::newRow("file of two names")
        << QByteArray("SCENE\t2\tLokal2\tscene_000002.xml\r\nSCENE\t2\tNeu2\tscene_000002.xml\r\n")
        << QStringList {"scene_000002.xml"} << "Neu2"
        << "scene_000003.xml";
    QTest::newRow("empty store") << QByteArray() << QStringList() << "A"
                                 << "scene_000001.xml";
}

void TestLocalScenes::saveTakesAFileOfNoOtherScene()
{
    QFETCH(QByteArray, list);
    QFETCH(QStringList, files);
    QFETCH(QString, name);
    QFETCH(QString, expected);
    QTemporaryDir dir;
    const QString folder = dir.path();
    if (!list.isNull())
        QVERIFY(writeAll(folder + "/szenenliste.txt", list));
    for (const QString &f : files)
        QVERIFY(writeAll(folder + "/" + f, "<document>" + f.toUtf8() + "</document>"));
    const QMap<QString, QByteArray> before = folderFiles(folder);

    SStartedEngine started(folder);
    const QByteArray scene = "<document>neu</document>";
    QVERIFY(started.engine.SaveSzeneLokal(name.toStdString(), scene.constData(), scene.size()));

    const QMap<QString, QByteArray> after = folderFiles(folder);
    for (auto it = before.begin(); it != before.end(); ++it)
        if (it.key() != "szenenliste.txt" && it.key() != expected)
            QVERIFY2(after.value(it.key()) == it.value(), qPrintable(it.key() + " changed"));
    QCOMPARE(after.value(expected), scene);
    // The list read back names each file once, the new scene by its new file.
    SStartedEngine again(folder);
    QSet<QString> named;
    for (const SLocalSceneEntry &e : again.engine.mSzenenLokal->mEntries) {
        QVERIFY2(!named.contains(QString::fromStdString(e.mFileName)), e.mFileName.c_str());
        named.insert(QString::fromStdString(e.mFileName));
    }
    std::string file;
    QVERIFY(again.engine.mSzenenLokal->GetSzeneFilename(name.toStdString(), &file));
    QCOMPARE(QString::fromStdString(file), expected);
}

void TestLocalScenes::unreadableListIsKeptAtTheNextSave_data()
{
    QTest::addColumn<QByteArray>("list"); // null: a folder in its place
    QTest::addColumn<bool>("unreadable");
    QTest::newRow("all garbage") << QByteArray("SZENE 1 Lokal1\r\n\x01\x02\x03") << true;
    QTest::newRow("one line without its break")
        << QByteArray("SCENE\t1\tLokal1\tscene_000001.xml") << true;
    QTest::newRow("a folder") << QByteArray() << true;
    // What deleting every scene leaves is an empty list, no damage.
    QTest::newRow("empty") << QByteArray("") << false;
    QTest::newRow("line breaks only") << QByteArray("\r\n\r\n") << false;
}

void TestLocalScenes::unreadableListIsKeptAtTheNextSave()
{
    QFETCH(QByteArray, list);
    QFETCH(bool, unreadable);
    QTemporaryDir dir;
    const QString folder = dir.path();
    const QString listPath = folder + "/szenenliste.txt";
    const QString kept = listPath + ".unlesbar";
    if (list.isNull())
        QVERIFY(QDir().mkdir(listPath));
    else
        QVERIFY(writeAll(listPath, list));
    const QByteArray lokal1 = "<document>Lokal1</document>";
    QVERIFY(writeAll(folder + "/scene_000001.xml", lokal1));

    SStartedEngine started(folder);
    CG3D_LocalScene &store = *started.engine.mSzenenLokal;
    QCOMPARE(store.ListUnreadable(), unreadable);
    if (unreadable)
        QCOMPARE(QString::fromStdString(store.KeptListPath()), kept);
    const QByteArray scene = "<document>neu</document>";
    QVERIFY(started.engine.SaveSzeneLokal("Neu", scene.constData(), scene.size()));
    QVERIFY(!store.ListUnreadable());

    QCOMPARE(readAll(folder + "/scene_000001.xml"), lokal1);
    QCOMPARE(readAll(folder + "/scene_000002.xml"), scene);
    QCOMPARE(readAll(listPath), QByteArray("SCENE\t2\tNeu\tscene_000002.xml\r\n"));
    if (!unreadable)
        QVERIFY(!QFileInfo::exists(kept));
    else if (list.isNull())
        QVERIFY(QFileInfo(kept).isDir());
    else
        QCOMPARE(readAll(kept), list);
    // A second damaged list is kept beside the first.
    if (unreadable && !list.isNull()) {
        QVERIFY(writeAll(listPath, list));
        SStartedEngine later(folder);
        QVERIFY(later.engine.mSzenenLokal->ListUnreadable());
        QVERIFY(later.engine.SaveSzeneLokal("Neu3", scene.constData(), scene.size()));
        QCOMPARE(readAll(kept + "2"), list);
        QCOMPARE(readAll(kept), list);
    }
}

QTEST_MAIN(TestLocalScenes)
#include "tst_localscenes.moc"
