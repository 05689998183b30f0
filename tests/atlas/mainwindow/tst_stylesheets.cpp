/*
 * Checks the skin's colour table and the style sheet texts built from it, first as plain strings
 * and finally against Qt's own parser. Colour cases write small tab-separated files, load them
 * with loadSkinColors() and read single entries back through skinColor(). The sheet cases look for
 * exact fragments at several UI scales, and the last case applies the sheets to live widgets while
 * a message handler gathers Qt's complaints. The UI scale is shared by the process too, so a case
 * sets it before it builds a sheet.
 */
#include "mainwindow/skin/MyUI.h"
#include "mainwindow/skin/SkinColors.h"
#include "mainwindow/skin/StyleSheets.h"

#include <QApplication>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

namespace {
// Lives at file scope because a Qt message handler is a plain function pointer and has no object
// to store into.
QStringList parseWarnings;

// Debug and info messages are dropped. Nothing is passed on to the previous handler, so warnings
// stay out of the test log while this one is installed.
void collect(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtWarningMsg || type == QtCriticalMsg)
        parseWarnings << message;
}
} // namespace

// The colour table is process-wide and only grows, so each case uses its own indices.
class TestStyleSheets : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir dir;

    // The file is closed when f goes out of scope, so the text is fully on disk before a caller
    // hands the path to the loader.
    QString writeColors(const QString &name, const QByteArray &text)
    {
        const QString path = dir.filePath(name);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(text);
        return path;
    }

private slots:
    // Qt Test runs this after each data row as well, and also when a failed check has left the
    // case early, so no scale leaks into the next one.
    void cleanup() { MyUI::setScale(1.0); }

    void colourFileLines_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<int>("index");
        QTest::addColumn<QColor>("expected");
        QTest::newRow("rgb") << QByteArray("1000\t51,51,51\n") << 1000 << QColor(51, 51, 51);
        QTest::newRow("alpha") << QByteArray("1001\t1,2,3,128\n") << 1001 << QColor(1, 2, 3, 128);
        // Only exactly four parts carry an alpha. With five, the first three make the colour and
        // it is opaque, so 4 does not become the alpha.
        QTest::newRow("five parts opaque")
            << QByteArray("1002\t1,2,3,4,5\n") << 1002 << QColor(1, 2, 3, 255);
        QTest::newRow("two parts invalid") << QByteArray("1003\t1,2\n") << 1003 << QColor();
        QTest::newRow("third field ignored")
            << QByteArray("1004\t9,8,7\tcomment\n") << 1004 << QColor(9, 8, 7);
        QTest::newRow("no tab adds nothing") << QByteArray("1005 1,2,3\n") << 1005 << QColor();
    }

    void colourFileLines()
    {
        QFETCH(QByteArray, line);
        QFETCH(int, index);
        QFETCH(QColor, expected);
        const QString path = writeColors(QString::number(index) + ".txt", line);
        const bool existed = skinColor(index).isValid();
        // With the flag false the first entry for an index wins, so an entry left by another case
        // would hide the line under test.
        QVERIFY(!existed);
        loadSkinColors(path, false);
        QCOMPARE(skinColor(index), expected);
    }

    // The flag of loadSkinColors() decides about duplicates. With false, 2000 keeps its first
    // value 1,1,1; with true, each later line replaces the entry, so 3,3,3 gives way to 4,4,4.
    // Index 2001 is absent from the second file and keeps its colour.
    void platformFirstWinsEditionLastWins()
    {
        loadSkinColors(
            writeColors("p.txt", "2000\t1,1,1\n2000\t2,2,2\n2001\t5,5,5\n2002\t7,7,7\n"), false);
        QCOMPARE(skinColor(2000), QColor(1, 1, 1));
        loadSkinColors(writeColors("e.txt", "2000\t3,3,3\n2000\t4,4,4\n2002\t1,2\n"), true);
        QCOMPARE(skinColor(2000), QColor(4, 4, 4));
        QCOMPARE(skinColor(2001), QColor(5, 5, 5));
        QVERIFY(!skinColor(2002).isValid()); // the edition's broken line replaces a valid colour
        QVERIFY(!skinColor(2999).isValid());
        // An empty path and a missing file both leave the table as it was.
        loadSkinColors(QString(), true);
        loadSkinColors(dir.filePath("missing.txt"), true);
        QCOMPARE(skinColor(2001), QColor(5, 5, 5));
    }

    void colourTexts()
    {
        // An invalid colour is written as black, and the alpha appears only when it is below 255.
        QCOMPARE(rgbText(QColor()), QStringLiteral("rgb(0, 0, 0)"));
        QCOMPARE(rgbText(QColor(1, 2, 3, 128)), QStringLiteral("rgba(1, 2, 3, 128)"));
        QCOMPARE(rgbText(QColor(1, 2, 3, 255)), QStringLiteral("rgb(1, 2, 3)"));
        QCOMPARE(backgroundColorStyle(3999), QStringLiteral("background-color: rgb(0, 0, 0)"));
        // The gradient text already ends in a semicolon, so appending "; }" yields two in a row.
        // The other builders' texts, such as the background colour above, end without one.
        QVERIFY((gradientStyle(3998, 3999, 0, 0, 1, 0) + "; }").endsWith(QLatin1String(");; }")));
        QCOMPARE(iconUrl(QStringLiteral("a\\b")), QStringLiteral(":/icons/a/b.png"));
        QCOMPARE(fontStyle(true), QStringLiteral("font: bold 8pt \"Verdana\""));
    }

    // Pixel lengths keep their fraction, 18 * 1.1 = 19.8 and 23 * 1.25 = 28.75. Point radii are
    // cut to whole numbers, so 8 * 1.1 = 8.8 stays at 8pt and 8 * 1.25 gives 10pt.
    void scaledSizes_data()
    {
        QTest::addColumn<double>("scale");
        QTest::addColumn<QString>("width");
        QTest::addColumn<QString>("radius");
        QTest::addColumn<QString>("handle");
        QTest::newRow("1") << 1.0 << "width: 18px"
                           << "border-radius: 8pt"
                           << "margin-left: -23px";
        QTest::newRow("1.1") << 1.1 << "width: 19.8px"
                             << "border-radius: 8pt"
                             << "margin-left: -25.3px";
        QTest::newRow("1.25") << 1.25 << "width: 22.5px"
                              << "border-radius: 10pt"
                              << "margin-left: -28.75px";
        QTest::newRow("1.5") << 1.5 << "width: 27px"
                             << "border-radius: 12pt"
                             << "margin-left: -34.5px";
    }

    void scaledSizes()
    {
        QFETCH(double, scale);
        QFETCH(QString, width);
        QFETCH(QString, radius);
        QFETCH(QString, handle);
        MyUI::setScale(scale);
        QVERIFY(menuStyle().contains(width));
        // The menu's font size must not follow the scale, unlike its widths.
        QVERIFY(menuStyle().contains(QLatin1String("8pt")));
        QVERIFY(searchLineEditStyle().contains(radius));
        QVERIFY(applicationStyleSheet().contains(handle));
    }

    void ruleSpacingIsExact()
    {
        QVERIFY(radioButtonStyle().contains(QLatin1String("::checked   {")));
        QVERIFY(verticalScrollBarStyle().contains(QLatin1String("rgb(0, 0, 0);  background"))
            || verticalScrollBarStyle().contains(QLatin1String(";  background")));
        const QString sheet = applicationStyleSheet();
        QVERIFY(sheet.contains(QLatin1String("#centralwidget #lblLogoBar { background-color: ")));
        // Rules are joined without any separator, so one closing brace touches the next selector.
        QVERIFY(sheet.contains(QLatin1String("; }#centralwidget #topBar {")));
        QVERIFY(sheet.endsWith(
            QLatin1String("#ResultLegende #widget { background-color: rgb(0, 0, 0); }")));
    }

    // Qt must take the whole program sheet without a single parse complaint.
    void applicationSheetParses_data()
    {
        QTest::addColumn<double>("scale");
        QTest::newRow("1") << 1.0;
        QTest::newRow("1.5") << 1.5;
    }

    void applicationSheetParses()
    {
        QFETCH(double, scale);
        MyUI::setScale(scale);
        const QString sheet = applicationStyleSheet();
        parseWarnings.clear();
        // Installed after the sheet is built and before it is set, so that parsing by Qt falls
        // inside the recorded span.
        QtMessageHandler old = qInstallMessageHandler(collect);
        qApp->setStyleSheet(sheet);
        QWidget w;
        auto *layout = new QHBoxLayout(&w);
        layout->addWidget(new QLabel(QStringLiteral("x")));
        // Item rules are parsed only when an item of that state is drawn.
        auto *tree = new QTreeWidget;
        auto *item = new QTreeWidgetItem(tree, {QStringLiteral("disabled")});
        item->setDisabled(true);
        new QTreeWidgetItem(tree, {QStringLiteral("enabled")});
        layout->addWidget(tree);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        tree->grab();
        QCoreApplication::processEvents();
        for (const QString &builder : {progressBarStyle(), menuStyle(), lineEditStyleWith(1, 2),
                 searchLineEditStyle(), comboBoxStyle(), pushButtonStyle(), dialogButtonBoxStyle(),
                 labelStyle(120), spinBoxStyle(), arialLabelStyle(1.5), arialBoldLabelStyle(1.2)}) {
            QWidget probe;
            probe.setStyleSheet(builder);
            // Resolves the widget's style rules without having to show it.
            probe.ensurePolished();
        }
        // Handler and application sheet are put back before the checks, because a failing QVERIFY2
        // returns at once and would leave both in place for later cases.
        qInstallMessageHandler(old);
        qApp->setStyleSheet(QString());
        // Only parse complaints count. Other warnings, for example from the platform plugin, do
        // not fail the case.
        for (const QString &m : parseWarnings)
            QVERIFY2(!m.contains(QLatin1String("Could not parse"))
                    && !m.contains(QLatin1String("parseColorValue")),
                qPrintable(m));
    }
};

QTEST_MAIN(TestStyleSheets)
#include "tst_stylesheets.moc"
