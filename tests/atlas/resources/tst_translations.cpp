// The program's German and English translation files against the texts the atlas sources and
// forms ask for: lupdate lists the tr() texts, our own scan adds the texts that go through
// small translate() helpers lupdate cannot follow. The compiled English file must then turn
// real panels English.
#include "../../TestFolders.h"
#include "drawing/ZoomWidget.h"
#include "lessons/LessonCategories.h"
#include "mainwindow/kit/Toolbar.h"
#include "mainwindow/kit/UtilsItem.h"
#include "products/NetworkErrorReport.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSlider>
#include <QTemporaryDir>
#include <QTranslator>
#include <QXmlStreamReader>
#include <QtTest>

namespace {

// One message, either from a .ts file or from the scan of the sources. The pair of context and
// source is its identity in the tests below; the remaining fields describe the translation and its
// origin.
struct Entry
{
    QString context;
    QString source;
    QString translation;
    QStringList forms; // the translation, or one text per plural form of a count's text
    bool numerus = false;
    // Set by readTs from the translation element. Entries built by helperTexts keep the default,
    // which no test reads, since the finished state is looked up in the language files.
    bool finished = true;
    QStringList files; // where the sources use it (scanned texts only)
};

using Key = QPair<QString, QString>;

QString atlasDir()
{
    return testtools::sourcePath("atlas");
}

QString tsPath(const QString &language)
{
    return atlasDir() + QStringLiteral("/resources/zr_") + language + QStringLiteral(".ts");
}

// Reads the messages of a .ts file; locations are resolved against the file's folder.
bool readTs(const QString &path, QList<Entry> *entries, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = file.errorString();
        return false;
    }
    // lupdate is told to write absolute locations, other .ts files may hold relative ones.
    // Resolving against this folder handles both, because an absolute path passes through
    // unchanged.
    const QDir base = QFileInfo(path).absoluteDir();
    QXmlStreamReader xml(&file);
    QString context;
    Entry entry;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        // The reader walks the elements in document order: a context's name comes before its
        // messages and is kept for them, each message starts a fresh entry, and its translation
        // element completes and appends it. A message without a translation element therefore adds
        // nothing to the list.
        const QStringRef name = xml.name();
        if (name == QLatin1String("name")) {
            context = xml.readElementText();
        } else if (name == QLatin1String("message")) {
            entry = Entry();
            entry.context = context;
            entry.numerus
                = xml.attributes().value(QLatin1String("numerus")) == QLatin1String("yes");
        } else if (name == QLatin1String("source")) {
            entry.source = xml.readElementText();
        } else if (name == QLatin1String("location")) {
            entry.files << QFileInfo(
                base.absoluteFilePath(xml.attributes().value(QLatin1String("filename")).toString()))
                               .canonicalFilePath();
        } else if (name == QLatin1String("translation")) {
            // The attributes belong to the current start element, so the type has to be taken
            // before reading on to the text or the plural forms.
            const QString type = xml.attributes().value(QLatin1String("type")).toString();
            if (entry.numerus) {
                // Stops at the end tag of the translation. Other children are skipped whole, so
                // their text does not end up among the forms.
                while (xml.readNextStartElement()) {
                    if (xml.name() == QLatin1String("numerusform"))
                        entry.forms << xml.readElementText();
                    else
                        xml.skipCurrentElement();
                }
                entry.translation = entry.forms.value(0);
            } else {
                entry.translation = xml.readElementText();
                entry.forms = QStringList {entry.translation};
            }
            // Any type attribute, such as "unfinished" or "vanished", makes the entry unfinished.
            // So does an empty form: a null QString compares equal to an empty one, so one blank
            // plural form among filled ones is enough.
            entry.finished = type.isEmpty() && !entry.forms.contains(QString());
            entries->append(entry);
        }
    }
    // The loop also ends on malformed XML, so the error has to be told apart from the normal end
    // here. Entries read before the error stay in the caller's list.
    if (xml.hasError()) {
        *error = QStringLiteral("%1 at line %2").arg(xml.errorString()).arg(xml.lineNumber());
        return false;
    }
    return true;
}

// The text of adjacent C string literals ("a" "b"), escapes resolved; the sources are UTF-8.
QString literalText(const QString &literals)
{
    // Captures what stands between two quotes. A backslash is matched together with the character
    // after it, so an escaped quote does not end the literal.
    static const QRegularExpression literal(QStringLiteral(R"re("((?:[^"\\]|\\.)*)")re"));
    // The escapes are resolved on UTF-8 bytes. That cannot split an umlaut, as no byte of a
    // multi-byte character equals a backslash. The source text "Eins\n" "Zwei" gives Eins, a line
    // break and Zwei in one string.
    QByteArray bytes;
    auto it = literal.globalMatch(literals);
    while (it.hasNext()) {
        const QByteArray raw = it.next().captured(1).toUtf8();
        for (int i = 0; i < raw.size(); ++i) {
            if (raw[i] != '\\' || i + 1 == raw.size()) {
                bytes += raw[i];
                continue;
            }
            const char c = raw[++i];
            bytes += c == 'n' ? '\n' : c == 't' ? '\t' : c;
        }
    }
    return QString::fromUtf8(bytes);
}

// Texts passed to helpers of the form
//   QString name(const char *text) { return QCoreApplication::translate("Context", text); }
// Files whose helper is called "tr" are returned too: lupdate files their texts under the
// class, which is not where the program looks them up.
QList<Entry> helperTexts(QSet<QString> *trHelperFiles)
{
    // Capture 1 is the helper's name, 2 its parameter and 3 the context. The back reference \2
    // demands that the parameter itself is what gets translated, so a function that translates
    // something else does not count as a helper.
    static const QRegularExpression helper(QStringLiteral(
        R"re(QString\s+(\w+)\s*\(\s*const\s+char\s*\*\s*(\w+)\s*\)\s*\{\s*)re"
        R"re(return\s+QCoreApplication::translate\(\s*"([^"]*)"\s*,\s*\2\s*\)\s*;\s*\})re"));
    QList<Entry> found;
    QDirIterator files(atlasDir(), {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
        QDirIterator::Subdirectories);
    while (files.hasNext()) {
        // Canonical, like the locations in readTs, because initTestCase compares the two as plain
        // strings.
        const QString path = QFileInfo(files.next()).canonicalFilePath();
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QString code = QString::fromUtf8(file.readAll());
        auto helpers = helper.globalMatch(code);
        while (helpers.hasNext()) {
            const QRegularExpressionMatch h = helpers.next();
            if (h.captured(1) == QLatin1String("tr"))
                trHelperFiles->insert(path);
            // Matches calls whose whole argument is one or more string literals. The look-behind
            // rejects member and qualified calls (x.name, p->name, X::name) and longer names that
            // merely end in this one. The helper's own definition does not match either, as no
            // quote follows its bracket. Calls are searched in the helper's file alone.
            const QRegularExpression call(
                QStringLiteral(R"re((?<![\w.>:])%1\s*\(\s*((?:"(?:[^"\\]|\\.)*"\s*)+)\))re")
                    .arg(h.captured(1)));
            auto calls = call.globalMatch(code);
            while (calls.hasNext()) {
                Entry e;
                e.context = h.captured(3);
                e.source = literalText(calls.next().captured(1));
                e.files << path;
                found << e;
            }
        }
    }
    return found;
}

// The numbered markers of a text, repeats included. Sorting makes two texts comparable when a
// translation changes the word order: "%2 of %1" and "%1: %2" both give %1, %2, while a text that
// uses %1 twice differs from one that uses it once.
QStringList placeholders(const QString &text)
{
    static const QRegularExpression marker(QStringLiteral("%L?\\d+"));
    QStringList list;
    auto it = marker.globalMatch(text);
    while (it.hasNext())
        list << it.next().captured(0);
    list.sort();
    return list;
}

QString describe(const Entry &e)
{
    QStringList where;
    for (const QString &f : e.files)
        where << QDir(atlasDir()).relativeFilePath(f);
    // The three texts go into a single arg() call, which replaces in one pass. With chained calls
    // a source such as "Bewege %1 x: %2 y: %3" would have its own markers filled by the later
    // arguments.
    return QStringLiteral("  [%1] \"%2\" (%3)")
        .arg(e.context, e.source, where.join(QLatin1String(", ")));
}

} // namespace

// initTestCase fills both lists once and the tests only read them. everyTextHasAFinishedEntry
// compares the sources with the .ts files, filesAgree the two .ts files with each other. The last
// two tests use the compiled files from the resources and need neither list.
class tst_Translations : public QObject
{
    Q_OBJECT
private:
    QList<Entry> m_used; // what the sources and forms ask for
    QMap<QString, QList<Entry>> m_files; // language -> entries of zr_<language>.ts

private slots:
    void initTestCase()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString scan = dir.filePath(QStringLiteral("scan.ts"));
        QProcess lupdate;
        // Puts lupdate's error output into readAll(), so the failure message below shows it.
        lupdate.setProcessChannelMode(QProcess::MergedChannels);
        lupdate.start(QStringLiteral(LUPDATE_PROGRAM),
            {QStringLiteral("-no-obsolete"), QStringLiteral("-locations"),
                QStringLiteral("absolute"), QStringLiteral("-recursive"), atlasDir(),
                QStringLiteral("-ts"), scan});
        // Also false when the program could not be started, hence the process's error string as
        // the message.
        QVERIFY2(lupdate.waitForFinished(120000), qPrintable(lupdate.errorString()));
        QVERIFY2(lupdate.exitCode() == 0, lupdate.readAll().constData());

        QList<Entry> scanned;
        QString error;
        QVERIFY2(readTs(scan, &scanned, &error), qPrintable(error));
        QSet<QString> trHelperFiles;
        const QList<Entry> helpers = helperTexts(&trHelperFiles);
        for (const Entry &e : scanned) {
            // A text is dropped when all its locations lie in files with a helper called "tr",
            // where lupdate gives the wrong context. One location in another file keeps it, since
            // there the class context is right.
            bool elsewhere = false;
            for (const QString &f : e.files)
                elsewhere = elsewhere || !trHelperFiles.contains(f);
            if (elsewhere)
                m_used << e;
        }
        // Added after the filter, so the texts dropped above come back under the context their
        // helper really asks for.
        m_used << helpers;
        // The scan itself must see the panels, or an empty result would pass.
        QVERIFY(m_used.size() > 500);
        // Fails when the helper pattern no longer matches anything, which the count above might
        // not reveal.
        QVERIFY(!helpers.isEmpty());

        for (const QString &language : {QStringLiteral("de"), QStringLiteral("en")}) {
            QList<Entry> entries;
            QVERIFY2(readTs(tsPath(language), &entries, &error),
                qPrintable(tsPath(language) + QStringLiteral(": ") + error));
            m_files.insert(language, entries);
        }
    }

    void everyTextHasAFinishedEntry_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("German") << "de";
        QTest::newRow("English") << "en";
    }

    void everyTextHasAFinishedEntry()
    {
        QFETCH(QString, language);
        QHash<Key, bool> finished;
        // One finished entry is enough for a text, whichever order duplicates come in; the
        // duplicates themselves are reported by filesAgree.
        for (const Entry &e : m_files.value(language))
            finished[{e.context, e.source}] = finished.value({e.context, e.source}) || e.finished;
        QStringList missing;
        QSet<Key> reported;
        for (const Entry &e : m_used) {
            const Key key {e.context, e.source};
            // value() gives false for an unknown key, so an absent entry and an unfinished one are
            // reported alike. A text used in several calls is listed once.
            if (!finished.value(key) && !reported.contains(key)) {
                reported.insert(key);
                missing << describe(e);
            }
        }
        // The list is inserted last on purpose: its texts may contain %1 or %2, which a later
        // arg() would replace.
        QVERIFY2(missing.isEmpty(),
            qPrintable(QStringLiteral("zr_%1.ts lacks %2 text(s):\n%3")
                           .arg(language)
                           .arg(missing.size())
                           .arg(missing.join(QLatin1Char('\n')))));
    }

    // German entries repeat their source, English ones keep every placeholder, and both
    // files hold the same texts, each once.
    void filesAgree()
    {
        // Collected rather than checked one by one, so a single run shows every disagreement.
        QStringList faults;
        QHash<Key, QString> english;
        for (const Entry &e : m_files.value(QStringLiteral("en"))) {
            const Key key {e.context, e.source};
            if (english.contains(key))
                faults << QStringLiteral("twice in zr_en.ts:") + describe(e);
            english.insert(key, e.translation);
            for (const QString &form : e.forms) {
                // Each plural form is checked by itself against the source, so one form that lost
                // a marker is found even if the others are right.
                if (placeholders(form) != placeholders(e.source))
                    faults << QStringLiteral("placeholders differ in \"%1\"").arg(form);
            }
        }
        QSet<Key> german;
        for (const Entry &e : m_files.value(QStringLiteral("de"))) {
            const Key key {e.context, e.source};
            if (german.contains(key))
                faults << QStringLiteral("twice in zr_de.ts:") + describe(e);
            german.insert(key);
            // All forms must equal the source, for count texts too: with two forms, the source has
            // to occur twice.
            if (e.forms.count(e.source) != e.forms.size())
                faults << QStringLiteral("zr_de.ts changes the text:") + describe(e);
            if (!english.contains(key))
                faults << QStringLiteral("only in zr_de.ts:") + describe(e);
        }
        // The other direction of the check in the German loop. It has to wait until the German set
        // is complete.
        for (auto it = english.cbegin(); it != english.cend(); ++it) {
            if (!german.contains(it.key()))
                faults << QStringLiteral("only in zr_en.ts: [%1] \"%2\"")
                              .arg(it.key().first, it.key().second);
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    void compiledFilesTranslate_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("context");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("expected");
        QTest::newRow("tools panel") << "en"
                                     << "UtilsWidget"
                                     << "Zeichenwerkzeug"
                                     << "Drawing tool";
        QTest::newRow("drawing palette") << "en"
                                         << "PaletteWidget"
                                         << "Freihandlinie"
                                         << "Freehand line";
        QTest::newRow("text panel") << "en"
                                    << "FontUtilsWidget"
                                    << "Drehen im Uhrzeigersinn"
                                    << "Rotate clockwise";
        QTest::newRow("note window") << "en"
                                     << "NotizWidget"
                                     << "Notiz löschen"
                                     << "Delete note";
        QTest::newRow("note editor") << "en"
                                     << "ZRTextEditor2"
                                     << "Notiz Editor"
                                     << "Note editor";
        QTest::newRow("editor tool tip") << "en"
                                         << "ZRRichTextEdit2"
                                         << "Fett (Strg+B)"
                                         << "Bold (Ctrl+B)";
        QTest::newRow("toolbar") << "en"
                                 << "Toolbar"
                                 << "Geteilte Kartenansicht aufheben"
                                 << "Close the split map view";
        QTest::newRow("undo text") << "en"
                                   << "QObject"
                                   << "Bewege %1 x: %2 y: %3"
                                   << "Move %1 x: %2 y: %3";
        // Source and expected text are equal here, yet the row can fail: QTranslator returns a
        // null string for a text it does not hold, without falling back to the source.
        QTest::newRow("German") << "de"
                                << "UtilsWidget"
                                << "Zeichenwerkzeug"
                                << "Zeichenwerkzeug";
    }

    void compiledFilesTranslate()
    {
        QFETCH(QString, language);
        QFETCH(QString, context);
        QFETCH(QString, source);
        QFETCH(QString, expected);
        QTranslator translator;
        QVERIFY(translator.load(QStringLiteral(":/lang/zr_") + language + QStringLiteral(".qm")));
        // The translator looks texts up by their UTF-8 bytes, which matters for sources with
        // umlauts such as "Notiz löschen".
        QCOMPARE(translator.translate(context.toUtf8().constData(), source.toUtf8().constData()),
            expected);
    }

    // With the English file installed the panels and messages come up English, which also
    // proves the texts sit in the contexts the program asks.
    void panelsComeUpEnglish()
    {
        QTranslator english;
        QVERIFY(english.load(QStringLiteral(":/lang/zr_en.qm")));
        // Must come before the panels are built, so that texts they look up while being
        // constructed are already English.
        QVERIFY(QCoreApplication::installTranslator(&english));
        // Runs on a failed comparison too, which returns early, so English does not leak into
        // later tests. Being declared after the translator, it takes it out while it still exists.
        auto restore = qScopeGuard([&english] { QCoreApplication::removeTranslator(&english); });

        ZoomWidget zoom;
        QCOMPARE(zoom.item(QStringLiteral("ZoomPlus"))->toolTip(), QStringLiteral("Zoom in"));
        QCOMPARE(zoom.findChild<QSlider *>(QStringLiteral("zoomSlider"))->toolTip(),
            QStringLiteral("Zoom slider"));

        Toolbar toolbar;
        QCOMPARE(toolbar.item(QStringLiteral("TB_Save"))->toolTip(),
            QStringLiteral("Save the current scene"));
        QCOMPARE(toolbar.item(QStringLiteral("TB_VerticalView"))->toolTip(),
            QStringLiteral("Split the map view vertically"));

        NetworkErrorReport report;
        // An error code with no text of its own: the whole sentence expected below has to come
        // from the report's translated messages.
        report.set(1, QString());
        QCOMPARE(report.message(QString()),
            QStringLiteral("Network error: The server refused the connection (the server is not "
                           "accepting requests)."));
        QCOMPARE(LessonCategories::noCategory(), QStringLiteral("No category"));
    }
};

// Creates the application object that the widgets above need before they can be constructed.
QTEST_MAIN(tst_Translations)
#include "tst_translations.moc"
