/*
 * Runs one word list through metaphoneKey() and through a Node script around the reference
 * library, and counts the keys that differ. The list starts with fixed words and grows by the
 * distinct names of the sample register. Each word is folded first, so both sides get the same
 * bytes. Keys are paired by position alone, which is why the folded list and the script's input
 * lines must stay in step.
 */
#include <QtTest>

#include "search/FoldText.h"
#include "search/SoundKeys.h"

#include "../../TestFolders.h"
#include "../../TestTools.h"

#include <QSqlDatabase>
#include <QSqlQuery>

// Our Double Metaphone against the npm package double-metaphone 2.0.1 (tools/oracles), on the
// folded names of the sample register and on words that reach the rules' rarer branches.
class TestMetaphone : public QObject
{
    Q_OBJECT

private slots:
    void matchesReferenceLibrary()
    {
        const QString oracle = testtools::sourcePath("tools/oracles/metaphone.mjs");
        if (!QFile::exists(testtools::sourcePath("tools/oracles/node_modules/double-metaphone")))
            QFAIL("the reference library is missing: run tools/install-deps.sh");

        QStringList words {"Caesar", "chianti", "Michael", "chemistry", "chorus", "orchestra",
            "architect", "Mc Hugh", "Czerny", "Wiecz", "focaccia", "accident", "bacchus", "succeed",
            "Mac Caffrey", "edge", "Edgar", "ghislane", "hugh", "laugh", "McLaughlin", "tagliaro",
            "ginger", "Gerd", "danger", "biaggi", "Jose", "San Jacinto", "Yankelovich",
            "Jankelowicz", "cabrillo", "gallegos", "dumb", "thumb", "campbell", "raspberry",
            "Thomas", "Thames", "Rogier", "Sugar", "Island", "Carlisle", "sholm", "school",
            "schooner", "Schenker", "schmidt", "Schneider", "Xavier", "Breaux", "Zhao", "Zola",
            "Arnoff", "Filipowicz", "Wasserman", "Womo", "Tichner", "nation", "Hochmeier",
            "Tagliaferro", "Abernathy", "lloyd", "Tchaikovsky", "Jaeger", "Heinrich", "Uomo",
            "smith", "XAXAXAXAXAXAXAXAXAXAXAXAXAXAXAXAXAXA", "Knoblauch", "Gnome", "Pneumatik",
            "Wright", "Psalm"};
        const QString registerFile
            = testtools::buildPath("sampledata/Material/Ressourcen/zr1_900100.db");
        int sampleNames = 0;
        // Without the file the count stays 0 and the check after the block fails, so the fixed
        // words alone cannot pass the test.
        if (QFile::exists(registerFile)) {
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "sample");
            db.setDatabaseName(registerFile);
            // Read-only access keeps the test from changing the sample or creating an empty
            // database. The option has to be set before open().
            db.setConnectOptions("QSQLITE_OPEN_READONLY");
            QVERIFY(db.open());
            QSqlQuery q("SELECT DISTINCT anzeigename FROM VeltmarDigital1Register ORDER BY 1", db);
            while (q.next()) {
                words << q.value(0).toString();
                ++sampleNames;
            }
        }
        // Runs after the block because the query and handle must be gone first. If no connection
        // was made, the call does nothing.
        QSqlDatabase::removeDatabase("sample");
        QVERIFY2(sampleNames > 1000,
            "the sample register is missing (cmake --build build --target sampledata)");

        // JavaScript's upper-casing lengthens a few letters (h with line below to H and a
        // combining mark), after which the reference reads past its own word; such words are
        // left out.
        QByteArray input;
        QList<QByteArray> folded;
        int skipped = 0;
        for (const QString &w : qAsConst(words)) {
            const QByteArray f = foldText(w.toUtf8(), SearchFold);
            const QString text = QString::fromUtf8(f);
            // One letter that becomes two changes the length: five letters with one such h turn
            // into six. The word is then dropped from both lists, so the positions still match.
            if (text.toUpper().size() != text.size()) {
                ++skipped;
                continue;
            }
            folded << f;
            input += f + '\n';
        }
        QTemporaryFile list;
        QVERIFY(list.open());
        list.write(input);
        // The script opens the file by name in another process, so buffered bytes must be written
        // out before it starts.
        list.flush();
        const auto r = testtools::run(QStringLiteral("node"), {oracle, list.fileName()});
        QCOMPARE(r.exitCode, 0);
        // A newline after the last key gives one empty piece more: "A\nB\n" splits into three for
        // two words. mid() cuts that off, and the next check catches output with too few pieces.
        const QList<QByteArray> expected = r.out.split('\n').mid(0, folded.size());
        QCOMPARE(expected.size(), folded.size());
        int differences = 0;
        for (int i = 0; i < folded.size(); ++i) {
            const QByteArray ours = metaphoneKey(folded[i]);
            // The reference key is cut to our maximum length, so a longer one counts as equal when
            // its start matches.
            const QByteArray theirs = expected[i].left(MetaphoneKeyLength);
            // Differences are logged and counted, not failed at once, so that one run shows them
            // all.
            if (ours != theirs) {
                ++differences;
                qWarning("%s: ours %s, reference %s", folded[i].constData(), ours.constData(),
                    theirs.constData());
            }
        }
        qInfo("double-metaphone comparison: %d names (%d from the sample register, %d left out), "
              "%d differences",
            int(folded.size()), sampleNames, skipped, differences);
        QCOMPARE(differences, 0);
    }
};

QTEST_GUILESS_MAIN(TestMetaphone)
#include "tst_metaphone.moc"
