// The flypath dialog on a real engine with the stand-in's sample flypath loaded into the editor:
// speed start state, saving with the overwrite question, the table and its clicks (load and
// delete with its question), the small form and the pause caption.
#include "../base/DialogTestTools.h"

#include "../../../ScreenTools.h"

#include "../../../TestFolders.h"
#include "dialogs/base/QLineEditFocus.h"
#include "dialogs/flypath/CQtFlypathDialog.h"
#include "engine/CG3D_Engine.h"
#include "scenes/CG3D_LocalScene.h"
#include "scenes/CGL_ToolDraw.h"

#include <QCheckBox>
#include <QComboBox>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QtTest>

#include <memory>
#include <string>

Q_DECLARE_METATYPE(std::string)

namespace {

// The stand-in's sample flypath file, as its generator writes it.
QByteArray sampleFlight()
{
    const testtools::SToolResult r = testtools::runPython("-c",
        {"import sys; sys.path.insert(0, sys.argv[1]); import fileservice; "
         "sys.stdout.buffer.write(fileservice.sample_flight('lehrer'))",
            testtools::sourcePath("tools/globeserver")});
    return r.out;
}

} // namespace

class TestFlypathDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void speedStartsOnThree();
    void saveAndOverwrite();
    void saveWithoutRouteKeepsTheList();
    void umlautNameRoundTrip();
    void tableHeadersByLanguage_data();
    void tableHeadersByLanguage();
    void tableClicks();
    void deleteQuestionNamesTheFlypath_data();
    void deleteQuestionNamesTheFlypath();
    void questionsInTheEnglishInterface();
    void smallFormAndPauseCaption();
    void textsAreReadable();

private:
    QStringList names() const;

    QTemporaryDir mDir;
    QStringList mAsked;
    int mAnswer = 0;
    std::unique_ptr<CG3D_Engine> mEngine;
    std::unique_ptr<CQtFlypathDialog> mDialog;
};

void TestFlypathDialog::initTestCase()
{
    QVERIFY(mDir.isValid());
    QVERIFY(dialogtest::loadTexts(mDir.path()));
    qRegisterMetaType<std::string>("std::string");
    SetMessageBoxHandler([this](const SMessageBoxRequest &r) {
        mAsked << r.mText;
        return r.mButtons.isEmpty() ? 0 : mAnswer;
    });
}

void TestFlypathDialog::init()
{
    mAsked.clear();
    mAnswer = 0;
    const QString temp = mDir.filePath(QString::number(QDateTime::currentMSecsSinceEpoch()));
    QVERIFY(QDir().mkpath(temp));
    mEngine = std::make_unique<CG3D_Engine>();
    mEngine->mPaths.mTemp = QFile::encodeName(temp).toStdString();
    mDialog = std::make_unique<CQtFlypathDialog>(nullptr);
    mDialog->Init(mEngine.get());
    mDialog->SetLanguage(0);
    // An empty server list, and the sample flypath in the editor.
    mEngine->SetServerFlypathList(mEngine->WriteTempFile("flighlist_temp.txt", "", 0));
    const QByteArray flight = sampleFlight();
    QVERIFY(!flight.isEmpty());
    QVERIFY(mEngine->LoadServerFlypath(flight.constData(), flight.size()));
    // The running globe follows the route with the save button each frame.
    mDialog->UpdateSaveButton();
    QVERIFY(mDialog->pushButtonSavePath->isEnabled());
}

void TestFlypathDialog::cleanup()
{
    mDialog.reset();
    mEngine.reset();
    CQtFlypathDialog::StaticMiniStatus = false;
}

QStringList TestFlypathDialog::names() const
{
    QStringList out;
    for (int row = 0; row < mDialog->flypathTable->rowCount(); ++row)
        out << mDialog->flypathTable->item(row, 0)->text();
    return out;
}

void TestFlypathDialog::speedStartsOnThree()
{
    QCOMPARE(mDialog->comboBoxSpeed->currentText(), QString("3"));
    QCOMPARE(mDialog->comboBoxSpeed->count(), 10);
    CG3D_Engine fresh;
    QVERIFY(fresh.mFlySpeedIndex != 2);
    CQtFlypathDialog dialog(nullptr);
    dialog.Init(&fresh);
    QCOMPARE(fresh.mFlySpeedIndex, 2);
    // Later choices reach the engine.
    dialog.comboBoxSpeed->setCurrentIndex(9);
    QCOMPARE(fresh.mFlySpeedIndex, 9);
}

void TestFlypathDialog::saveAndOverwrite()
{
    QSignalSpy saved(mDialog.get(), &CQtFlypathDialog::SignalSaveFlightPath);
    mDialog->flypathNameEdit->setText(QString::fromUtf8("Rheinflug \u00fcber K\u00f6ln"));
    mDialog->pushButtonSavePath->click();
    QCOMPARE(saved.count(), 1);
    const std::string file = saved.at(0).at(0).value<std::string>();
    const QString path = QString::fromStdString(saved.at(0).at(1).value<std::string>());
    QCOMPARE(QString::fromStdString(file), QString("000001.xml"));
    QVERIFY(path.endsWith("/000001.xml"));
    // The written file is the flypath document with the name, readable by a real XML tool.
    QFile written(path);
    QVERIFY(written.open(QIODevice::ReadOnly));
    const QByteArray text = written.readAll();
    QVERIFY(text.contains("<name>Rheinflug \xc3\xbc"
                          "ber K\xc3\xb6ln</name>"));
    QCOMPARE(text.count("<vert>"), 5);
    QVERIFY(mAsked.isEmpty());

    // The same name again: the question; refused, nothing is sent.
    mAnswer = 1;
    mDialog->pushButtonSavePath->click();
    QCOMPARE(mAsked, QStringList {"Name existiert. Ueberschreiben?"});
    QCOMPARE(saved.count(), 1);
    // Accepted: the old entry goes first, so the file number is free again; listed once.
    mAnswer = 0;
    mDialog->pushButtonSavePath->click();
    QCOMPARE(saved.count(), 2);
    QCOMPARE(QString::fromStdString(saved.at(1).at(0).value<std::string>()), QString("000001.xml"));
    mDialog->FillFlypathTable();
    QCOMPARE(names(), QStringList {QString::fromUtf8("Rheinflug \u00fcber K\u00f6ln")});
}

// Saving after the route was deleted writes no file: the list keeps its entries, an overwrite
// keeps the old route's file, and a new name gets no entry without a file.
void TestFlypathDialog::saveWithoutRouteKeepsTheList()
{
    QSignalSpy saved(mDialog.get(), &CQtFlypathDialog::SignalSaveFlightPath);
    for (const char *name : {"Alpen", "Bern"}) {
        mDialog->flypathNameEdit->setText(name);
        mDialog->pushButtonSavePath->click();
    }
    QCOMPARE(saved.count(), 2);
    mDialog->pushButtonDeletePath->click();

    mAnswer = 0;
    mDialog->flypathNameEdit->setText("Alpen");
    mDialog->pushButtonSavePath->click();
    mDialog->flypathNameEdit->setText("Chur");
    mDialog->pushButtonSavePath->click();
    QCOMPARE(saved.count(), 2);
    std::string file;
    QVERIFY(mEngine->GetFlypathFilename("Alpen", file));
    QCOMPARE(QString::fromStdString(file), QString("000001.xml"));
    QVERIFY(!mEngine->GetFlypathFilename("Chur", file));
    QFile list(QString::fromStdString(mEngine->WriteServerFlypathList()));
    QVERIFY(list.open(QIODevice::ReadOnly));
    QCOMPARE(list.readAll(),
        QByteArray("SCENE\t1\tAlpen\t000001.xml\r\nSCENE\t2\tBern\t000002.xml\r\n"));
}

// A name with an umlaut keeps its UTF-8 bytes in the flypath file and in the list file, and
// a second engine reading both back shows and loads it under the same name.
void TestFlypathDialog::umlautNameRoundTrip()
{
    const QString name = QString::fromUtf8("\u00dcbungsflug & Co");
    const QByteArray utf8 = name.toUtf8();
    QSignalSpy saved(mDialog.get(), &CQtFlypathDialog::SignalSaveFlightPath);
    mDialog->flypathNameEdit->setText(name);
    mDialog->pushButtonSavePath->click();
    QCOMPARE(saved.count(), 1);
    QFile file(QString::fromStdString(saved.at(0).at(1).value<std::string>()));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray flypath = file.readAll();
    QVERIFY2(flypath.startsWith("<!-- [\xc3\x9c"
                                "bungsflug &#38; Co] -->\n"),
        flypath.left(40));
    QVERIFY(flypath.contains("<name>\xc3\x9c"
                             "bungsflug &#38; Co</name>\n"));
    QVERIFY(!flypath.contains("\xc3\x83"));
    // The XML behind the name comment is well formed UTF-8 for a real XML tool.
    const QString xmlPart = mDir.filePath("umlaut.xml");
    QFile part(xmlPart);
    QVERIFY(part.open(QIODevice::WriteOnly));
    part.write(flypath.mid(flypath.indexOf('\n') + 1));
    part.close();
    QCOMPARE(QProcess::execute("xmllint", {"--noout", xmlPart}), 0);
    QFile list(QString::fromStdString(mEngine->WriteServerFlypathList()));
    QVERIFY(list.open(QIODevice::ReadOnly));
    const QByteArray listBytes = list.readAll();
    QCOMPARE(listBytes, "SCENE\t1\t" + utf8 + "\t000001.xml\r\n");
    mDialog->FillFlypathTable();
    QCOMPARE(names(), QStringList {name});

    // Both files as the server gives them back to a fresh program.
    CG3D_Engine other;
    const QString temp = mDir.filePath("reload");
    QVERIFY(QDir().mkpath(temp));
    other.mPaths.mTemp = QFile::encodeName(temp).toStdString();
    CQtFlypathDialog dialog(nullptr);
    dialog.Init(&other);
    dialog.SetLanguage(0);
    other.SetServerFlypathList(
        other.WriteTempFile("flighlist_temp.txt", listBytes.constData(), listBytes.size()));
    dialog.FillFlypathTable();
    QCOMPARE(dialog.flypathTable->rowCount(), 1);
    QCOMPARE(dialog.flypathTable->item(0, 0)->text(), name);
    QSignalSpy load(&dialog, &CQtFlypathDialog::SignalLoadserverFlypath);
    emit dialog.flypathTable->cellClicked(0, 0);
    QCOMPARE(load.count(), 1);
    QCOMPARE(QString::fromStdString(load.at(0).at(0).value<std::string>()), QString("000001.xml"));
    QVERIFY(other.LoadServerFlypath(flypath.constData(), flypath.size()));
    QCOMPARE(int(other.mFlypathEdit->mPolygonList.front()->mVertices.size()), 5);
}

void TestFlypathDialog::tableHeadersByLanguage_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QStringList>("headers");
    QTest::addColumn<QString>("endless");
    QTest::newRow("German") << 0 << QStringList {"Flugpfad", QString::fromUtf8("L\u00f6schen")}
                            << "Endlos";
    QTest::newRow("English") << 1 << QStringList {"Flypath", "Delete"} << "Endless";
}

void TestFlypathDialog::tableHeadersByLanguage()
{
    QFETCH(int, language);
    QFETCH(QStringList, headers);
    mDialog->SetLanguage(language);
    mDialog->FillFlypathTable();
    QTableWidget *table = mDialog->flypathTable;
    QCOMPARE(table->horizontalHeaderItem(0)->text(), headers[0]);
    QCOMPARE(table->horizontalHeaderItem(1)->text(), headers[1]);
    QCOMPARE(table->columnWidth(0), 270);
    QCOMPARE(mDialog->pushButtonStartFly->text(), QString::fromUtf8(GetText(162)));
    QFETCH(QString, endless);
    QCOMPARE(mDialog->checkBoxEndlos->text(), endless);
}

void TestFlypathDialog::tableClicks()
{
    QSignalSpy load(mDialog.get(), &CQtFlypathDialog::SignalLoadserverFlypath);
    QSignalSpy remove(mDialog.get(), &CQtFlypathDialog::SignalDeleteServerFlypath);
    // An empty table: clicks do nothing.
    mDialog->FillFlypathTable();
    mDialog->SlotTableCellClicked(0, 0);
    mDialog->SlotTableCellClicked(0, 1);
    QCOMPARE(load.count() + remove.count(), 0);
    QVERIFY(mAsked.isEmpty());

    for (const char *name : {"Alpen", "Nordsee"}) {
        mDialog->flypathNameEdit->setText(name);
        mDialog->SlotSavePath();
    }
    {
        // The wastebasket comes from the program folder's icons.
        const QString program = mDir.filePath("program");
        QVERIFY(QDir().mkpath(program + "/daten/icons"));
        QImage basket(16, 16, QImage::Format_ARGB32);
        basket.fill(Qt::red);
        QVERIFY(basket.save(program + "/daten/icons/06_papierkorb.png"));
        const QString before = QDir::currentPath();
        QVERIFY(QDir::setCurrent(program));
        mDialog->FillFlypathTable();
        const QPixmap shown = mDialog->flypathTable->item(0, 1)->icon().pixmap(16, 16);
        QVERIFY(QDir::setCurrent(before));
        QVERIFY(!shown.isNull());
        QCOMPARE(shown.toImage().pixelColor(8, 8), QColor(Qt::red));
    }
    QCOMPARE(names(), (QStringList {"Alpen", "Nordsee"}));
    emit mDialog->flypathTable->cellClicked(1, 0);
    QCOMPARE(load.count(), 1);
    QCOMPARE(QString::fromStdString(load.at(0).at(0).value<std::string>()), QString("000002.xml"));

    // The wastebasket asks; "Nein" keeps the flypath.
    mAnswer = 1;
    emit mDialog->flypathTable->cellClicked(0, 1);
    QCOMPARE(mAsked, QStringList {QString::fromUtf8("Flugpfad \"Alpen\" wirklich l\u00f6schen?")});
    QCOMPARE(remove.count(), 0);
    mAnswer = 0;
    emit mDialog->flypathTable->cellClicked(0, 1);
    QCOMPARE(remove.count(), 1);
    QCOMPARE(
        QString::fromStdString(remove.at(0).at(0).value<std::string>()), QString("000001.xml"));
    // The list file written for the upload names only the one left.
    QFile list(QString::fromStdString(mEngine->WriteServerFlypathList()));
    QVERIFY(list.open(QIODevice::ReadOnly));
    QCOMPARE(list.readAll(), QByteArray("SCENE\t2\tNordsee\t000002.xml\r\n"));
    mDialog->FillFlypathTable();
    QCOMPARE(names(), QStringList {"Nordsee"});
}

void TestFlypathDialog::deleteQuestionNamesTheFlypath_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("Polish") << QString::fromUtf8("\u0141\u00f3d\u017a");
    QTest::newRow("en dash") << QString::fromUtf8("Praha \u2013 Brno");
    QTest::newRow("Cyrillic") << QString::fromUtf8("\u041c\u043e\u0441\u043a\u0432\u0430");
}

// A click on the wastebasket of a saved flypath asks about that name letter for letter.
void TestFlypathDialog::deleteQuestionNamesTheFlypath()
{
    QFETCH(QString, name);
    mDialog->flypathNameEdit->setText(name);
    mDialog->pushButtonSavePath->click();
    mDialog->FillFlypathTable();
    QCOMPARE(names(), QStringList {name});
    mDialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(mDialog.get()));
    QTableWidget *table = mDialog->flypathTable;
    QSignalSpy remove(mDialog.get(), &CQtFlypathDialog::SignalDeleteServerFlypath);
    mAnswer = 1;
    QTest::mouseClick(
        table->viewport(), Qt::LeftButton, {}, table->visualItemRect(table->item(0, 1)).center());
    QCOMPARE(mAsked,
        QStringList {"Flugpfad \"" + name + QString::fromUtf8("\" wirklich l\u00f6schen?")});
    QCOMPARE(remove.count(), 0);
    // "Ja" finds the flypath under that name.
    mAnswer = 0;
    QTest::mouseClick(
        table->viewport(), Qt::LeftButton, {}, table->visualItemRect(table->item(0, 1)).center());
    QCOMPARE(remove.count(), 1);
    QCOMPARE(
        QString::fromStdString(remove.at(0).at(0).value<std::string>()), QString("000001.xml"));
}

// In the English interface the delete and overwrite questions are English too.
void TestFlypathDialog::questionsInTheEnglishInterface()
{
    mDialog->SetLanguage(1);
    const QString name = QString::fromUtf8("Praha \u2013 Brno");
    mDialog->flypathNameEdit->setText(name);
    mDialog->pushButtonSavePath->click();
    mDialog->FillFlypathTable();
    mAnswer = 1;
    mDialog->pushButtonSavePath->click();
    mDialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(mDialog.get()));
    QTableWidget *table = mDialog->flypathTable;
    QTest::mouseClick(
        table->viewport(), Qt::LeftButton, {}, table->visualItemRect(table->item(0, 1)).center());
    QCOMPARE(mAsked,
        QStringList(
            {"A flypath of this name exists. Overwrite it?", "Delete flypath \"" + name + "\"?"}));
}

void TestFlypathDialog::smallFormAndPauseCaption()
{
    mDialog->resize(400, 423);
    mDialog->Mini(false); // restoring without a reduction changes nothing
    QCOMPARE(mDialog->height(), 423);
    mDialog->Mini(true);
    QCOMPARE(mDialog->height(), 67);
    mDialog->Mini(true); // the first remembered height stays
    mDialog->Mini(false);
    QCOMPARE(mDialog->height(), 423);
    mDialog->SetPlayButtonText(true);
    QCOMPARE(mDialog->pushButtonStopFly->text(), QString::fromUtf8(GetText(190)));
    mDialog->SetPlayButtonText(false);
    QCOMPARE(mDialog->pushButtonStopFly->text(), QString::fromUtf8(GetText(163)));

    // Line and endless boxes reach the engine; deleting the path empties the editor.
    mDialog->checkBoxEndlos->click();
    QVERIFY(mEngine->mFlyEndless);
    QSignalSpy helicopter(mDialog.get(), &CQtFlypathDialog::SignalSetHelicopterMode);
    mDialog->pushButtonDeletePath->click();
    QCOMPARE(helicopter.count(), 1);
    QVERIFY(mEngine->mFlypathEdit->mPolygonList.empty()
        || mEngine->mFlypathEdit->mPolygonList.front()->mVertices.empty());
}

// With the program's style sheet every text of the form, the check boxes "Fluglinie anzeigen"
// and "Endlos" among them, stands out from what is drawn under it.
void TestFlypathDialog::textsAreReadable()
{
    const QString sheet = dialogtest::programStyleSheet(mDir.path());
    QVERIFY(!sheet.isEmpty());
    qApp->setStyleSheet(sheet);
    const auto plain = qScopeGuard([] { qApp->setStyleSheet(QString()); });
    mDialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(mDialog.get()));
    QVERIFY(mDialog->checkBoxShowLine->isVisible() && mDialog->checkBoxEndlos->isVisible());
    const QStringList faint = screentest::unreadableTexts(mDialog.get());
    QVERIFY2(faint.isEmpty(), qPrintable(faint.join("\n")));
}

QTEST_MAIN(TestFlypathDialog)
#include "tst_flypathdialog.moc"
