// The quiz's scoring table: grade bands with their limits on the better side, points and
// comments per grade, the running total and the deviation text; the pool of places read from
// the quiz file, emptied when a later file is missing or of the other kind.
#include "lessons/RivArurModel.h"

#include "catalogue/MapObjectInfo.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <limits>

// Each test makes its own model, so no points or places carry over. Calls build on each other:
// setScale() fixes the bands, gradeDistance() or setFlagDistance() sets the grade, and
// commentText() words that grade and also books its points.
class TestRivArurModel : public QObject
{
    Q_OBJECT

private slots:
    void gradesDistanceByBand_data();
    void gradesDistanceByBand();
    void measuresPixelsWithTheMapScale_data();
    void measuresPixelsWithTheMapScale();
    void commentMatchesGradeAndAddsPoints_data();
    void commentMatchesGradeAndAddsPoints();
    void totalSumsTheRoundAndResets();
    void notANumberKeepsTheGrade();
    void deviationHasOneDecimal();
    void loadsThePoolAndEmptiesItOnBrokenFiles();
};

void TestRivArurModel::gradesDistanceByBand_data()
{
    QTest::addColumn<float>("unit");
    QTest::addColumn<float>("km");
    QTest::addColumn<uint>("grade");

    // The unit stretches every band: with 2.5 the limits lie at 25, 75, 200, 300 and 375 km. Both
    // units and these products are exact in float, so the limit rows hit the limits precisely.
    const float units[] = {1.0f, 2.5f};
    for (float u : units) {
        const QByteArray tag = "u=" + QByteArray::number(u) + " ";
        QTest::newRow(tag + "zero") << u << 0.0f << 1u;
        QTest::newRow(tag + "10u") << u << 10 * u << 1u;
        // nextafter() gives the very next float above the limit. Together with the row before, it
        // fails as soon as a comparison changes between "less" and "less or equal".
        QTest::newRow(tag + "above 10u") << u << std::nextafter(10 * u, 1e9f) << 2u;
        QTest::newRow(tag + "30u") << u << 30 * u << 2u;
        QTest::newRow(tag + "above 30u") << u << std::nextafter(30 * u, 1e9f) << 3u;
        QTest::newRow(tag + "80u") << u << 80 * u << 3u;
        QTest::newRow(tag + "above 80u") << u << std::nextafter(80 * u, 1e9f) << 4u;
        QTest::newRow(tag + "120u") << u << 120 * u << 4u;
        QTest::newRow(tag + "above 120u") << u << std::nextafter(120 * u, 1e9f) << 5u;
        QTest::newRow(tag + "150u") << u << 150 * u << 5u;
        QTest::newRow(tag + "above 150u") << u << std::nextafter(150 * u, 1e9f) << 6u;
        QTest::newRow(tag + "far") << u << 5000 * u << 6u;
    }
}

void TestRivArurModel::gradesDistanceByBand()
{
    QFETCH(float, unit);
    QFETCH(float, km);
    QFETCH(uint, grade);
    RivArurModel model;
    model.setScale(1000.0f, unit);
    model.gradeDistance(km);
    QCOMPARE(model.grade(), grade);
    // gradeDistance() takes kilometres, so the map scale of 1000 set above must leave the number
    // unchanged.
    QCOMPARE(model.lastDistanceKm(), km);
}

void TestRivArurModel::measuresPixelsWithTheMapScale_data()
{
    QTest::addColumn<float>("scale");
    QTest::addColumn<float>("unit");
    QTest::addColumn<QPointF>("offset");
    QTest::addColumn<float>("km");
    QTest::addColumn<uint>("grade");

    // Offset (6, 8) is 10 pixels long; at 1000 m per pixel that makes 10 km, still grade 1 because
    // the limit counts as the better side.
    QTest::newRow("10 px at 1 km/px") << 1000.0f << 1.0f << QPointF(6, 8) << 10.0f << 1u;
    QTest::newRow("11 px at 1 km/px") << 1000.0f << 1.0f << QPointF(11, 0) << 11.0f << 2u;
    // The unit widens the bands without changing the distance: 11 km stays 11 km but now lies
    // within 2 x 10.
    QTest::newRow("11 px, unit 2") << 1000.0f << 2.0f << QPointF(0, -11) << 11.0f << 1u;
    // With a scale of 1 a pixel is one metre, so 100 pixels give 0.1 km.
    QTest::newRow("no scale entry") << 1.0f << 1.0f << QPointF(60, 80) << 0.1f << 1u;
    // The sign of the offset does not matter: (-120, 160) is 200 pixels long, past the last limit
    // of 150.
    QTest::newRow("200 px at 1 km/px") << 1000.0f << 1.0f << QPointF(-120, 160) << 200.0f << 6u;
}

void TestRivArurModel::measuresPixelsWithTheMapScale()
{
    QFETCH(float, scale);
    QFETCH(float, unit);
    QFETCH(QPointF, offset);
    QFETCH(float, km);
    QFETCH(uint, grade);
    RivArurModel model;
    model.setScale(scale, unit);
    // The start point is away from zero, so the row passes only if the model measures the
    // difference of the two points.
    model.setFlagDistance(300, 400, 300 + offset.x(), 400 + offset.y());
    QCOMPARE(model.lastDistanceKm(), km);
    QCOMPARE(model.grade(), grade);
}

void TestRivArurModel::commentMatchesGradeAndAddsPoints_data()
{
    QTest::addColumn<float>("km");
    QTest::addColumn<QStringList>("comments");
    QTest::addColumn<QString>("points");
    QTest::addColumn<int>("value");

    // The points are 6 minus the grade. Their text begins with the space that parts it from the
    // comment.
    QTest::newRow("1") << 3.0f << QStringList {"Sehr genau!", "Exakt getroffen!", "Volltreffer!"}
                       << " 5 Punkte!" << 5;
    QTest::newRow("2") << 20.0f
                       << QStringList {"Das war gut!", "Schon dicht dran!",
                              "Da fehlt nicht mehr viel!"}
                       << " 4 Punkte" << 4;
    QTest::newRow("3") << 50.0f
                       << QStringList {"Schon ganz okay.", "Ganz ordentlich.",
                              "Das war in Ordnung."}
                       << " Gute 3 Punkte!" << 3;
    QTest::newRow("4") << 100.0f
                       << QStringList {"Passt noch nicht so recht.", "Sollte dichter dran sein.",
                              "Gerade so ausreichend."}
                       << " Nur 2 Punkte!" << 2;
    QTest::newRow("5") << 140.0f
                       << QStringList {"Da fehlt reichlich Training!", "Noch deutlich zu weit weg.",
                              "Das reicht noch lange nicht."}
                       << " 1 Punkt." << 1;
    QTest::newRow("6") << 151.0f
                       << QStringList {"Viel zu weit entfernt!", "Absolut daneben.",
                              "Komplett falsche Richtung."}
                       << " Keinen Punkt." << 0;
}

void TestRivArurModel::commentMatchesGradeAndAddsPoints()
{
    QFETCH(float, km);
    QFETCH(QStringList, comments);
    QFETCH(QString, points);
    QFETCH(int, value);
    RivArurModel model;
    // No setScale() call: the rows rely on a fresh model having bands of unit 1, where 140 km is
    // within the 150 limit and 151 km is past it.
    model.gradeDistance(km);
    // The comment is drawn at random: every draw must be one of the grade's three texts.
    QSet<QString> seen;
    // With three equally likely texts, the chance that 60 draws miss one is below one in a
    // billion, so the final count of 3 does not fail by bad luck.
    for (int i = 0; i < 60; ++i) {
        const QString text = model.commentText();
        QVERIFY2(text.endsWith(points), qPrintable(text));
        const QString comment = text.left(text.size() - points.size());
        QVERIFY2(comments.contains(comment), qPrintable(text));
        seen.insert(comment);
        // Every call books the points again, even for the same answer: at 5 points the total is 10
        // after the second call. A caller must therefore ask for the text once per answer.
        QCOMPARE(model.totalPoints(), value * (i + 1));
    }
    QCOMPARE(seen.size(), 3);
}

void TestRivArurModel::totalSumsTheRoundAndResets()
{
    RivArurModel model;
    model.setLastQuestionTaken(true);
    const float answers[] = {5.0f, 25.0f, 400.0f, 79.0f, 149.0f}; // grades 1, 2, 6, 3, 5
    for (float km : answers) {
        model.gradeDistance(km);
        // The text is dropped; the call is made for the points it adds. Without it the total would
        // stay 0.
        model.commentText();
    }
    QCOMPARE(model.totalPoints(), 5 + 4 + 0 + 3 + 1);
    model.reset();
    QCOMPARE(model.totalPoints(), 0);
    QVERIFY(!model.lastQuestionTaken());
}

void TestRivArurModel::notANumberKeepsTheGrade()
{
    RivArurModel model;
    model.gradeDistance(50.0f);
    // NaN compares false with every limit, so it could slip through to some band; the model has to
    // keep the 3 from 50 km instead.
    model.gradeDistance(std::numeric_limits<float>::quiet_NaN());
    QCOMPARE(model.grade(), 3u);
    // Infinity, unlike NaN, is an ordinary "too far" and gets the worst grade.
    model.gradeDistance(std::numeric_limits<float>::infinity());
    QCOMPARE(model.grade(), 6u);
}

void TestRivArurModel::deviationHasOneDecimal()
{
    RivArurModel model;
    model.gradeDistance(12.34f);
    // The decimal sign is a point although the text is German.
    QCOMPARE(model.deviationText(), QStringLiteral("Abweichung: 12.3 km"));
    model.gradeDistance(0.0f);
    QCOMPARE(model.deviationText(), QStringLiteral("Abweichung: 0.0 km"));
}

void TestRivArurModel::loadsThePoolAndEmptiesItOnBrokenFiles()
{
    QTemporaryDir dir;
    const QString good = dir.filePath(QStringLiteral("G_a.xml"));
    QFile file(good);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Width and height give the area the places' coordinates refer to. The names are deliberately
    // out of order, and neither a version nor an image height is given, so the defaults show
    // below.
    file.write("<rivarur name=\"m\" width=\"100\" height=\"50\" imgwidth=\"400\">"
               "<ebenen>land__rivers</ebenen>"
               "<keyword id=\"0\" name=\"Bonn\" x=\"10\" y=\"20\"/>"
               "<keyword id=\"1\" name=\"Aachen\" x=\"30\" y=\"40\"/>"
               "<keyword id=\"2\" name=\"Celle\" x=\"50\" y=\"10\"/></rivarur>");
    // Closing flushes the text to disk; the model opens the file by its path.
    file.close();
    const QString lesson = dir.filePath(QStringLiteral("A_a.xml"));
    QFile other(lesson);
    QVERIFY(other.open(QIODevice::WriteOnly));
    // This file also has a named keyword, so a reader that ignored the root element would wrongly
    // take Trier as a place.
    other.write("<lesson name=\"m\"><keyword name=\"Trier\"/></lesson>");
    other.close();

    RivArurModel model;
    // An empty path leaves the model unloaded, unlike a path to a missing file, which counts as
    // loaded with no places.
    model.load(QString(), 100, 50);
    QVERIFY(!model.isLoaded());
    model.load(good, 200, 100);
    QVERIFY(model.isLoaded());
    QCOMPARE(model.count(), 3);
    QCOMPARE(model.layers(), (QStringList {"land", "rivers"}));
    // The -1 marks the image height that the file does not state.
    QCOMPARE(model.imageSize(), QSizeF(400, -1));
    QVERIFY(model.version().isEmpty());
    // Name order; positions scaled to the map image size.
    QCOMPARE(model.nextQuestion(0).name, QStringLiteral("Aachen"));
    // Aachen stands at (30, 40) in a 100 x 50 area; loading for 200 x 100 doubles both values.
    QCOMPARE(QPointF(model.nextQuestion(0).x, model.nextQuestion(0).y), QPointF(60, 80));
    // An index outside the pool yields an empty place with id -1, not a failure.
    QCOMPARE(model.nextQuestion(3).name, QString());
    QCOMPARE(model.nextQuestion(-1).id, -1);
    model.removeAt(7);
    QCOMPARE(model.count(), 3);
    // Takes out Bonn, the second in name order. Later places move up, so Celle is now at 1 and
    // indexes held from before are stale.
    model.removeAt(1);
    QCOMPARE(model.count(), 2);
    QCOMPARE(model.nextQuestion(1).name, QStringLiteral("Celle"));

    // A missing file, a file of the other kind: loaded, no places, no layers of the last file.
    for (const QString &path : {dir.filePath(QStringLiteral("missing.xml")), lesson}) {
        // Loading the good file first gives each round places and layers to lose; otherwise empty
        // results would prove nothing.
        model.load(good, 200, 100);
        QCOMPARE(model.count(), 3);
        model.load(path, 200, 100);
        // isLoaded() does not promise any places, so count() has to be checked before a question
        // is drawn.
        QVERIFY(model.isLoaded());
        QCOMPARE(model.count(), 0);
        QVERIFY(model.layers().isEmpty());
    }
}

// Runs without a GUI application, so the model must not come to depend on one.
QTEST_GUILESS_MAIN(TestRivArurModel)
#include "tst_rivarurmodel.moc"
