// The session's account of spoiled tile replies: which rest the tile server's kind, and which
// give the spoiled tiles their asks back.
#include "engine/OsmSessionTiles.h"

#include <QtTest>

class TestOsmSessionTiles : public QObject
{
    Q_OBJECT

private slots:
    void spoiledRepliesAfterAnOutageAreAskedAgain_data();
    void spoiledRepliesAfterAnOutageAreAskedAgain();
};

namespace {

SOsmTile picture(int y)
{
    SOsmTile tile;
    tile.mKind = ETILE_AERIAL;
    tile.mZoom = 12;
    tile.mX = 2161;
    tile.mY = y;
    return tile;
}

} // namespace

void TestOsmSessionTiles::spoiledRepliesAfterAnOutageAreAskedAgain_data()
{
    QTest::addColumn<bool>("outage");
    // Every reply spoiled: the tile's asks after the pauses fail as well.
    QTest::newRow("server spoiling all") << true;
    // Only this tile comes spoiled: the others answer well in between.
    QTest::newRow("one tile spoiled") << false;
}

// A tile whose every ask came spoiled has used its asks. When the whole server spoiled them,
// a sound reply after the outage gives them back at once; when only the tile is spoiled it
// stays dropped, and its spoiled replies leave the other tiles of its kind going.
void TestOsmSessionTiles::spoiledRepliesAfterAnOutageAreAskedAgain()
{
    QFETCH(bool, outage);
    COsmSessionTiles session;
    const SOsmTile spoiled = picture(1323);
    session.Spoiled(picture(1321));
    session.Spoiled(picture(1322));
    QVERIFY(!session.Pausing(ETILE_AERIAL));
    session.Spoiled(spoiled);
    QVERIFY(session.Pausing(ETILE_AERIAL));
    for (int ask = 0; ask < 2; ++ask) {
        if (!outage) {
            const SOsmTile sound = picture(2000 + ask);
            session.Answered(sound.mKind);
            session.Sound(sound);
        }
        session.Asked(ETILE_AERIAL);
        session.Asking(spoiled);
        session.Spoiled(spoiled);
        QCOMPARE(session.Pausing(ETILE_AERIAL), outage);
    }
    QVERIFY(!session.MayAskAgain(spoiled));
    const SOsmTile sound = picture(1324);
    session.Answered(sound.mKind);
    session.Sound(sound);
    QVERIFY(!session.Pausing(ETILE_AERIAL));
    QCOMPARE(session.MayAskAgain(spoiled), outage);
    QVERIFY(session.Find(spoiled) && session.Find(spoiled)->mDropped);
}

QTEST_GUILESS_MAIN(TestOsmSessionTiles)
#include "tst_osmsessiontiles.moc"
