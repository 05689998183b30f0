// The download page's run against our local content server: resources offered by the update
// list are fetched, checked, unpacked and copied into place; failing checks and cancel leave
// the material folder untouched.
#include "../../TestDesktop.h"
#include "../../UrlCatcher.h"
#include "DownloadPageFixture.h"

class TestDownloadPage : public DownloadPageFixture
{
    Q_OBJECT

    std::unique_ptr<nettest::ModalAnswerer> m_answerer;
    // Answers OK where a box has it (the installer offer), else its first button.
    nettest::ModalAnswerer &answerer()
    {
        if (!m_answerer) {
            m_answerer = std::make_unique<nettest::ModalAnswerer>([](QWidget *widget) {
                auto *box = qobject_cast<QMessageBox *>(widget);
                if (box && box->button(QMessageBox::Ok))
                    box->button(QMessageBox::Ok)->click();
                return box && box->button(QMessageBox::Ok);
            });
        }
        return *m_answerer;
    }
    // The user fetches the offered program with the page's button; the offer to install it
    // follows the unpacking and is accepted.
    void installProgramUpdate(Page &page)
    {
        m_answerer.reset();
        answerer();
        preparePage(page, "900102");
        QTreeWidgetItem *program = row(page, "Version: 99.0.0.0");
        QVERIFY(program);
        QCOMPARE(program->checkState(0), Qt::Checked);
        auto *load = page.widget.findChild<QAbstractButton *>("btnLaden");
        QTRY_VERIFY(load->isEnabled());
        load->click();
        QTRY_VERIFY_WITH_TIMEOUT(
            runBoxes(*m_answerer).join('\n').contains("Neueste Programmversion"), 60000);
    }
    // An ending program leaves no event loop running, not even a new one.
    static bool programEnding()
    {
        QEventLoop loop;
        QTimer::singleShot(200, &loop, [&loop] { loop.exit(1); });
        return loop.exec() == -1;
    }

private slots:
    void downloadsUnpacksAndCopies()
    {
        nettest::ModalAnswerer answerer;
        Page page;
        preparePage(page, "900100");
        QTreeWidgetItem *material = row(page, "k50");
        QVERIFY(material);
        QCOMPARE(state(material), int(KartenDLWidget3::New));
        QCOMPARE(material->checkState(0), Qt::Checked);
        QVERIFY(page.widget.findChild<QAbstractButton *>("btnLaden")->isEnabled());
        QSignalSpy reload(&page.widget, &KartenDLWidget3::signalCatalogueReload);
        page.widget.findChild<QAbstractButton *>("btnLaden")->click();
        QVERIFY(page.widget.isBusy());
        QVERIFY(reload.wait(60000));
        QCOMPARE(state(material), int(KartenDLWidget3::Loaded));
        QCOMPARE(state(row(page, "900100")), int(KartenDLWidget3::Loaded));
        QCOMPARE(state(row(page, "Datenbasis")), int(KartenDLWidget3::Loaded));
        QVERIFY(unpackedAsServed(page));
        // the server's list is now the edition's, in the material folder's "Ressourcen"
        QVERIFY(QFileInfo::exists(page.material.filePath("Ressourcen/zr1_900100.xml")));
        QVERIFY(!QFileInfo::exists(page.download.filePath("Material")));
        QVERIFY(QDir(page.download.path()).entryList({"*.zip"}).isEmpty());
        page.widget.setBusy(false);
        QVERIFY(!page.widget.findChild<QProgressBar *>("progressBar")->isVisible());
    }

    // A wrong reply hash, no hash at all, a file cut off, a server error or a server that
    // never answers marks the rows "Fehler"; nothing is unpacked, no list is saved (the
    // server's names a catalogue the edition does not have), and the run ends with the error
    // message alone: the page
    // reports no success. Both rows stay ticked (the theme, which arrives whole before the cut,
    // is not installed either), so "Auswahl laden" repeats the run at once, and against the
    // mended server that run installs both and records them.
    void refusesUnverifiedFiles_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("fault");
        QTest::addColumn<int>("idleTimeout");
        QTest::newRow("wrong hash") << "900100"
                                    << "hash=wrong" << 0;
        QTest::newRow("no hash anywhere") << "900101"
                                          << "hash=missing" << 0;
        QTest::newRow("cut off") << "900100"
                                 << "drop=50000" << 0;
        QTest::newRow("server error") << "900100"
                                      << "status=500" << 0;
        QTest::newRow("never answering") << "900100"
                                         << "stall=1" << 1500;
    }
    void refusesUnverifiedFiles()
    {
        QFETCH(QString, id);
        QFETCH(QString, fault);
        QFETCH(int, idleTimeout);
        nettest::ModalAnswerer answerer;
        Page page;
        preparePage(page, id);
        auto *selection = page.widget.findChild<QLabel *>("lblAllDownloadSize");
        const QString offered = selection->text();
        // A list an earlier, broken-off run left in the download folder is not this run's.
        writeFile(page.download.filePath("Material/Ressourcen/zr1_" + id + ".xml"),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<tpx><extras version=\"9\" "
            "update=\"9\"/><karte><ZRKART_ID>900100_099_01_01</ZRKART_ID></karte></tpx>\n");
        QVERIFY(m_server.control(fault));
        if (idleTimeout > 0)
            ZRNetworkManager::setTransferIdleTimeout(idleTimeout);
        QSignalSpy reload(&page.widget, &KartenDLWidget3::signalCatalogueReload);
        QSignalSpy failed(&page.widget, &KartenDLWidget3::signalRunFailed);
        auto *load = page.widget.findChild<QAbstractButton *>("btnLaden");
        QTest::mouseClick(load, Qt::LeftButton);
        const bool ended = failed.wait(60000) || reload.count() > 0;
        ZRNetworkManager::setTransferIdleTimeout(ZRNetworkManager::DefaultTransferIdleTimeout);
        QVERIFY(ended);
        QCOMPARE(reload.count(), 0);
        QVERIFY(!page.widget.isBusy());
        QTreeWidgetItem *material = row(page, "k50");
        QTreeWidgetItem *theme = row(page, id);
        QCOMPARE(state(material), int(KartenDLWidget3::Failed));
        QCOMPARE(material->checkState(0), Qt::Checked);
        QCOMPARE(theme->checkState(0), Qt::Checked);
        QVERIFY(state(theme) != int(KartenDLWidget3::Loaded));
        const QStringList boxes = runBoxes(answerer);
        QVERIFY2(boxes.size() == 1, qPrintable(boxes.join('\n')));
        QVERIFY(boxes.first().contains("Fehler beim Herunterladen"));
        QVERIFY(!QFileInfo::exists(page.material.filePath("900100_050_01_01")));
        QVERIFY(!QFileInfo::exists(page.data.filePath("Theme/900100")));
        QVERIFY(QDir(page.download.path()).entryList({"*.zip", "*.part"}).isEmpty());
        QByteArray list = savedList(page, id);
        QVERIFY2(list.isEmpty(), list.constData());

        // "Bitte wiederholen Sie den Vorgang": the button does, for the rows left ticked.
        QVERIFY(load->isEnabled());
        QCOMPARE(selection->text(), offered);
        QVERIFY(m_server.control("hash=correct&status=0&stall=0&drop=0"));
        QTest::mouseClick(load, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(reload.count() + failed.count() > 1, 60000);
        QCOMPARE(failed.count(), 1);
        QCOMPARE(reload.count(), 1);
        QCOMPARE(state(material), int(KartenDLWidget3::Loaded));
        QCOMPARE(state(theme), int(KartenDLWidget3::Loaded));
        QVERIFY(unpackedAsServed(page));
        list = savedList(page, id);
        for (const QString &entry : QStringList {"material id=\"k50\"", "theme id=\"" + id + "\""})
            QVERIFY2(QRegularExpression("<" + entry + ">\\s*<version>2</version>")
                         .match(QString::fromUtf8(list))
                         .hasMatch(),
                list.constData());
        QVERIFY2(list.contains("update=\"2\"") && list.contains("<ZRKART_ID>"), list.constData());
        QVERIFY2(runBoxes(answerer).size() == 1, qPrintable(answerer.boxes.join('\n')));
    }

    // The Register rows after a check, by installed list and server fault: a version reply
    // that fails its hash check brings the network notice ("OK" asks again, "Abbrechen" shows
    // the installed list); the installed list names the entries it records by their titles
    // and calls nothing loaded that it has no version of (a failed run leaves it so).
    void registerRowsAfterCheck_data()
    {
        QTest::addColumn<QString>("extras");
        QTest::addColumn<QString>("fault");
        QTest::addColumn<bool>("accept");
        QTest::addColumn<int>("notices");
        QTest::addColumn<QStringList>("rows");
        const QString unversioned = "<extras version=\"\" update=\"\"/>";
        const QString loaded = QString::number(KartenDLWidget3::Loaded);
        QTest::newRow("hash wrong, asked again")
            << unversioned << "hash=wrong" << true << 1
            << QStringList {"Datenbasis=" + QString::number(KartenDLWidget3::Update),
                   "k50=" + QString::number(KartenDLWidget3::New),
                   "900100=" + QString::number(KartenDLWidget3::New)};
        QTest::newRow("hash wrong, installed list")
            << unversioned << "hash=wrong" << false << 1 << QStringList();
        QTest::newRow("nothing new")
            << "<extras version=\"2\" update=\"2\"><theme id=\"900100\"><version>2</version>"
               "<title>Oberfläche</title></theme></extras>"
            << "" << false << 0 << QStringList {"Datenbasis=" + loaded, "Oberfläche=" + loaded};
    }
    void registerRowsAfterCheck()
    {
        QFETCH(QString, extras);
        QFETCH(QString, fault);
        QFETCH(bool, accept);
        QFETCH(int, notices);
        QFETCH(QStringList, rows);
        Page page;
        const QString list = page.edition.filePath("zr1_900100.xml");
        writeFile(list,
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<tpx>" + extras.toUtf8() + "</tpx>\n");
        page.updates.setEdition("900100", list);
        page.widget.setFolders(page.download.path(), page.material.path(), page.data.path());
        page.widget.setWorkers(m_unzipper.get(), m_copier.get(), &page.updates);
        page.widget.show();
        if (!fault.isEmpty())
            QVERIFY(m_server.control(fault));
        int shown = 0;
        nettest::ModalAnswerer answerer(nettest::answerNetworkNotice(
            shown, [&] { return accept && m_server.control("hash=correct"); }));
        QSignalSpy done(&page.updates, &UpdateManager::signalUpdates);
        QTest::mouseClick(
            page.widget.findChild<QAbstractButton *>("btnAktualisieren"), Qt::LeftButton);
        QVERIFY(done.wait(30000));
        QCOMPARE(shown, notices);
        QTreeWidgetItem *group = page.widget.groupItem("Register");
        QVERIFY(group);
        QStringList found;
        for (int i = 0; i < group->childCount(); ++i)
            found << group->child(i)->text(0) + "=" + QString::number(state(group->child(i)));
        QCOMPARE(found, rows);
    }

    // The server holds the transfer after its first bytes: the page shows how far it got, and
    // the catalogue that comes with the run is not yet loaded; a cancel then leaves nothing
    // behind and brings no message.
    void cancelLeavesNothing()
    {
        nettest::ModalAnswerer answerer;
        Page page;
        preparePage(page, "900100");
        QVERIFY(m_server.control("hold=150000"));
        QTreeWidgetItem *material = row(page, "k50");
        QTreeWidgetItem *database = row(page, "Datenbasis");
        QVERIFY(database);
        QCOMPARE(database->checkState(0), Qt::Checked);
        QTest::mouseClick(page.widget.findChild<QAbstractButton *>("btnLaden"), Qt::LeftButton);
        QCOMPARE(state(material), int(KartenDLWidget3::Downloading));
        QCOMPARE(state(database), int(KartenDLWidget3::Downloading));
        const QString part = page.download.filePath("karte50.zip.part");
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(part).size() >= 150000, 20000);
        auto *bar = page.widget.findChild<QProgressBar *>("progressBar");
        QTRY_VERIFY_WITH_TIMEOUT(bar->value() > 0, 5000);
        // Both packages make the run's total.
        const qint64 total = QFileInfo(m_root.filePath("pakete/karte50.zip")).size()
            + QFileInfo(m_root.filePath("pakete/theme50.zip")).size();
        QCOMPARE(bar->value(), int(150000 * 100 / total));
        QCOMPARE(page.widget.findChild<QLabel *>("lblDownloadSize")->text(),
            KartenDLWidget3::sizeText(150000));
        QVERIFY(material->data(1, KartenDLWidget3::ProgressRole).toInt() > 0);
        QCOMPARE(state(material), int(KartenDLWidget3::Downloading));
        QTest::mouseClick(page.widget.findChild<QAbstractButton *>("btnAbbrechen"), Qt::LeftButton);
        QVERIFY(!page.widget.isBusy());
        QCOMPARE(state(material), int(KartenDLWidget3::New));
        QCOMPARE(material->checkState(0), Qt::Checked);
        QCOMPARE(state(database), int(KartenDLWidget3::Update));
        QCOMPARE(database->checkState(0), Qt::Checked);
        QCOMPARE(
            page.widget.findChild<QLabel *>("lblDownloadSize")->text(), QStringLiteral("0.0 MB"));
        QTest::qWait(300);
        QVERIFY2(runBoxes(answerer).isEmpty(), qPrintable(answerer.boxes.join('\n')));
        QCOMPARE(QDir(page.material.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
            QStringList());
        QVERIFY(QDir(page.download.path()).entryList({"*.zip", "*.part"}).isEmpty());
    }

    static QStringList ticks(QTreeWidgetItem *group)
    {
        QStringList result;
        for (int i = 0; i < group->childCount(); ++i)
            result << group->child(i)->text(0) + "="
                    + QString::number(group->child(i)->checkState(0));
        return result;
    }
    static void clickTitle(QTreeWidget *tree, QTreeWidgetItem *item)
    {
        tree->scrollToItem(item);
        const QModelIndex index
            = tree->model()->index(tree->indexOfTopLevelItem(item), 0, QModelIndex());
        QTest::mouseClick(
            tree->viewport(), Qt::LeftButton, Qt::NoModifier, tree->visualRect(index).center());
    }
    // The next check, against the list the run saved as the installed one (the edition's own
    // when the run saved none).
    void checkAgain(Page &page, const QString &id)
    {
        const QString saved = page.material.filePath("Ressourcen/zr1_" + id + ".xml");
        if (QFileInfo::exists(saved))
            page.updates.setEdition(id, saved);
        QSignalSpy done(&page.updates, &UpdateManager::signalUpdates);
        QTest::mouseClick(
            page.widget.findChild<QAbstractButton *>("btnAktualisieren"), Qt::LeftButton);
        QVERIFY(done.wait(20000));
    }

    // After a cancel the Register rows, which the user cannot tick, are ticked as the check
    // offered them, and the group ticks them as on a fresh check; the next start fetches them,
    // and the run calls installed only what arrived.
    void cancelThenLoadFetchesTheOffer()
    {
        nettest::ModalAnswerer answerer;
        Page page;
        preparePage(page, "900100");
        auto *tree = page.widget.findChild<QTreeWidget *>("treeWidget");
        QTreeWidgetItem *group = page.widget.groupItem("Register");
        QVERIFY(group);
        clickTitle(tree, group);
        const QStringList fresh = ticks(group);
        QVERIFY2(!fresh.join(' ').contains("=0"), qPrintable(fresh.join(' ')));
        auto *selection = page.widget.findChild<QLabel *>("lblAllDownloadSize");
        const QString offered = selection->text();
        QVERIFY(m_server.control("hold=150000"));
        QTest::mouseClick(page.widget.findChild<QAbstractButton *>("btnLaden"), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(
            QFileInfo(page.download.filePath("karte50.zip.part")).size() >= 150000, 20000);
        QTest::mouseClick(page.widget.findChild<QAbstractButton *>("btnAbbrechen"), Qt::LeftButton);
        QVERIFY(!page.widget.isBusy());
        QCOMPARE(ticks(group), fresh);
        // The run can be started again at once, for all the rows of the offer.
        auto *load = page.widget.findChild<QAbstractButton *>("btnLaden");
        QVERIFY(load->isEnabled());
        QCOMPARE(selection->text(), offered);
        clickTitle(tree, group);
        QCOMPARE(ticks(group), fresh);

        // A check that takes its time (the server keeps its version reply; the notice after
        // the idle limit asks again): the rows left from the last offer start no run until it
        // has listed the new one, neither as they are nor ticked again.
        QVERIFY(m_server.control("hold=0&stall=1"));
        ZRNetworkManager::setTransferIdleTimeout(1500);
        int notices = 0;
        answerer.setHandler(
            nettest::answerNetworkNotice(notices, [&] { return m_server.control("stall=0"); }));
        QSignalSpy checked(&page.updates, &UpdateManager::signalUpdates);
        auto *refresh = page.widget.findChild<QAbstractButton *>("btnAktualisieren");
        QTest::mouseClick(refresh, Qt::LeftButton);
        QVERIFY(!refresh->isEnabled());
        QVERIFY2(!load->isEnabled(), "the load button is on during the check");
        QTest::mouseClick(load, Qt::LeftButton);
        QVERIFY2(!page.widget.isBusy(), "a run started during the check");
        clickTitle(tree, group);
        clickTitle(tree, group);
        QVERIFY(!load->isEnabled());
        const bool listed = checked.wait(30000);
        ZRNetworkManager::setTransferIdleTimeout(ZRNetworkManager::DefaultTransferIdleTimeout);
        QVERIFY(listed);
        QCOMPARE(notices, 1);
        QVERIFY(!page.widget.isBusy());
        // The rows of the new offer.
        group = page.widget.groupItem("Register");
        QVERIFY(group);
        QTRY_VERIFY(load->isEnabled());
        QCOMPARE(ticks(group), fresh);

        QVERIFY(m_server.control("hold=0"));
        QSignalSpy reload(&page.widget, &KartenDLWidget3::signalCatalogueReload);
        QSignalSpy failed(&page.widget, &KartenDLWidget3::signalRunFailed);
        QTest::mouseClick(load, Qt::LeftButton);
        // Nor can a check start while the run is busy.
        QVERIFY(page.widget.isBusy());
        QVERIFY(!refresh->isEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(reload.count() + failed.count() > 0, 60000);
        QCOMPARE(failed.count(), 0);
        QVERIFY(QFileInfo::exists(page.material.filePath("900100_050_01_01/Ebenen/a.bin")));
        QVERIFY(QFileInfo::exists(page.data.filePath("Theme/900100/vz_titel.txt")));
        page.widget.setBusy(false);
        checkAgain(page, "900100");
        QCOMPARE(state(row(page, "k50")), int(KartenDLWidget3::Loaded));
        QCOMPARE(state(row(page, "900100")), int(KartenDLWidget3::Loaded));
        QVERIFY2(runBoxes(answerer).isEmpty(), qPrintable(answerer.boxes.join('\n')));
    }

    // An offered package the run does not fetch keeps its installed version in the saved list
    // (here none: it stays out), so the next check offers it again; a run that installs
    // nothing saves no list and does not end as a success.
    void unfetchedOfferIsOfferedAgain_data()
    {
        QTest::addColumn<QStringList>("leftOut");
        QTest::addColumn<bool>("success");
        QTest::addColumn<QStringList>("next");
        const QString loaded = QString::number(KartenDLWidget3::Loaded);
        const QString update = QString::number(KartenDLWidget3::Update);
        const QString fresh = QString::number(KartenDLWidget3::New);
        QTest::newRow("theme left out")
            << QStringList {"900100"} << true
            << QStringList {"Datenbasis=" + update, "k50=" + loaded, "900100=" + fresh};
        QTest::newRow("catalogue alone")
            << QStringList {"k50", "900100"} << false
            << QStringList {"Datenbasis=" + update, "k50=" + fresh, "900100=" + fresh};
    }
    void unfetchedOfferIsOfferedAgain()
    {
        QFETCH(QStringList, leftOut);
        QFETCH(bool, success);
        QFETCH(QStringList, next);
        nettest::ModalAnswerer answerer;
        Page page;
        preparePage(page, "900100");
        // The page has no way to untick a Register row: this stands for rows a run leaves out.
        for (const QString &title : leftOut) {
            QVERIFY(row(page, title));
            row(page, title)->setCheckState(0, Qt::Unchecked);
        }
        QSignalSpy reload(&page.widget, &KartenDLWidget3::signalCatalogueReload);
        QSignalSpy failed(&page.widget, &KartenDLWidget3::signalRunFailed);
        QTest::mouseClick(page.widget.findChild<QAbstractButton *>("btnLaden"), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(reload.count() + failed.count() > 0, 60000);
        QCOMPARE(reload.count(), success ? 1 : 0);
        QVERIFY(!page.widget.isBusy() || success);
        QCOMPARE(QFileInfo::exists(page.material.filePath("900100_050_01_01/Ebenen/a.bin")),
            !leftOut.contains("k50"));
        QVERIFY(!QFileInfo::exists(page.data.filePath("Theme/900100")));
        const QByteArray list = savedList(page, "900100");
        if (success)
            QVERIFY2(list.contains("update=\"1\"") && !list.contains("<theme"), list.constData());
        else
            QVERIFY2(list.isEmpty(), list.constData());
        page.widget.setBusy(false);
        checkAgain(page, "900100");
        QTreeWidgetItem *group = page.widget.groupItem("Register");
        QStringList found;
        for (int i = 0; i < group->childCount(); ++i)
            found << group->child(i)->text(0) + "=" + QString::number(state(group->child(i)));
        QCOMPARE(found, next);
    }

    // Only a plain left click on an enabled row ticks or unticks it.
    void delegateToggles_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("toggles");
        QTest::newRow("left") << int(Qt::LeftButton) << int(Qt::NoModifier) << true << true;
        QTest::newRow("ctrl") << int(Qt::LeftButton) << int(Qt::ControlModifier) << true << false;
        QTest::newRow("shift") << int(Qt::LeftButton) << int(Qt::ShiftModifier) << true << false;
        QTest::newRow("right") << int(Qt::RightButton) << int(Qt::NoModifier) << true << false;
        QTest::newRow("disabled") << int(Qt::LeftButton) << int(Qt::NoModifier) << false << false;
    }
    void delegateToggles()
    {
        QFETCH(int, button);
        QFETCH(int, modifiers);
        QFETCH(bool, enabled);
        QFETCH(bool, toggles);
        KartenDLWidget3 page;
        auto *tree = page.findChild<QTreeWidget *>("treeWidget");
        auto *item = new QTreeWidgetItem(tree);
        item->setText(0, "Karte");
        item->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsSelectable
            | (enabled ? Qt::ItemIsEnabled : Qt::NoItemFlags));
        item->setCheckState(0, Qt::Unchecked);
        const QModelIndex index = tree->model()->index(0, 0);
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), Qt::MouseButton(button),
            Qt::MouseButton(button), Qt::KeyboardModifiers(modifiers));
        tree->itemDelegate()->editorEvent(&release, tree->model(), QStyleOptionViewItem(), index);
        QCOMPARE(int(item->checkState(0)), int(toggles ? Qt::Checked : Qt::Unchecked));
    }

    // A click on any cell of a row ticks the row's box in the title column, and the page counts
    // the row at once; a second click unticks it.
    void clickTicksRow_data()
    {
        QTest::addColumn<int>("column");
        QTest::newRow("title") << 0;
        QTest::newRow("progress") << 1;
        QTest::newRow("status") << 2;
    }
    void clickTicksRow()
    {
        QFETCH(int, column);
        KartenDLWidget3 page;
        auto *tree = page.findChild<QTreeWidget *>("treeWidget");
        auto *group = new QTreeWidgetItem(tree);
        group->setText(0, "Karten");
        group->setFlags(Qt::ItemIsSelectable | Qt::ItemIsUserCheckable | Qt::ItemIsAutoTristate
            | Qt::ItemIsEnabled);
        group->setCheckState(0, Qt::Unchecked);
        group->setData(1, KartenDLWidget3::ProgressRole, -1);
        auto *leaf = new QTreeWidgetItem(group);
        leaf->setText(0, "Karte");
        leaf->setFlags(Qt::ItemIsSelectable | Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
        leaf->setCheckState(0, Qt::Unchecked);
        leaf->setData(1, KartenDLWidget3::ProgressRole, -1);
        leaf->setData(2, KartenDLWidget3::StateRole, int(KartenDLWidget3::NotLoaded));
        leaf->setData(2, KartenDLWidget3::SizeRole, qlonglong(3 * 1048576));
        group->setExpanded(true);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        auto *total = page.findChild<QLabel *>("lblAllDownloadSize");
        auto *load = page.findChild<QAbstractButton *>("btnLaden");
        const QModelIndex cell = tree->model()->index(0, column, tree->model()->index(0, 0));
        const QPoint at = tree->visualRect(cell).center();

        QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        QCOMPARE(int(leaf->checkState(0)), int(Qt::Checked));
        for (int other : {1, 2})
            QVERIFY2(!leaf->data(other, Qt::CheckStateRole).isValid(), "a box in another column");
        QCOMPARE(total->text(), QStringLiteral("3.0 MB"));
        QVERIFY(load->isEnabled());

        QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        QCOMPARE(int(leaf->checkState(0)), int(Qt::Unchecked));
        QCOMPARE(total->text(), QStringLiteral("0.0 MB"));
        QVERIFY(!load->isEnabled());
    }

    // A change of language during a run keeps the run's button text.
    void languageSwitchDuringRun()
    {
        KartenDLWidget3 page;
        auto *load = page.findChild<QAbstractButton *>("btnLaden");
        page.setBusy(true);
        page.retranslate();
        QCOMPARE(load->text(), QStringLiteral("Laden.."));
        page.setBusy(false);
        page.retranslate();
        QCOMPARE(load->text(), QStringLiteral("Auswahl laden"));
    }

    void sizeTexts()
    {
        QCOMPARE(KartenDLWidget3::sizeText(0), QStringLiteral("0.0 MB"));
        QCOMPARE(KartenDLWidget3::sizeText(1572864), QStringLiteral("1.5 MB"));
        QCOMPARE(KartenDLWidget3::sizeText(1024LL * 1048576), QStringLiteral("1024.0 MB"));
        QCOMPARE(KartenDLWidget3::sizeText(2147483648LL), QStringLiteral("2.0 GB"));
    }

    // The desktop takes the installer (as xdg-open does, whatever follows) but no program is
    // registered for it: the program keeps running and says where the files are.
    void installerWithoutProgramIsLeftToTheUser()
    {
        TestDesktop desktop;
        UrlCatcher opened;
        QDesktopServices::setUrlHandler("file", &opened, "open");
        Page page;
        const QString installer = page.download.filePath("setup-99.exe");
        installProgramUpdate(page);
        QTRY_VERIFY_WITH_TIMEOUT(
            runBoxes(*m_answerer)
                .join('\n')
                .contains("Bitte installieren Sie die Aktualisierungen manuell"),
            60000);
        QDesktopServices::unsetUrlHandler("file");
        QCOMPARE(opened.mUrls, QList<QUrl> {QUrl::fromLocalFile(page.download.path())});
        QVERIFY(QFileInfo(installer).isFile());
        QVERIFY(!programEnding());
    }

    // Last: the started installer ends the event loops of the test program.
    void startedInstallerEndsTheProgram()
    {
        TestDesktop desktop;
        Page page;
        const QString installer = page.download.filePath("setup-99.exe");
        QVERIFY(desktop.registerHandler(installer));
        installProgramUpdate(page);
        QTRY_COMPARE_WITH_TIMEOUT(desktop.startedWith(), installer, 60000);
        QVERIFY(!runBoxes(*m_answerer).join('\n').contains("manuell"));
        QVERIFY(programEnding());
    }
};

QTEST_MAIN(TestDownloadPage)
#include "tst_downloadpage.moc"
