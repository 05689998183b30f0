/*
 * Lists the scene files of a user folder as a tree, shows the header of the clicked one and passes
 * a request to open it through a chain of checks. Both button groups end in
 * slotTopBarSzenenButtonClicked: the source buttons rebuild the tree, while load and delete act on
 * the first selected item. A load runs from loadSzene through loadSzeneChecked to selectSzene. If
 * maps have to be unpacked first, the path waits in pendingSzenePath until slotFinishedAll opens
 * it. Tree items carry a folder flag and, for files, the path; the slots tell rows apart by these
 * two.
 */
#include "browser/PageSzenen2.h"

#include "browser/BrowserContext.h"
#include "browser/SzenenDetailsWidget.h"
#include "browser/UbersichtenWidget2.h"
#include "catalogue/Szene.h"
#include "catalogue/ZRMapManager.h"
#include "core/AppContext.h"
#include "core/Messages.h"
#include "core/PlatformHost.h"
#include "core/PlattformFileStructure.h"
#include "core/ProduktContext.h"
#include "mainwindow/kit/MainWindowHost.h"
#include "mainwindow/skin/IconStore.h"
#include "mainwindow/skin/MyUI.h"
#include "mapview/ZRViewControl.h"
#include "products/Unzip2.h"
#include "ui_PageSzenen2.h"
#include "ui_SzenenDetailsWidget.h"

#include <QButtonGroup>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QUrl>

// Holds a path from the moment loadSzeneChecked finds missing maps until a later check finds all
// maps present. It is static, so all pages share one waiting scene.
QString PageSzenen2::pendingDownloadSzene;

namespace {

// Stands in for the edition when a scene header names none. belongsToRunningEdition and
// loadSzeneChecked both use it, so they agree about such files.
const char kDefaultEdition[] = "100001";

QIcon folderIcon(bool open)
{
    return QIcon(IconStore::icon(
        open ? QStringLiteral("szenen_ordner_auf") : QStringLiteral("szenen_ordner_zu")));
}

} // namespace

PageSzenen2::PageSzenen2(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::PageSzenen2)
    , sourceGroup(new QButtonGroup(this))
    , commandGroup(new QButtonGroup(this))
{
    ui->setupUi(this);
    MyUI::instance()->scaleLayouts({ui->verticalLayout_3, ui->horizontalLayout_2,
        ui->horizontalLayout_3, ui->verticalLayout_4, ui->verticalLayout, ui->verticalLayout_2});
    // Without this connection a scene whose maps are being unpacked would never be opened, as
    // slotFinishedAll is what resumes it.
    if (AppContext *a = browser::application())
        connect(a->unzipper(), &Unzip2::signalFinishedAll, this, &PageSzenen2::slotFinishedAll);
    connect(ui->tree, &QTreeWidget::itemClicked, this, &PageSzenen2::slotSzeneItemClicked);
    connect(
        ui->tree, &QTreeWidget::itemDoubleClicked, this, &PageSzenen2::slotSzeneItemDoubleClicked);
    connect(ui->tree, &QTreeWidget::itemSelectionChanged, this,
        &PageSzenen2::slotSzeneItemSelectionChanged);
    connect(ui->tree, &QTreeWidget::itemExpanded, this, &PageSzenen2::slotSzeneItemExpanded);
    connect(ui->tree, &QTreeWidget::itemCollapsed, this, &PageSzenen2::slotSzeneItemCollapsed);
    // The ids 0 and 1 are also the source numbers that folderName understands, so checkedId() can
    // be passed on as a source; it is -1 while no button is checked.
    sourceGroup->setExclusive(true);
    sourceGroup->addButton(ui->btnEigeneSzenen, 0);
    sourceGroup->addButton(ui->btnVeltmarSzenen, 1);
    ui->btnEigeneSzenen->hideUncheckedIndicator = true;
    // Commands have no lasting state, so the group is not exclusive. Both groups share one slot,
    // so these ids must stay distinct from 0 and 1 above.
    commandGroup->setExclusive(false);
    commandGroup->addButton(ui->btnSzenenVerzeichnis, 5);
    commandGroup->addButton(ui->btnReloadSzenenDir, 4);
    commandGroup->addButton(ui->szenenDetail->ui->btnSzeneLaden, 2);
    commandGroup->addButton(ui->szenenDetail->ui->btnSzeneLoschen, 3);
    connect(
        sourceGroup, &QButtonGroup::idClicked, this, &PageSzenen2::slotTopBarSzenenButtonClicked);
    connect(
        commandGroup, &QButtonGroup::idClicked, this, &PageSzenen2::slotTopBarSzenenButtonClicked);
    ui->tree->setFocusPolicy(Qt::NoFocus);
    // Qt delivers key events to the view itself and mouse events to its viewport, so eventFilter
    // has to be installed on both.
    ui->tree->installEventFilter(this);
    ui->tree->viewport()->installEventFilter(this);
    // Nothing is selected yet; slotSzeneItemSelectionChanged enables the two buttons once a scene
    // file is.
    ui->szenenDetail->ui->btnSzeneLaden->setEnabled(false);
    ui->szenenDetail->ui->btnSzeneLoschen->setEnabled(false);
    ui->trenner2->hide();
    retranslate();
    MyUI::instance()->stylePageSzenen2(ui);
}

PageSzenen2::~PageSzenen2()
{
    delete ui;
}

void PageSzenen2::retranslate()
{
    ui->btnEigeneSzenen->setText(tr("Eigene Szenen"));
    ui->btnEigeneSzenen->setToolTip(tr("Eigene Szenen laden"));
    ui->btnVeltmarSzenen->setText(tr("Veltmar-Szenen"));
    ui->btnVeltmarSzenen->setToolTip(tr("Veltmar-Szenen laden"));
    ui->btnReloadSzenenDir->setText(tr("Aktualisieren"));
    ui->btnReloadSzenenDir->setToolTip(tr("Ansicht aktualisieren"));
    ui->btnSzenenVerzeichnis->setText(tr("Bearbeiten"));
    ui->btnSzenenVerzeichnis->setToolTip(tr("Szenendateien im Explorer bearbeiten"));
    // Before a source was chosen the tree stays empty.
    if (sourceGroup->checkedId() >= 0)
        showSzenenDir(sourceGroup->checkedId());
    ui->szenenDetail->retranslate();
}

// Any value other than 0 and 1, including the -1 of an unchecked group, gives an empty name, which
// showSzenenDir turns into an empty tree.
QString PageSzenen2::folderName(int source)
{
    if (source == 0)
        return QStringLiteral("Szenen");
    if (source == 1)
        return QStringLiteral("VeltmarSzenen");
    return QString();
}

// Goes through click() because idClicked follows a click but not setChecked(); the slot then fills
// the tree and shows the buttons for own scenes.
void PageSzenen2::showEigeneSzenen()
{
    ui->btnEigeneSzenen->click();
}

// A negative source means the one currently checked.
void PageSzenen2::refresh(int source)
{
    showSzenenDir(source < 0 ? sourceGroup->checkedId() : source);
}

// Reads the folder from disk again on each call. Clearing the tree deletes its items and with them
// the selection, so the details panel is emptied as well.
void PageSzenen2::showSzenenDir(int source)
{
    const QString name = folderName(source);
    ui->tree->clear();
    if (!name.isEmpty()) {
        const QString root = browser::userFolder(name);
        if (!root.isEmpty())
            addSzenenItems(nullptr, root, QStringLiteral("zr"), 0);
    }
    ui->tree->resizeColumnToContents(0);
    ui->tree->expandAll();
    ui->szenenDetail->clearDetails();
}

// Adds the entries of one folder and calls itself for subfolders, folders before files and each
// sorted by name. The top call passes no parent and depth 0.
void PageSzenen2::addSzenenItems(
    QTreeWidgetItem *parent, const QString &folder, const QString &suffix, int depth)
{
    ui->tree->setHeaderHidden(true);
    const QFileInfoList entries = QDir(folder).entryInfoList(
        QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot, QDir::Name | QDir::DirsFirst);
    AppContext *a = browser::application();
    const double half = a ? a->halfScale() : 0.5;
    ProduktContext *p = browser::produkt();
    Szene *szene = p ? p->szene() : nullptr;
    for (const QFileInfo &entry : entries) {
        QTreeWidgetItem *item = nullptr;
        // Links are not followed: a link back up the tree would never end.
        if (entry.isSymLink())
            continue;
        // The comparison is case-sensitive and looks at the text after the last dot: "a.b.zr"
        // matches, "a.ZR" does not.
        if (entry.isFile() && entry.suffix() == suffix) {
            item = new QTreeWidgetItem;
            // A header that does not read gives the file name and the neutral icon.
            SzeneInfo *info = szene ? szene->readSzeneInfo(entry.filePath()) : nullptr;
            const QString iconName = info ? info->produkt : QStringLiteral("neutral");
            const QString title = info ? info->titel : QString();
            // Names can reach us with umlauts split into letter and accent, as some file systems
            // store them; form C joins them again for display.
            item->setText(0,
                (title.isEmpty() ? entry.completeBaseName() : title)
                    .normalized(QString::NormalizationForm_C));
            // The editions' scene icons lie in the platform theme ("Theme/Plattform", kind 7).
            const QString iconFile = PlattformFileStructure::sceneIconFile(iconName);
            QPixmap icon;
            // The size follows the display scale: at a factor of 0.5 an icon of 64 by 64 pixels
            // becomes 32 by 32. A missing or unreadable file falls back to the built-in neutral
            // icon, which is not scaled.
            if (!iconFile.isEmpty() && QFileInfo::exists(iconFile) && icon.load(iconFile))
                icon = icon.scaled(int(icon.width() * half), int(icon.height() * half),
                    Qt::KeepAspectRatio, Qt::SmoothTransformation);
            else
                icon = QPixmap(QStringLiteral(":/icons/%1.png").arg("szeneiconneutral"));
            item->setIcon(0, QIcon(icon));
            item->setData(0, SzenePathRole, entry.filePath());
            // Folder items get the flag but no path, so a path is present on scene files only.
            item->setData(0, SzeneFolderRole, false);
        } else if (entry.isDir() && entry.baseName() != QLatin1String("__MACOSX")) {
            item = new QTreeWidgetItem;
            item->setText(0, entry.completeBaseName().normalized(QString::NormalizationForm_C));
            item->setIcon(0, folderIcon(false));
            item->setData(0, SzeneFolderRole, true);
            // With a limit of 16, calls run at depths 0 to 15. A folder found at depth 15 is still
            // listed, but its contents are not read.
            if (depth + 1 < kMaxDepth)
                addSzenenItems(item, entry.filePath(), suffix, depth + 1);
        }
        // Files with another suffix and the skipped folder leave no item.
        if (!item)
            continue;
        // A folder is attached after its children were added, so each subtree enters the tree
        // complete.
        if (parent)
            parent->addChild(item);
        else
            ui->tree->addTopLevelItem(item);
    }
    // Only the top call adds this row, so an empty subfolder stays a plain folder. Without item
    // flags the row cannot be selected, which keeps load and delete disabled.
    if (!parent && entries.isEmpty()) {
        auto *placeholder = new QTreeWidgetItem;
        placeholder->setText(0, tr("Keine Szenen vorhanden"));
        placeholder->setFlags(Qt::NoItemFlags);
        ui->tree->addTopLevelItem(placeholder);
    }
}

// The order matters: size, readable header, then edition and maps, and only then the scene is
// opened. The result is also true when the opening is merely postponed.
bool PageSzenen2::loadSzene(const QString &path, bool)
{
    // Said here, where the user chose the scene: otherwise its header reads as no maps at all.
    if (Szene::isTooLarge(path)) {
        Szene::reportTooLarge(path);
        return false;
    }
    SzeneMapIds record;
    ProduktContext *p = browser::produkt();
    // A header that cannot be read names no edition: the file's own load error, never the
    // question whether to switch to another atlas.
    if (!Szene::readSzeneMapIds(path, &record)) {
        if (p && p->szene())
            p->szene()->reportUnreadable(path);
        return false;
    }
    const LoadCheck check = loadSzeneChecked(path, record.produkt, record.mapIds);
    // Later counts as success because the atlas switch or the unpacking is already under way;
    // Refused gives false.
    if (check != OpenNow)
        return check == Later;
    // OpenNow is returned only after loadSzeneChecked found a product context, so p needs no
    // further test from here on.
    ZRViewControl *control = p->viewControl();
    // The save question was already put by loadSzeneChecked. The flag is down only while
    // selectSzene runs and is raised again below whether or not the scene opened.
    control->askSaveArmed = false;
    const bool opened = p->szene()->selectSzene(path, false);
    if (opened) {
        // The overview closes only after a successful load; after a failure the user stays in the
        // list and can choose another scene.
        if (p->hasSkinManager())
            p->skinManager()->closeUbersichten();
        // A browser window of its own (not the main window's) closes too.
        auto *overview = qobject_cast<ZRUbersichtenWidget2 *>(window());
        // The cast gives null when the page sits in a window of another type.
        if (overview && overview->isVisible())
            overview->slotClose();
    }
    control->askSaveArmed = true;
    return opened;
}

// Shows no message and asks nothing: an empty path, a missing file, an unreadable header or no
// running product all simply give false.
bool PageSzenen2::belongsToRunningEdition(const QString &path)
{
    ProduktContext *p = browser::produkt();
    if (!p || path.isEmpty() || !QFileInfo::exists(path))
        return false;
    SzeneMapIds record;
    if (!Szene::readSzeneMapIds(path, &record))
        return false;
    const QString product
        = record.produkt.isEmpty() ? QLatin1String(kDefaultEdition) : record.produkt;
    return product == p->produktId();
}

// The checks run from the edition down to the single map, and the first one that fails decides.
// Needs the product context, the message box and the application; without any of them it refuses
// silently.
PageSzenen2::LoadCheck PageSzenen2::loadSzeneChecked(
    const QString &path, const QString &givenProduct, const QStringList &mapIds)
{
    const QString product = givenProduct.isEmpty() ? QLatin1String(kDefaultEdition) : givenProduct;
    ProduktContext *p = browser::produkt();
    Messages::Box *box = browser::messages();
    AppContext *a = browser::application();
    if (!p || !box || !a)
        return Refused;
    // Comes before the map checks, so the map ids of a foreign scene are never looked up in the
    // running edition. The path goes along with the switch, and a switch that does not start
    // counts as refused.
    if (product != p->produktId()) {
        const int answer = box->question(browser::topWidget(), tr("Achtung"),
            tr("Die zu ladene Szene enthält Inhalte eines anderen Atlas. Möchten Sie zu diesem "
               "Atlas wechseln?"),
            QMessageBox::Yes | QMessageBox::No);
        if (answer != QMessageBox::Yes)
            return Refused;
        return PlatformHost::current()->switchAtlas(product, path) ? Later : Refused;
    }
    // For a path containing "letzte Szene" the refusals 1 and 2 stay silent; the edition question
    // and the download request still appear.
    const bool quiet = path.contains(QLatin1String("letzte Szene"));
    const QString name = QFileInfo(path).completeBaseName();
    auto refuse = [&](int reason) {
        if (!quiet)
            box->information(browser::topWidget(), tr("Achtung"),
                tr("Die Szene \"%1\" kann nicht geladen werden (%2).").arg(name).arg(reason),
                QMessageBox::Ok);
        return Refused;
    };
    // Reason 1 means that the header lists no maps, reason 2 that there is no map manager or that
    // it does not know one of the ids.
    if (mapIds.isEmpty())
        return refuse(1);
    ZRMapManager *maps = browser::mapManager();
    // One unknown id is enough to refuse. As mapIds is not empty here, a null manager also ends in
    // this loop, so the code below can use maps without a test.
    for (const QString &id : mapIds)
        if (!maps || !maps->contains(id))
            return refuse(2);
    // Reached only if the manager knows this id; the refusal then comes without a message.
    if (mapIds.contains(QLatin1String("default")))
        return Refused;
    QStringList missing;
    for (const QString &id : mapIds)
        if (maps->isMapMissing(id))
            missing << id;
    ZRViewControl *control = p->viewControl();
    // A single missing map stops the load. The answer is Refused because nothing on this page
    // resumes the scene; its path stays in pendingDownloadSzene.
    if (!missing.isEmpty()) {
        control->askDownloadMissingMaps(missing);
        pendingDownloadSzene = path;
        return Refused;
    }
    // All maps are present now, so a scene still waiting for an earlier download is forgotten.
    pendingDownloadSzene.clear();
    QStringList packed;
    for (const QString &id : mapIds)
        if (maps->mapArchiveExists(id))
            packed << id;
    // Path and flag are set before the unpacking starts, so that slotFinishedAll finds them when
    // the finish signal arrives.
    if (!packed.isEmpty()) {
        pendingSzenePath = path;
        pendingSzeneLoad = true;
        control->unpackMaps(packed);
        return Later;
    }
    // Unsaved drawings: the user saves first and loads again later.
    return control->askSaveScene() ? Refused : OpenNow;
}

void PageSzenen2::slotTopBarSzenenButtonClicked(int id)
{
    // Deleting, editing and reloading are offered for own scenes only; deleteSzeneFile would
    // refuse files from the other source anyway.
    const QList<QWidget *> ownOnly {
        ui->szenenDetail->ui->btnSzeneLoschen, ui->btnSzenenVerzeichnis, ui->btnReloadSzenenDir};
    switch (id) {
    case 0:
    case 1:
        refresh(id);
        for (QWidget *w : ownOnly)
            w->setVisible(id == 0);
        break;
    case 3: deleteSelected(); break;
    case 4: showSzenenDir(sourceGroup->checkedId()); break;
    case 5:
        QDesktopServices::openUrl(
            QUrl::fromLocalFile(browser::userFolder(QStringLiteral("Szenen"))));
        break;
    // Both ids load the first selected item; 5731 belongs to none of the buttons registered in the
    // constructor.
    case 2:
    case 5731: {
        const QList<QTreeWidgetItem *> selected = ui->tree->selectedItems();
        if (!selected.isEmpty())
            loadSzene(selected.first()->data(0, SzenePathRole).toString());
        break;
    }
    default: break;
    }
}

// Compares canonical paths, in which links and ".." are resolved, so a link leading out of the
// folder is refused. The added slash keeps out neighbours: with the root "/u/Szenen",
// "/u/SzenenAlt/a.zr" does not match. A missing root gives an empty path and false.
bool PageSzenen2::deleteSzeneFile(const QString &path) const
{
    const QString root = QDir(browser::userFolder(QStringLiteral("Szenen"))).canonicalPath();
    const QFileInfo info(path);
    if (root.isEmpty() || !info.exists())
        return false;
    const QString file = info.canonicalFilePath();
    if (!file.startsWith(root + QLatin1Char('/')))
        return false;
    return QFile::remove(file);
}

void PageSzenen2::deleteSelected()
{
    const QList<QTreeWidgetItem *> selected = ui->tree->selectedItems();
    if (selected.isEmpty())
        return;
    // Path and title are copied up front, so the item itself is not needed once the question box
    // has run.
    const QString path = selected.first()->data(0, SzenePathRole).toString();
    const QString name = selected.first()->text(0);
    Messages::Box *box = browser::messages();
    if (!box)
        return;
    const int answer = box->question(browser::topWidget(), tr("Achtung"),
        tr("Möchten Sie die ausgewählte Szenen löschen?\n\"%1\"").arg(name),
        QMessageBox::Yes | QMessageBox::No);
    if (answer == QMessageBox::No)
        return;
    // The result is not evaluated: the refresh reads the folder again, so a file that could not be
    // removed reappears in the tree.
    deleteSzeneFile(path);
    refresh(sourceGroup->checkedId());
}

// Reads the header again at each click. Folders and files without a readable header empty the
// panel, so it never keeps the details of an earlier item.
void PageSzenen2::slotSzeneItemClicked(QTreeWidgetItem *item, int)
{
    if (!item)
        return;
    if (item->data(0, SzeneFolderRole).toBool()) {
        ui->szenenDetail->clearDetails();
        return;
    }
    const QString path = item->data(0, SzenePathRole).toString();
    ProduktContext *p = browser::produkt();
    SzeneInfo *info = p ? p->szene()->readSzeneInfo(path) : nullptr;
    if (info)
        ui->szenenDetail->showSzene(
            info->path, info->titel, info->description, info->produkt, info->preview);
    else
        ui->szenenDetail->clearDetails();
}

void PageSzenen2::slotSzeneItemDoubleClicked(QTreeWidgetItem *item, int)
{
    if (!item)
        return;
    if (item->data(0, SzeneFolderRole).toBool())
        ui->szenenDetail->clearDetails();
    else
        loadSzene(item->data(0, SzenePathRole).toString());
}

// The path test excludes the placeholder row, which has neither a folder flag nor a path. An empty
// selection disables both buttons.
void PageSzenen2::slotSzeneItemSelectionChanged()
{
    const QList<QTreeWidgetItem *> selected = ui->tree->selectedItems();
    const bool scene = !selected.isEmpty() && !selected.first()->data(0, SzeneFolderRole).toBool()
        && !selected.first()->data(0, SzenePathRole).toString().isEmpty();
    ui->szenenDetail->ui->btnSzeneLaden->setEnabled(scene);
    ui->szenenDetail->ui->btnSzeneLoschen->setEnabled(scene);
}

void PageSzenen2::slotSzeneItemExpanded(QTreeWidgetItem *item)
{
    // Folders without children keep the closed icon, including those at the depth limit whose
    // contents were not read.
    if (item && item->data(0, SzeneFolderRole).toBool() && item->childCount() > 0)
        item->setIcon(0, folderIcon(true));
}

void PageSzenen2::slotSzeneItemCollapsed(QTreeWidgetItem *item)
{
    if (item && item->data(0, SzeneFolderRole).toBool() && item->childCount() > 0)
        item->setIcon(0, folderIcon(false));
}

// The signal also arrives for unpacking that this page did not start; the flag tells the two
// apart.
void PageSzenen2::slotFinishedAll()
{
    if (!pendingSzeneLoad)
        return;
    // Lowered before the scene opens, so a further finish signal cannot load it a second time.
    pendingSzeneLoad = false;
    if (ProduktContext *p = browser::produkt())
        p->szene()->selectSzene(pendingSzenePath, false);
    pendingSzenePath.clear();
}

// Swallows mouse moves without a modifier key, so dragging does not extend the selection, and all
// key presses on the tree, so the keyboard neither moves nor searches in it.
bool PageSzenen2::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ui->tree->viewport() && event->type() == QEvent::MouseMove
        && static_cast<QMouseEvent *>(event)->modifiers() == Qt::NoModifier)
        return true;
    if (watched == ui->tree && event->type() == QEvent::KeyPress)
        return true;
    return QWidget::eventFilter(watched, event);
}
