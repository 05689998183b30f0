// The economy legend's reading of the signature file and picture container: trimming and
// anchors, group reference sizes and cells, "Items", language titles and broken offsets.
#include "EconomyFixture.h"

#include "catalogue/PsdLayerInfoQt.h"
#include "catalogue/WirtschaftManager.h"
#include "shell/Application.h"

#include <QTemporaryDir>
#include <QtTest>

using economytest::block;
using economytest::Symbol;

class tst_Economy : public QObject
{
    Q_OBJECT

private slots:
    // 40 x 30 with columns 10 to 29 and rows 5 to 24 filled: 20 x 20, anchor (0.45, 0.5).
    void trimExample()
    {
        double ax = -1;
        double ay = -1;
        const QImage trimmed
            = WirtschaftManager::trimPicture(block(40, 30, QRect(10, 5, 20, 20)), &ax, &ay);
        QCOMPARE(trimmed.size(), QSize(20, 20));
        QCOMPARE(ax, 0.45);
        QCOMPARE(ay, 0.5);
        const QImage empty = WirtschaftManager::trimPicture(block(8, 8, QRect()), &ax, &ay);
        QVERIFY(empty.isNull());
        QCOMPARE(ax, 0.0);
        QCOMPARE(ay, 0.0);
    }

    void groupsCellsAndItems()
    {
        QTemporaryDir dir;
        const QString xml = dir.filePath("zricon.xml");
        const QString fc = dir.filePath("zricon.fc");
        // The "Items" symbol has a transparent margin that trimming would cut away.
        QVERIFY(economytest::write(xml, fc,
            {{"Items", {{"Kirche", block(12, 12, QRect(2, 2, 6, 6)), 7}}},
                {"Industrie",
                    {{"hoch", block(10, 40, QRect(0, 0, 10, 40)), -1},
                        {"breit", block(30, 20, QRect(0, 0, 30, 20)), 12},
                        {"klein", block(5, 5, QRect(0, 0, 5, 5)), 13}}},
                {"Landwirtschaft", {{"Weizen", block(100, 60, QRect(0, 0, 100, 60)), -1}}}}));
        WirtschaftManager manager;
        manager.loadSignatures(xml, fc);
        QCOMPARE(manager.groups().size(), 3);
        // The reference is the last symbol that exceeded it in either direction: not the
        // largest per direction (30 x 40), nor the last symbol (5 x 5).
        SignatureGroup *industry = manager.findGroup(QStringLiteral("Industrie"));
        QVERIFY(industry);
        QCOMPARE(QSize(industry->refWidth, industry->refHeight), QSize(30, 20));
        QCOMPARE(industry->entries.at(1)->signatureCode, 12);
        QCOMPARE(industry->entries.at(0)->signatureCode, -1);
        QVERIFY(industry->entries.at(0)->firstHeading);
        QVERIFY(!industry->entries.at(1)->firstHeading);
        // At scale 1 every cell of a group has the reference's size: 10 x 7 for 30 x 20,
        // canvases of 22 x 19, whatever the symbol's own size.
        for (const PsdLayerInfoQt *entry : industry->entries)
            QCOMPARE(entry->readyPicture.size(), QSize(22, 19));
        // Cells of 35 x 21 for a 100 x 60 reference, canvases of 47 x 33.
        SignatureGroup *farming = manager.findGroup(QStringLiteral("Landwirtschaft"));
        QCOMPARE(farming->entries.first()->readyPicture.size(), QSize(47, 33));
        SignatureGroup *items = manager.findGroup(QStringLiteral("Items"));
        QVERIFY(items);
        const PsdLayerInfoQt *church = items->entries.first();
        QCOMPARE(church->picture.size(), QSize(12, 12));
        QCOMPARE(church->x, 0.0);
        QCOMPARE(church->y, 0.0);
        QCOMPARE(church->signatureCode, 7);
        QVERIFY(!manager.findGroup(QString()));
        QVERIFY(!manager.findGroup(QStringLiteral("industrie")));
    }

    // Offsets that leave the file or do not ascend name no picture; the others still load.
    void brokenOffsetsGiveNullSymbols()
    {
        QTemporaryDir dir;
        const QString xml = dir.filePath("zricon.xml");
        const QString fc = dir.filePath("zricon.fc");
        QVERIFY(economytest::write(xml, fc,
            {{"A",
                {{"eins", block(10, 10, QRect(0, 0, 10, 10)), -1},
                    {"zwei", block(10, 10, QRect(0, 0, 10, 10)), -1}}}}));
        QFile file(xml);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QString text = QString::fromUtf8(file.readAll());
        file.close();
        // The second symbol's offset points before the first: it does not ascend.
        text.replace(QRegularExpression("<offset>(\\d+)</offset>(?=.*zwei)"), "<offset>8</offset>");
        const int second = text.lastIndexOf("<offset>");
        text.replace(second, text.indexOf("</offset>", second) - second, "<offset>4");
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text.toUtf8());
        file.close();
        WirtschaftManager manager;
        manager.loadSignatures(xml, fc);
        const SignatureGroup *group = manager.findGroup("A");
        QVERIFY(group);
        QVERIFY(group->entries.at(1)->picture.isNull());
    }

    void missingFilesChangeNothing()
    {
        WirtschaftManager manager;
        manager.loadSignatures(QStringLiteral("/nonexistent/zricon.xml"), QString());
        QVERIFY(manager.groups().isEmpty());
        QTemporaryDir dir;
        const QString xml = dir.filePath("zricon.xml");
        QFile f(xml);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("<signaturen><gruppe>");
        f.close();
        manager.loadSignatures(xml, QString());
        QVERIFY(manager.groups().isEmpty());
    }

    void englishTitles()
    {
        QTemporaryDir dir;
        const QString xml = dir.filePath("zricon.xml");
        const QString fc = dir.filePath("zricon.fc");
        QVERIFY(economytest::write(
            xml, fc, {{"Bergbau", {{"Kohle", block(4, 4, QRect(0, 0, 4, 4)), -1}}}}));
        const QString before = currentLanguage();
        if (!setLanguage(QStringLiteral("en")))
            QSKIP("the English translation is not installed here");
        QCOMPARE(WirtschaftManager::titleTagForLanguage(), QStringLiteral("titel-en"));
        WirtschaftManager manager;
        manager.loadSignatures(xml, fc);
        QVERIFY(manager.findGroup(QStringLiteral("Bergbau (en)")));
        QCOMPARE(
            manager.findGroup(QStringLiteral("Bergbau (en)"))->entries.first()->text, QString());
        setLanguage(before);
    }

    // The stamp width follows the size id: 10, 25, 50 and 100 percent of the picked picture.
    void stampSizes()
    {
        WirtschaftManager manager;
        PsdLayerInfoQt entry;
        entry.picture = QPixmap(200, 100);
        entry.x = 0.25;
        entry.y = 0.75;
        manager.slotItemSize(2);
        QVERIFY(manager.stampPixmap().isNull());
        manager.slotShowLargeLegendeItem(&entry);
        QCOMPARE(manager.anchorX(), 0.25);
        const int widths[] = {20, 50, 100, 200};
        for (int id = 0; id < 4; ++id) {
            manager.slotItemSize(id);
            QCOMPARE(manager.stampPixmap().width(), widths[id]);
        }
    }
};

QTEST_MAIN(tst_Economy)
#include "tst_economy.moc"
