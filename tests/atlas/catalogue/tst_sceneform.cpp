// The save-scene form: its fields, buttons and the folder dialog.
#include "catalogue/SzeneInputWidget2.h"
#include "core/Settings.h"
#include "ui_SzeneInputWidget2.h"

#include "../../ScreenTools.h"
#include "../ProgramSkin.h"

#include <QApplication>
#include <QFileDialog>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

// Drives the save-scene form on its own, without the rest of the program. Settings and the working
// directory are first pointed at a temporary folder; each test then builds its own form, so the
// tests share only that folder and the settings. The two dialog tests start a timer before
// clicking the browse button, because that click returns only once the modal dialog has closed.
// The timer's slot finds the dialog, copies what is to be checked into local variables and rejects
// it.
class TestSceneForm : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir dir;

private slots:
    void initTestCase()
    {
        QCoreApplication::setApplicationName(QStringLiteral("Kartovia"));
        // The path has to be set before the first Settings object is used, or the value below
        // would land outside the temporary folder.
        Settings::setSettingsFilePath(dir.filePath(QStringLiteral("Kartovia.conf")));
        Settings(QStringLiteral("optionen")).setValue(QStringLiteral("standalone"), "1");
        QDir::setCurrent(dir.path());
    }

    void fieldsAndButtons()
    {
        SzeneInputWidget2 form;
        QCOMPARE(form.objectName(), QStringLiteral("szeneneingabewidget"));
        QVERIFY(form.withPreview());
        QCOMPARE(form.form()->lineFileNamen->placeholderText(), QStringLiteral("Szenenname"));
        QCOMPARE(form.form()->btnSzeneSpeichern->text(), QStringLiteral("Speichern"));

        form.setName(QStringLiteral("   "));
        QVERIFY(form.hasName()); // blanks count as a name
        form.setTitle(QStringLiteral("Titel"));
        form.setDescription(QStringLiteral("Zeile 1\nZeile 2"));
        QCOMPARE(form.title(), QStringLiteral("Titel"));
        QCOMPARE(form.description(), QStringLiteral("Zeile 1\nZeile 2"));
        form.setName(QString());
        form.setTitle(QString());
        QVERIFY(!form.hasName());
        QVERIFY(form.title().isEmpty());

        // Name and title are empty from here on, so the Return key below is tried without a name.
        QSignalSpy clicked(&form, &SzeneInputWidget2::signalClickedItem);
        QTest::mouseClick(form.form()->btnAbbrechen, Qt::LeftButton);
        // Return in the name field acts as "Speichern", also with an empty name.
        QTest::keyClick(form.form()->lineFileNamen, Qt::Key_Return);
        QTest::keyClick(form.form()->lineTitel, Qt::Key_Return);
        // Three inputs, two signals: Abbrechen sends 5733, Return in the name field sends 5732,
        // and Return in the title field sends none.
        QCOMPARE(clicked.count(), 2);
        QCOMPARE(clicked.at(0).first().toInt(), 5733);
        QCOMPARE(clicked.at(1).first().toInt(), 5732);

        // Showing empties the name; the preview choice stays as the user left it.
        form.form()->chkPreview->setChecked(false);
        form.setName(QStringLiteral("alt"));
        form.show();
        QVERIFY(!form.hasName());
        QVERIFY(!form.withPreview());
    }

    void cancelledDialogEmptiesNameAndFolder()
    {
        SzeneInputWidget2 form;
        form.setName(QStringLiteral("vorher"));
        QString caption;
        QString startFolder;
        // Polled: on a busy machine the dialog may come up late.
        QTimer poll;
        poll.setInterval(10);
        connect(&poll, &QTimer::timeout, [&] {
            // Null while no file dialog is the active modal widget; the next tick, 10 ms later,
            // tries again.
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            poll.stop();
            // Read before reject(), while the dialog is sure to exist.
            caption = dialog->windowTitle();
            startFolder = dialog->directory().absolutePath();
            dialog->reject();
        });
        poll.start();
        QTest::mouseClick(form.form()->btnSzeneDurchsuchen, Qt::LeftButton);
        QCOMPARE(caption, QStringLiteral("Szene speichern unter ..."));
        QCOMPARE(startFolder, QDir(dir.filePath(QStringLiteral("Benutzer/Szenen"))).absolutePath());
        // "vorher" is gone: cancelling clears the earlier name instead of keeping it.
        QVERIFY(!form.hasName());
        QVERIFY(form.lastFolder.isEmpty());
    }

    // The folder dialog under the program's style sheet (light captions for its dark panels,
    // borderless fields): its captions readable, its file-name field framed.
    void folderDialogReadable()
    {
        // Declared before the form, so it is destroyed after it.
        const screentest::ProgramSkin skin;
        QVERIFY(skin.isReady());
        SzeneInputWidget2 form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        screentest::DialogLook look;
        bool seen = false;
        QTimer poll;
        poll.setInterval(10);
        connect(&poll, &QTimer::timeout, [&] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            // Colours and frames are judged only once the dialog is on screen; if it is not yet
            // exposed, a later tick retries.
            if (!dialog || !dialog->isVisible() || !QTest::qWaitForWindowExposed(dialog))
                return;
            poll.stop();
            seen = true;
            look = screentest::dialogLook(dialog);
            dialog->reject();
        });
        poll.start();
        QTest::mouseClick(form.form()->btnSzeneDurchsuchen, Qt::LeftButton);
        QVERIFY(seen);
        // The lists of faults below would also be empty if nothing had been examined, so minimum
        // counts come first.
        QVERIFY(look.captions >= 3);
        QVERIFY(look.fields >= 1);
        QVERIFY2(look.unreadable.isEmpty(), qPrintable(look.unreadable.join(QStringLiteral("; "))));
        QVERIFY2(look.frameless.isEmpty(), qPrintable(look.frameless));
    }
};

QTEST_MAIN(TestSceneForm)
#include "tst_sceneform.moc"
