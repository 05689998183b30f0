/*
 * Checks that resetting a browser view record empties it, and that folder trees are copied and
 * removed with all they hold. The tree cases share one temporary folder for the whole run, so each
 * must use names of its own: a folder left by an earlier slot would be an existing destination,
 * which a copy refuses. They look at the disk as well as at the return value, since a refused copy
 * must leave nothing behind.
 */
#include "../../TestTools.h"
#include "core/BrowserViewState.h"
#include "core/RecursiveFolders.h"

#include <QTemporaryDir>
#include <QtTest>

class TestViewState : public QObject
{
    Q_OBJECT

private:
    // A failed QVERIFY in here leaves only this helper: the failure is recorded, but the calling
    // slot runs on.
    static void writeFile(const QString &path, const QByteArray &content)
    {
        QVERIFY(testtools::writeFileWithFolders(path, content));
    }

    // Deleted with all its content when the test object goes.
    QTemporaryDir m_dir;

private slots:
    void resetEmptiesTheRecord();
    void copiesTreeWithHiddenEntries();
    void copyRefusesExistingDestination();
    void copyRefusesDestinationInsideSource();
    void removesTree();
    void removeKeepsLinkedFolder();
};

void TestViewState::resetEmptiesTheRecord()
{
    BrowserViewState state;
    QVERIFY(state.empty);
    QCOMPARE(state.page, -1);
    QCOMPARE(state.spare, -1);
    // Each value differs from the empty one, -1 or empty text, so a field set here that reset()
    // passes over shows.
    state.empty = false;
    state.page = 3;
    state.row1 = state.row2 = state.row3 = state.viewMode = state.resultFilter = 2;
    state.entryKey = state.coverKey = state.searchText = state.mapId1 = state.mapId2 = "x";
    state.reset();
    QVERIFY(state.empty);
    for (int value : {state.page, state.row1, state.row2, state.row3, state.spare, state.viewMode,
             state.resultFilter})
        QCOMPARE(value, -1);
    for (const QString &text :
        {state.entryKey, state.coverKey, state.searchText, state.mapId1, state.mapId2})
        QVERIFY(text.isEmpty());
}

void TestViewState::copiesTreeWithHiddenEntries()
{
    const QString source = m_dir.filePath("src");
    writeFile(source + "/a.txt", "a");
    // A folder listing leaves out dot names unless asked for hidden entries, so both a hidden file
    // and a hidden folder are copied.
    writeFile(source + "/.hidden", "h");
    writeFile(source + "/sub/.deep/b.txt", "b");
    const QString target = m_dir.filePath("copy");
    QVERIFY(copyRecursively(source, target));
    QFile file(target + "/sub/.deep/b.txt");
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("b"));
    QVERIFY(QFile::exists(target + "/.hidden"));
}

void TestViewState::copyRefusesExistingDestination()
{
    const QString source = m_dir.filePath("src2");
    writeFile(source + "/a.txt", "a");
    const QString target = m_dir.filePath("exists");
    // Even an empty folder is refused as destination; trees are not merged.
    QVERIFY(QDir().mkpath(target));
    QVERIFY(!copyRecursively(source, target));
    QVERIFY(!QFile::exists(target + "/a.txt"));
    writeFile(m_dir.filePath("file-target"), "old");
    QVERIFY(!copyRecursively(source + "/a.txt", m_dir.filePath("file-target")));
    // The same source file goes through to a new name, so the refusal above was due to the
    // destination.
    QVERIFY(copyRecursively(source + "/a.txt", m_dir.filePath("file-new")));
}

void TestViewState::copyRefusesDestinationInsideSource()
{
    // Four characters but seven bytes in UTF-8: a path check that mixes the two lengths would
    // compare the wrong part.
    const QString source = m_dir.filePath(QString::fromUtf8("Łódź"));
    writeFile(source + "/sub/a.txt", "a");
    // A copy into its own source could meet its own output and go on copying it.
    QVERIFY(!copyRecursively(source, source + "/inner"));
    QVERIFY(!copyRecursively(source, source + "/sub/inner"));
    QVERIFY(!QFileInfo::exists(source + "/inner"));
    QVERIFY(!QFileInfo::exists(source + "/sub/inner"));
    // A neighbour whose name only begins like the source is no part of it.
    QVERIFY(copyRecursively(source, source + "-copy"));
    QVERIFY(QFile::exists(source + "-copy/sub/a.txt"));
}

void TestViewState::removesTree()
{
    // Removing what is not there counts as success.
    QVERIFY(removeRecursively(m_dir.filePath("never-there")));
    const QString tree = m_dir.filePath("tree");
    writeFile(tree + "/.hidden", "");
    writeFile(tree + "/sub/deeper/file", "");
    QVERIFY(removeRecursively(tree));
    QVERIFY(!QFileInfo::exists(tree));
}

void TestViewState::removeKeepsLinkedFolder()
{
    // A link inside the tree goes; what it points at is not part of the tree.
    const QString outside = m_dir.filePath("outside");
    writeFile(outside + "/precious", "keep");
    const QString tree = m_dir.filePath("linked-tree");
    QVERIFY(QDir().mkpath(tree));
    QVERIFY(QFile::link(outside, tree + "/link"));
    QVERIFY(removeRecursively(tree));
    // A folder goes only once it is empty, so this shows that the link went too.
    QVERIFY(!QFileInfo::exists(tree));
    QVERIFY(QFile::exists(outside + "/precious"));
}

QTEST_GUILESS_MAIN(TestViewState)
#include "tst_viewstate.moc"
