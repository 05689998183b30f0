// The skin of the tool windows, dialogs, browser pages, home and options windows, built with
// the sample edition's colours at the display scale the test runs under (QT_FONT_DPI).
#include "../../ScreenTools.h"
#include "../../TestFolders.h"
#include "annotation/NoteTextWidgets.h"
#include "annotation/NotizItem.h"
#include "annotation/RichTextEdit.h"
#include "annotation/ZRTextEditor2.h"
#include "core/Settings.h"
#include "mainwindow/kit/Button.h"
#include "mainwindow/kit/LocationSelection.h"
#include "mainwindow/kit/UtilsItem.h"
#include "mainwindow/skin/MyUI.h"
#include "mainwindow/skin/SkinColors.h"
#include "mainwindow/skin/StyleSheets.h"
#include "products/ProxySettingWidget.h"
#include "products/ZRNetworkWidget.h"
#include "products/ZROptionen.h"
#include "ui_HomeWidget.h"
#include "ui_KartenDLWidget3.h"
#include "ui_LektionWidget.h"
#include "ui_LektionenWidget.h"
#include "ui_PageSzenen2.h"
#include "ui_ProduktSelectWidget.h"
#include "ui_Produktansicht.h"
#include "ui_ProxyAuthentication.h"
#include "ui_ProxySettingWidget.h"
#include "ui_ResultWidget5.h"
#include "ui_SzeneInputWidget2.h"
#include "ui_SzenenDetailsWidget.h"
#include "ui_TableWidgetUi2.h"
#include "ui_UbersichtenWidget2.h"
#include "ui_ViewSelection.h"
#include "ui_ZRNetworkInfo.h"
#include "ui_ZROptionen2.h"

#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTreeWidget>
#include <QtTest>
#include <cmath>
#include <memory>

namespace {
QStringList warnings;
QtMessageHandler previous = nullptr;

void collect(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtWarningMsg)
        warnings << message;
    previous(type, context, message);
}

template <class T> T *child(QObject *root, const char *name)
{
    return root->findChild<T *>(QLatin1String(name));
}

// A form record built on a plain widget, freed with it.
template <class Form, class Root = QWidget> struct Built
{
    Root root;
    Form form;
    Built() { form.setupUi(&root); }
};

// A form built and given its style.
template <class Form, class Root = QWidget>
std::unique_ptr<Built<Form, Root>> styled(void (MyUI::*style)(Form *))
{
    auto built = std::make_unique<Built<Form, Root>>();
    (MyUI::instance()->*style)(&built->form);
    return built;
}

// The skin's buttons draw their text in their own colour (the checked one when checked); a
// button that shows a picture has no text to read.
bool skinButtonInk(QWidget *w, QString *text, QColor *ink)
{
    auto *b = dynamic_cast<Button *>(w);
    if (!b)
        return false;
    if (b->pixmap.isNull()) {
        *text = b->text();
        *ink = b->isChecked() && b->checkedTextColor.alpha() ? b->checkedTextColor : b->textColor;
    }
    return true;
}

// Every shown, enabled text of the window that stands below 4.5:1 against its ground.
QStringList unreadableTexts(QWidget *top)
{
    return screentest::unreadableTexts(top, skinButtonInk);
}
} // namespace

class tst_WindowStyles : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir dir;
    double scale = 1;

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        Settings::setSettingsFilePath(dir.filePath("kartovia.conf"));
        // The sample edition's colour files, written by the sample data's own writer.
        const QString script
            = QStringLiteral("import sys; sys.path.insert(0, sys.argv[1]); import theme; "
                             "theme.write_colours(sys.argv[2], theme.PLATFORM_COLOURS); "
                             "theme.write_colours(sys.argv[3], theme.EDITION_COLOURS)");
        const QString platform = dir.filePath("platform.txt"),
                      edition = dir.filePath("edition.txt");
        QCOMPARE(QProcess::execute("python3",
                     {"-c", script, testtools::sourcePath("tools/sampledata"), platform, edition}),
            0);
        loadSkinColors(platform, false);
        loadSkinColors(edition, true);
        scale = QGuiApplication::primaryScreen()->logicalDotsPerInch() / 96.0;
        MyUI::setScale(scale);
        previous = qInstallMessageHandler(collect);
    }

    void cleanupTestCase() { qInstallMessageHandler(previous); }

    void init() { warnings.clear(); }

    void cleanup()
    {
        const QStringList parse = warnings.filter(QStringLiteral("Could not parse"));
        QVERIFY2(parse.isEmpty(), qPrintable(parse.join('\n')));
    }

    // Search legend swatches: 12 × scale truncated plus a one-pixel black frame.
    void resultSwatches()
    {
        Built<Ui::ResultWidget5> w;
        MyUI::instance()->styleResultWidget5(&w.form);
        w.root.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w.root));
        const int side = int(12 * scale) + 2;
        if (qFuzzyCompare(scale, 1.0))
            QCOMPARE(side, 14);
        if (qFuzzyCompare(scale, 1.25))
            QCOMPARE(side, 17);
        const struct
        {
            QLabel *label;
            int index;
        } swatches[] = {{w.form.lblPhy, 10}, {w.form.lblPol, 20}, {w.form.lblWirt, 30},
            {w.form.lblTopo, 40}, {w.form.lblBev, 50}};
        for (const auto &s : swatches) {
            const QImage img = s.label->pixmap(Qt::ReturnByValue).toImage();
            QCOMPARE(img.size(), QSize(side, side));
            QCOMPARE(img.pixelColor(0, 0), QColor(Qt::black));
            QCOMPARE(img.pixelColor(side - 1, side - 1), QColor(Qt::black));
            QCOMPARE(img.pixelColor(side / 2, side / 2), skinColor(s.index));
        }
        QVERIFY(!w.form.btnClose->pixmap.isNull());
        QCOMPARE(w.form.btnLegende->backgroundColor, skinColor(102));
    }

    void sceneTree()
    {
        Built<Ui::PageSzenen2> w;
        MyUI::instance()->styleSzenenDetailsWidget(w.form.szenenDetail->ui);
        MyUI::instance()->stylePageSzenen2(&w.form);
        w.root.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w.root));
        const QString px = QStringLiteral("icon-size: %1px").arg(25 * scale);
        QVERIFY2(w.form.tree->styleSheet().contains(px), qPrintable(w.form.tree->styleSheet()));
        if (qFuzzyCompare(scale, 1.25))
            QVERIFY(w.form.tree->styleSheet().contains("icon-size: 31.25px;"));
        // The page overrides the details panel's fields; the captions keep the panel's colour.
        Ui::SzenenDetailsWidget *d = w.form.szenenDetail->ui;
        for (QWidget *field :
            {static_cast<QWidget *>(d->lblTitel), static_cast<QWidget *>(d->lblProduktname),
                static_cast<QWidget *>(d->plainTextEdit)})
            QCOMPARE(field->styleSheet(),
                backgroundColorStyle(70) + "; " + colorStyle(100) + "; " + fontStyle(false) + ";");
        for (QWidget *caption : {d->label, d->label_2, d->label_3})
            QCOMPARE(caption->styleSheet(), backgroundColorStyle(103));
        QCOMPARE(w.form.btnReloadSzenenDir->backgroundColor, skinColor(101));
        QCOMPARE(w.form.btnReloadSzenenDir->pressedTextColor, skinColor(100));
    }

    // The page buttons of the options window, their margin and the proxy page's buttons,
    // which the network window colours differently.
    void optionsAndNetworkWindow()
    {
        ZROptionen options;
        Ui::ZROptionen2 *f = options.form();
        const QString margin = QStringLiteral("margin: %1px").arg(3 * scale);
        if (qFuzzyCompare(scale, 1.5))
            QCOMPARE(margin, QStringLiteral("margin: 4.5px"));
        for (Button *b : {f->btnStart, f->btnProxySetting, f->btnLizenz, f->btnUber, f->btnDSGVO}) {
            QCOMPARE(b->backgroundColor, skinColor(103));
            QCOMPARE(b->textColor, skinColor(120));
            QCOMPARE(b->checkedBackgroundColor, skinColor(141));
            QCOMPARE(b->checkedTextColor, skinColor(100));
            QCOMPARE(b->styleSheet(), margin);
        }
        Ui::ProxySettingWidget *inOptions
            = child<ProxySettingWidget>(&options, "proxySettings")->form();
        for (Button *b : {inOptions->btnOkay, inOptions->btnCancel, inOptions->btnTestProxy}) {
            QCOMPARE(b->backgroundColor, skinColor(101));
            QCOMPARE(b->textColor, skinColor(120));
        }
        QCOMPARE(f->btnApply->pressedBackgroundColor, skinColor(170));
        QCOMPARE(f->locationSelection->label()->styleSheet(),
            backgroundColorStyle(103) + ";" + colorStyle(110) + ";" + fontStyle(true) + ";");

        ZRNetworkWidget network;
        Ui::ProxySettingWidget *inNetwork
            = child<ProxySettingWidget>(&network, "proxysetting")->form();
        for (Button *b : {inNetwork->btnOkay, inNetwork->btnCancel, inNetwork->btnTestProxy})
            QCOMPARE(b->backgroundColor, skinColor(80));
        // The page's own colours survive: the pressed and disabled colours of its OK button.
        QCOMPARE(inNetwork->btnOkay->pressedBackgroundColor, skinColor(170));
        QCOMPARE(inNetwork->btnOkay->disabledColor.alpha(), int(0.3 * 255 + 0.5));
        QCOMPARE(child<QWidget>(&network, "widget_2")->styleSheet(), backgroundColorStyle(60));

        // The page alone keeps the button defaults apart from its OK button.
        ProxySettingWidget alone;
        QCOMPARE(alone.form()->btnCancel->backgroundColor, QColor(Qt::transparent));
        QCOMPARE(alone.form()->btnOkay->pressedTextColor, skinColor(100));
    }

    // The proxy login style with no dialog changes nothing, not even the header.
    void proxyLoginWithoutDialog()
    {
        Built<Ui::ProxyAuthentication, QDialog> w;
        MyUI::instance()->styleProxyAuthentication(&w.form, nullptr);
        QVERIFY(w.root.styleSheet().isEmpty());
        QVERIFY(w.form.widget1->styleSheet().isEmpty());
        QCOMPARE(w.form.btnOkay->backgroundColor, QColor(Qt::transparent));
        // The header bar keeps its form's look: no gradient on any of its parts.
        for (QWidget *part : w.form.header->findChildren<QWidget *>())
            QVERIFY2(part->styleSheet().isEmpty(), qPrintable(part->objectName()));
        MyUI::instance()->styleProxyAuthentication(&w.form, &w.root);
        QVERIFY(w.root.styleSheet().contains("#lblPass {"));
        QCOMPARE(w.form.btnOkay->backgroundColor, skinColor(70));
        QCOMPARE(w.form.btnOkay->textColor, skinColor(100));
    }

    // Every form styled: no sheet Qt cannot parse, every named icon found.
    void everyFormStyledWithIcons()
    {
        QWidget top;
        auto *layout = new QVBoxLayout(&top);
        auto add = [&](QWidget *w) { layout->addWidget(w); };

        auto result = styled(&MyUI::styleResultWidget5);
        auto scene = styled(&MyUI::styleSzeneInputWidget2);
        auto lesson = styled(&MyUI::styleLektionWidget);
        auto lessons = styled(&MyUI::styleLektionenWidget);
        auto info = styled<Ui::ZRNetworkInfo, QDialog>(&MyUI::styleNetworkInfo);
        auto overview = styled(&MyUI::styleUbersichtenWidget2);
        auto table = styled(&MyUI::styleTableWidgetUi2);
        auto views = styled(&MyUI::styleViewSelection);
        // The home form's edition page has no editions here; showing it resizes it all the same.
        auto home = styled(&MyUI::styleHomeWidget);
        auto select = styled(&MyUI::styleProduktSelectWidget);
        auto tile = styled(&MyUI::styleProduktansicht);
        auto downloads = styled(&MyUI::styleKartenDLWidget3);
        auto *editor = new ZRRichTextEdit2;
        for (QWidget *w : {&result->root, &scene->root, &lesson->root, &lessons->root,
                 static_cast<QWidget *>(&info->root), &overview->root, &table->root, &views->root,
                 &home->root, &select->root, &tile->root, &downloads->root,
                 static_cast<QWidget *>(editor)})
            add(w);
        top.show();
        QVERIFY(QTest::qWaitForWindowExposed(&top));
        // Polishing the shown widgets parses every sheet.
        for (QWidget *w : top.findChildren<QWidget *>())
            w->ensurePolished();

        const QList<Button *> named = {result->form.btnClose, overview->form.btnClose,
            home->form.btnClose, select->form.btnClose, select->form.btnNetwork,
            views->form.btnShowList, views->form.btnShowCoverflow, views->form.btnShowPreview,
            views->form.btnShowPreviewLarge};
        for (Button *b : named)
            QVERIFY2(!b->pixmap.isNull(), qPrintable(b->objectName()));
        for (Button *b : {views->form.btnShowList, views->form.btnShowPreviewLarge}) {
            QVERIFY(!b->activePixmap.isNull());
            QCOMPARE(b->activePixmap.size(), b->pixmap.size());
        }
        QVERIFY(home->form.lblVeltmar->pixmap() && !home->form.lblVeltmar->pixmap()->isNull());
        QVERIFY(select->form.lblVeltmar->pixmap() && !select->form.lblVeltmar->pixmap()->isNull());
        for (const char *name : {"Undo", "Redo", "Paste", "Link", "Bold", "Italic", "Underline",
                 "Image", "Left", "Center", "Right", "Justify", "Apply", "ResizeImage"}) {
            auto *item = child<UtilsItem>(editor, name);
            QVERIFY2(item && !item->button()->pixmap.isNull(), name);
        }
        auto *bold = child<UtilsItem>(editor, "Bold")->button();
        QCOMPARE(bold->checkedPixmapBackgroundColor, skinColor(70));
        QCOMPARE(lesson->form.btnLoesung->backgroundColor, skinColor(230));
        QCOMPARE(lessons->form.btnStartAufgabe->backgroundColor, skinColor(80));
        QCOMPARE(tile->form.btnApply->backgroundColor, skinColor(80));
    }

    // Every text of the first windows a teacher meets, and of the tool windows and dialogs,
    // stands out from its background by at least 4.5:1 in the sample theme.
    void textReadableOnItsBackground()
    {
        // The note outlives the window that carries its widget.
        auto note = std::make_unique<NotizItem5>(nullptr, nullptr);
        QWidget top;
        auto *layout = new QGridLayout(&top);
        int cell = 0;
        auto add = [&](QWidget *w) {
            layout->addWidget(w, cell / 4, cell % 4);
            ++cell;
        };
        auto scene = styled(&MyUI::styleSzeneInputWidget2);
        scene->form.lineFileNamen->setText(QStringLiteral("Meine Szene"));
        scene->form.lineTitel->setText(QStringLiteral("Deutschland"));
        auto lesson = styled(&MyUI::styleLektionWidget);
        auto lessons = styled(&MyUI::styleLektionenWidget);
        auto info = styled<Ui::ZRNetworkInfo, QDialog>(&MyUI::styleNetworkInfo);
        auto select = styled(&MyUI::styleProduktSelectWidget);
        select->form.lblName->setText(QStringLiteral("Kartovia")); // the program names it
        auto tile = styled(&MyUI::styleProduktansicht);
        tile->form.btnApply->setText(QStringLiteral("Auswählen"));
        auto downloads = styled(&MyUI::styleKartenDLWidget3);
        auto *options = new ZROptionen;
        auto *network = new ZRNetworkWidget;
        // The terms of use, the note editor and a note, each with a text of its own.
        auto *terms = new ZROptionen;
        terms->showPage(ZROptionen::Terms);
        auto *editor = new ZRTextEditor2(nullptr);
        editor->richTextEdit()->setText(QStringLiteral("<p>Die Elbe fließt nach Hamburg.</p>"));
        NotizWidget *noteWindow = note->noteWidget();
        noteWindow->textBrowser()->setText(
            QStringLiteral("<p style=\"font-size:8pt\">Hier liegt Erfurt.</p>"));
        for (QWidget *w :
            {&scene->root, &lesson->root, &lessons->root, static_cast<QWidget *>(&info->root),
                &select->root, &tile->root, &downloads->root, static_cast<QWidget *>(options),
                static_cast<QWidget *>(network), static_cast<QWidget *>(terms),
                static_cast<QWidget *>(editor), static_cast<QWidget *>(noteWindow)})
            add(w);
        top.show();
        QVERIFY(QTest::qWaitForWindowExposed(&top));
        for (QWidget *w : top.findChildren<QWidget *>())
            w->ensurePolished();
        const QStringList found = unreadableTexts(&top);
        QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
        // The terms of use keep their text off the page's edge.
        QPlainTextEdit *termsText = terms->form()->lizenzText;
        QVERIFY(termsText->isVisibleTo(&top));
        QVERIFY(!termsText->toPlainText().isEmpty());
        const QRect firstLine = termsText->cursorRect(QTextCursor(termsText->document()));
        QVERIFY2(termsText->viewport()->mapTo(termsText, firstLine.topLeft()).x() >= 8,
            qPrintable(QString::number(firstLine.x())));
        // The note took part in the check.
        QVERIFY(noteWindow->isVisibleTo(&top));
        // The check sees a pale text on a pale ground.
        auto *pale = new QLabel(QStringLiteral("Start"));
        pale->setStyleSheet(QStringLiteral("background: rgb(240, 240, 240); color: white;"));
        layout->addWidget(pale, 9, 0);
        QTRY_VERIFY(pale->isVisible());
        QCOMPARE(unreadableTexts(&top).size(), 1);
    }

    // The open list of a combo box shows its highlighted entry readably, under the program's
    // own sheet: the federal state of the options, the lesson and the number of exercises.
    void comboListHighlightReadable()
    {
        qApp->setStyleSheet(applicationStyleSheet());
        QWidget top;
        auto lessons = styled(&MyUI::styleLektionenWidget);
        auto *options = new ZROptionen;
        auto *layout = new QHBoxLayout(&top);
        layout->addWidget(&lessons->root);
        layout->addWidget(options);
        QComboBox *state = options->findChild<LocationSelection *>()->comboBox();
        QStringList found;
        for (QComboBox *box : {lessons->form.cbLektion, lessons->form.cbAnzahlAufgaben, state}) {
            if (box->count() < 2)
                box->addItems({QStringLiteral("Flüsse Europas"), QStringLiteral("Hauptstädte")});
            box->show();
        }
        top.show();
        QVERIFY(QTest::qWaitForWindowExposed(&top));
        for (QComboBox *box : {lessons->form.cbLektion, lessons->form.cbAnzahlAufgaben, state}) {
            QVERIFY2(box->isVisibleTo(&top), qPrintable(box->objectName()));
            const QString problem = screentest::unreadableHighlight(box, 1);
            if (!problem.isEmpty())
                found << problem;
        }
        qApp->setStyleSheet(QString());
        QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
    }

    // The options window as a user sees it; the picture is kept for a look.
    void optionsScreenshot()
    {
        ZROptionen options;
        options.resize(int(900 * scale), int(600 * scale));
        options.show();
        QVERIFY(QTest::qWaitForWindowExposed(&options));
        QTest::qWait(50);
        Ui::ZROptionen2 *f = options.form();
        // "Über", "Einstellungen", "Netzwerkeinstellungen" share one look.
        const QSize size = f->btnUber->size();
        for (Button *b : {f->btnStart, f->btnProxySetting})
            QCOMPARE(b->backgroundColor, f->btnUber->backgroundColor);
        QVERIFY(size.isValid());
        // Each page button is wide enough for its whole text at this display scale.
        for (Button *b : f->wButtons->findChildren<Button *>()) {
            const int text = QFontMetrics(b->font, b).horizontalAdvance(b->text());
            QVERIFY2(b->width() >= text, qPrintable(b->text()));
        }
        QDir().mkpath(testtools::buildPath("tests"));
        const QString name = qFuzzyCompare(scale, 1.0)
            ? QStringLiteral("skin-options.png")
            : QStringLiteral("skin-options-%1.png").arg(int(scale * 96));
        QVERIFY(options.grab().save(testtools::buildPath("tests/") + name));
    }
};

QTEST_MAIN(tst_WindowStyles)
#include "tst_windowstyles.moc"
