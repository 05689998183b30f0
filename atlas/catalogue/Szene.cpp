/*
 * Writes, opens and lists scene files: XML documents with a title, a description, a preview and
 * the state of a view control. A save runs from slotClickedItem through saveSzene to writeSzene,
 * with a delayed detour through slotSave when the snapshot tool supplies the preview. Opening runs
 * from selectSzene through openOrRemoveSzene to readSzene, which reports success in m_viewApplied.
 * Header queries go through readSzeneHeaderFile instead of building a QDomDocument. Saving and
 * readSzeneInfo share one SzeneInfo object, so each overwrites what the other left there.
 */
#include "catalogue/Szene.h"

#include "catalogue/SzeneDocument.h"
#include "catalogue/SzeneInputWidget2.h"
#include "core/AppContext.h"
#include "core/CommandLine.h"
#include "core/Messages.h"
#include "core/ProduktContext.h"
#include "core/SafeSave.h"
#include "core/Settings.h"
#include "core/ShellHooks.h"
#include "core/XmlContent.h"
#include "drawing/UtilsWidget.h"
#include "imagelib/PictureLimit.h"
#include "mainwindow/kit/MainWindowHost.h"
#include "mapview/SnapShot.h"
#include "mapview/ZRViewControl.h"

#include <QBuffer>
#include <QDebug>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QSaveFile>
#include <QTextStream>
#include <QTimer>

#include <algorithm>

#include <sys/stat.h>

namespace {

QWidget *szeneTopWidget()
{
    return ShellHooks::topWidget();
}

// Without a message box the result is NoButton. Callers that ask a question compare with Yes, so
// nothing is overwritten or deleted when the question cannot be shown.
int message(QMessageBox::Icon kind, const QString &title, const QString &text,
    QMessageBox::StandardButtons buttons = QMessageBox::Ok)
{
    Messages::Box *box = Messages::shared();
    if (!box)
        return QMessageBox::NoButton;
    switch (kind) {
    case QMessageBox::Question: return box->question(szeneTopWidget(), title, text, buttons);
    case QMessageBox::Critical: return box->critical(szeneTopWidget(), title, text, buttons);
    case QMessageBox::Warning: return box->warning(szeneTopWidget(), title, text, buttons);
    default: return box->information(szeneTopWidget(), title, text, buttons);
    }
}

QString baseName(const QString &path)
{
    return QFileInfo(path).completeBaseName();
}

// A save names the file it writes to only where the file system gives no unnamed one, as the
// scene's name, a dot and six letters or digits; a kill before its rename leaves that file. A
// teacher's own copies can be named the same way, so only the very file a save wrote is ever
// removed: while a save runs, a hidden marker beside the scene holds the device and inode of the
// file the save writes to, and is removed once the save has renamed or dropped it.
QString saveMarkerPath(const QString &path)
{
    const QFileInfo target(path);
    return target.absoluteDir().filePath(
        QLatin1Char('.') + target.fileName() + QStringLiteral(".speichert"));
}

// For the scene "Ausflug.zr" the prefix is "Ausflug.zr." with 11 characters, so
// "Ausflug.zr.aB3xY9" with 17 matches. The limit of 128 is needed because isLetterOrNumber also
// accepts letters outside ASCII.
bool isSaveTemporaryName(const QString &name, const QString &prefix)
{
    if (name.size() != prefix.size() + 6 || !name.startsWith(prefix))
        return false;
    const QStringRef tail = name.midRef(prefix.size());
    return std::all_of(tail.begin(), tail.end(),
        [](QChar c) { return c.unicode() < 128 && c.isLetterOrNumber(); });
}

// Takes the ids from the open descriptor, so it needs no file name. Where a step fails, no ids are
// recorded and the save goes on; a later cleanup then has nothing to match and leaves the
// directory alone.
void markSaveInProgress(const QString &path, QSaveFile &file)
{
    struct stat written
    {
    };
    if (file.handle() < 0 || ::fstat(file.handle(), &written) != 0)
        return;
    QFile marker(saveMarkerPath(path));
    if (!marker.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    // Two decimal numbers with one space between them: removeLeftOverOfKilledSave splits at that
    // space and accepts exactly two parts.
    marker.write(QByteArray::number(quint64(written.st_dev)) + ' '
        + QByteArray::number(quint64(written.st_ino)) + '\n');
}

} // namespace

// A file has to pass both tests, the name pattern and the recorded device and inode, before it is
// removed. A marker whose content does not parse as two numbers removes nothing but itself.
void Szene::removeLeftOverOfKilledSave(const QString &path)
{
    QFile marker(saveMarkerPath(path));
    if (!marker.exists())
        return;
    QList<QByteArray> ids;
    // 64 bytes are enough: two 64-bit numbers of at most 20 digits, a space and a line end make
    // 42.
    if (marker.open(QIODevice::ReadOnly))
        ids = marker.read(64).trimmed().split(' ');
    marker.close();
    bool devOk = false;
    bool inoOk = false;
    const quint64 dev = ids.size() == 2 ? ids[0].toULongLong(&devOk) : 0;
    const quint64 ino = ids.size() == 2 ? ids[1].toULongLong(&inoOk) : 0;
    if (devOk && inoOk) {
        const QFileInfo target(path);
        const QString prefix = target.fileName() + QLatin1Char('.');
        const QDir dir = target.absoluteDir();
        const QStringList names
            = dir.entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        for (const QString &name : names) {
            if (!isSaveTemporaryName(name, prefix))
                continue;
            const QString candidate = dir.filePath(name);
            struct stat found
            {
            };
            // lstat does not follow symbolic links, so a link pointing to the recorded file fails
            // the regular-file test. The device is compared as well because inode numbers are
            // unique only within one file system.
            if (::lstat(QFile::encodeName(candidate).constData(), &found) != 0
                || !S_ISREG(found.st_mode) || quint64(found.st_dev) != dev
                || quint64(found.st_ino) != ino)
                continue;
            if (!QFile::remove(candidate))
                qWarning().noquote() << "'szene' left-over save not removed:" << candidate;
        }
    }
    // The marker goes even when no file matched. Kept, it could later match an unrelated file to
    // which the file system has given the same inode number again.
    marker.remove();
}

Szene::Szene(QObject *parent)
    : QObject(parent)
    , m_settings(new Settings(QStringLiteral("szene")))
{
    setObjectName(QStringLiteral("szene"));
}

Szene::~Szene() = default;

// A control set through setViewControl wins over the one of the running edition. The result is
// null when neither exists, so callers have to test it.
ZRViewControl *Szene::viewControl() const
{
    if (m_viewControl)
        return m_viewControl;
    ProduktContext *p = AppContext::currentProdukt();
    return p ? p->viewControl() : nullptr;
}

// Created on first use and never null; the object stays owned by this class.
SzeneInfo *Szene::szeneInfo()
{
    if (!m_info)
        m_info.reset(new SzeneInfo);
    return m_info.get();
}

QString Szene::userSzeneFolder()
{
    ProduktContext *p = AppContext::currentProdukt();
    return p ? p->userFolder(QStringLiteral("Szenen")) : QString();
}

QString Szene::publisherSzeneFolder()
{
    ProduktContext *p = AppContext::currentProdukt();
    return p ? p->userFolder(QStringLiteral("VeltmarSzenen")) : QString();
}

// Builds the whole document in memory before touching the disk, then writes it through QSaveFile,
// which replaces the old scene only on commit. Returns false, after a warning to the user, when
// any step of the writing fails.
bool Szene::writeSzene(const QString &path)
{
    QDomDocument document;
    document.appendChild(document.createProcessingInstruction(
        QStringLiteral("xml"), QStringLiteral("version=\"1.0\" ")));
    QDomElement root = document.createElement(QStringLiteral("zr"));
    root.setAttribute(QStringLiteral("version"), CommandLine::versionString());
    ProduktContext *p = AppContext::currentProdukt();
    root.setAttribute(QStringLiteral("produkt"), p ? p->produktId() : QString());
    document.appendChild(root);
    QDomElement scene = document.createElement(QStringLiteral("scene"));
    root.appendChild(scene);

    SzeneInfo *info = szeneInfo();
    // An empty text leaves its element out of the document altogether.
    auto appendText = [&](const QString &tag, const QString &text) {
        if (text.isEmpty())
            return;
        QDomElement element = document.createElement(tag);
        element.appendChild(document.createTextNode(text));
        scene.appendChild(element);
    };
    appendText(QStringLiteral("titel"), info->titel);
    appendText(QStringLiteral("description"), info->description);

    if (m_withPreview) {
        MainWindowHost *window = p && p->hasSkinManager() ? p->skinManager() : nullptr;
        // The snapshot tool's thumbnail replaces the stored preview only if the tool already
        // exists; otherwise the picture already held in the info is written.
        if (window && window->hasUtilsWidget() && window->utilsWidget()->hasSnapShot())
            info->preview = window->utilsWidget()->snapShot()->thumbnail;
        QByteArray png;
        if (!info->preview.isNull()) {
            QBuffer buffer(&png);
            buffer.open(QIODevice::WriteOnly);
            info->preview.save(&buffer, "PNG");
        }
        // The element is written even without a picture; its source attribute is then empty.
        QDomElement preview = document.createElement(QStringLiteral("preview"));
        preview.setAttribute(QStringLiteral("source"), QString::fromLatin1(png.toBase64()));
        scene.appendChild(preview);
    }

    if (ZRViewControl *control = viewControl())
        control->writeViewState(scene, false);

    // The old scene stays whole until the new one is completely on disk.
    removeLeftOverOfKilledSave(path);
    QSaveFile file(path);
    bool saved = false;
    if (file.open(QIODevice::WriteOnly)) {
        // Truncates the marker of an earlier save, which is why the cleanup has to run before this
        // point: it needs the old ids.
        markSaveInProgress(path, file);
        QTextStream stream(&file);
        stream.setCodec("UTF-8");
        document.save(stream, 2);
        stream.flush();
        // The stream buffers its text, so a write error shows in the status only after the flush.
        // Testing the status first keeps an incomplete document from being committed over the old
        // scene.
        saved = stream.status() == QTextStream::Ok && commitSaveFile(file);
    }
    if (!saved)
        file.cancelWriting();
    // Runs after both commit and cancel. If the program dies between the commit and this line, the
    // marker names the inode of the finished scene itself; the cleanup spares it, since a scene's
    // own name lacks the dot and six characters after its prefix.
    QFile::remove(saveMarkerPath(path));
    if (!saved) {
        message(QMessageBox::Warning, tr("Dateifehler"),
            tr("Fehler beim Speichern der Szenendatei \"%1\"").arg(path));
    } else if (ZRViewControl *control = viewControl()) {
        control->noteScenePersisted();
    }
    return saved;
}

// A missing file gives false without a message; the opening path has already run checkSzeneExists,
// which informs the user itself. The other failures are reported here, so callers need no message
// of their own.
bool Szene::parseSzeneFile(const QString &path, QDomDocument *document)
{
    QByteArray data;
    switch (readSzeneFile(path, &data)) {
    case SzeneFileStatus::Missing: return false;
    case SzeneFileStatus::TooLarge: reportTooLarge(path); return false;
    case SzeneFileStatus::Unreadable:
        message(QMessageBox::Critical, tr("Ladefehler"),
            tr("Fehler beim Laden der Szene \"%1\"").arg(path));
        return false;
    case SzeneFileStatus::Read: break;
    }
    QString error;
    // The number of views is checked on the raw bytes, before a document tree is built from them.
    // A non-empty error then also skips the parser.
    if (!szeneViewsWithin(data))
        error = QStringLiteral("more than %1 views").arg(kMaxSzeneViews);
    if (!error.isEmpty() || !setXmlContent(*document, data, false, &error)) {
        // The reader's message ends with its own full stop; the text closes the sentence.
        if (error.endsWith(QLatin1Char('.')))
            error.chop(1);
        message(QMessageBox::Critical, tr("Fehler beim Parsen"),
            tr("Es ist nicht möglich die Szenendatei \"%1\" zu laden (%2).").arg(path, error));
        return false;
    }
    return true;
}

void Szene::reportUnreadable(const QString &path)
{
    qWarning().noquote() << "'szene' header unreadable:" << path;
    // checkSzeneExists reports a missing file itself and takes it off the list, so nothing more is
    // to be said here.
    if (isLastScene(path) || !checkSzeneExists(path))
        return;
    QDomDocument document;
    // The document parses where only its header could not be read: said as a failed load.
    if (parseSzeneFile(path, &document))
        message(QMessageBox::Critical, tr("Ladefehler"),
            tr("Fehler beim Laden der Szene \"%1\"").arg(path));
}

// Index 0 or below takes the first "scene" child of the root. A positive index counts all "scene"
// elements from 0 in document order, so 1 is the second scene.
bool Szene::readSzene(const QString &path, int index)
{
    QDomDocument document;
    if (!parseSzeneFile(path, &document))
        return false;
    QDomElement element;
    if (index <= 0)
        element = document.documentElement().firstChildElement(QStringLiteral("scene"));
    else
        element = document.elementsByTagName(QStringLiteral("scene")).item(index).toElement();
    // Reached when the document has no such scene, for example index 2 in a file with two scenes;
    // the root element then serves as the source of the view state.
    if (element.isNull())
        element = document.documentElement();

    // selectSzene clears this flag before opening and tests it afterwards. It stays false when
    // parsing fails, because the function has returned by then.
    m_viewApplied = true;
    if (ZRViewControl *control = viewControl())
        control->readViewState(element);
    qDebug() << "'szene' opened:" << path;
    emit signalSzeneLaden(Loaded);
    return true;
}

// Returns the shared info object, not a copy: the next call or save changes what the pointer
// shows. On failure the result is null and the earlier content stays.
SzeneInfo *Szene::readSzeneInfo(const QString &path)
{
    SzeneHeader header;
    if (!readSzeneHeaderFile(path, &header)) {
        logIfTooLarge(path);
        return nullptr;
    }
    SzeneInfo *info = szeneInfo();
    // Clearing first keeps the preview of the previously read scene from surviving when the new
    // header has none.
    info->clear();
    info->path = path;
    info->titel = header.titel;
    info->description = header.description;
    info->produkt = header.produkt;
    info->version = header.version;
    info->sceneCount = header.sceneCount;
    if (header.hasPreview) {
        QByteArray png = QByteArray::fromBase64(header.previewBase64);
        QBuffer buffer(&png);
        QImage picture;
        // A preview that cannot be decoded leaves the picture null; the rest of the header still
        // counts as read.
        if (PictureLimit::readImage(&buffer, &picture, "PNG"))
            info->preview = QPixmap::fromImage(picture);
    }
    return info;
}

bool Szene::readSzeneMapIds(const QString &path, SzeneMapIds *record)
{
    if (!record || path.isEmpty())
        return false;
    SzeneHeader header;
    if (!readSzeneHeaderFile(path, &header)) {
        logIfTooLarge(path);
        return false;
    }
    record->produkt = header.produkt;
    record->version = header.version;
    record->mapIds = header.mapIds;
    return true;
}

// An empty list can mean an unreadable file as well as a header without map ids; readSzeneMapIds
// tells the two apart by its return value.
QStringList Szene::szeneMapIds(const QString &path)
{
    SzeneHeader header;
    if (!readSzeneHeaderFile(path, &header)) {
        logIfTooLarge(path);
        return {};
    }
    return header.mapIds;
}

// A file of exactly kMaxSzeneBytes is still accepted, and a missing file is not too large.
bool Szene::isTooLarge(const QString &path)
{
    const QFileInfo file(path);
    return file.exists() && file.size() > kMaxSzeneBytes;
}

void Szene::reportTooLarge(const QString &path)
{
    logIfTooLarge(path);
    // The last scene opens unasked at start-up; the log is enough there.
    if (isLastScene(path))
        return;
    message(QMessageBox::Critical, tr("Ladefehler"),
        tr("Die Szenendatei \"%1\" ist mit %2 MB zu groß; Szenen bis %3 MB werden geladen.")
            .arg(path)
            .arg(QFileInfo(path).size() / (1024 * 1024))
            .arg(kMaxSzeneBytes / (1024 * 1024)));
}

void Szene::logIfTooLarge(const QString &path)
{
    if (isTooLarge(path))
        qWarning("Scene file %s not read: %lld bytes, more than the %lld a scene may have",
            qPrintable(QDir::toNativeSeparators(path)), QFileInfo(path).size(), kMaxSzeneBytes);
}

// Goes through the list branch of addToSzeneList, which drops files that no longer exist but does
// not look for duplicates: a second call would enter the same paths again.
void Szene::loadDirs()
{
    addToSzeneList(QString(), m_settings->value(QStringLiteral("dirs")).toStringList());
}

bool Szene::saveDirs()
{
    m_settings->setValue(QStringLiteral("dirs"), m_szeneList);
    return m_settings->syncChecked();
}

// The suffix test ignores case: "Ausflug" becomes "Ausflug.zr", while "Ausflug.ZR" keeps its
// spelling.
QString Szene::szenePath(const QString &name) const
{
    QString path = userSzeneFolder() + QDir::separator() + name;
    if (!name.endsWith(QLatin1String(".zr"), Qt::CaseInsensitive))
        path += QStringLiteral(".zr");
    return QDir::toNativeSeparators(path);
}

bool Szene::isLastScene(const QString &path)
{
    return QFileInfo(path).absoluteFilePath()
        == QFileInfo(userSzeneFolder() + QStringLiteral("/letzte Szene.zr")).absoluteFilePath();
}

// Expects a name without suffix, since ".zr" is appended unconditionally, unlike in szenePath.
QString Szene::existingSzenePath(const QString &name, bool &exists) const
{
    const QString path = QDir::toNativeSeparators(
        userSzeneFolder() + QDir::separator() + name + QStringLiteral(".zr"));
    exists = QFileInfo::exists(path);
    return exists ? path : QString();
}

QString Szene::savePath(const QString &name) const
{
    QString path;
    // Only a full path is taken as it is: a typed "Ausflug.zr" still belongs in the scene
    // folder, not in whatever folder the program was started from.
    if (QDir::isAbsolutePath(name) && name.contains(QLatin1String(".zr"))) {
        path = name;
    } else if (QDir::isAbsolutePath(name)) {
        // A full path from the form's folder dialog that lacks ".zr" (typed as ".ZR" or with
        // another suffix) keeps its folder; joined to the scene folder it would name no file.
        path = QDir::toNativeSeparators(name.endsWith(QLatin1String(".zr"), Qt::CaseInsensitive)
                ? name
                : name + QStringLiteral(".zr"));
    } else {
        path = szenePath(name);
    }
    return path;
}

// Asks before overwriting, copies the form's texts into the shared info, then either writes at
// once or waits for the snapshot tool.
void Szene::saveSzene(const QString &name)
{
    const QString path = savePath(name);
    // Only the program's own last scene is replaced unasked; a user's scene that merely has
    // those words in its name is not.
    if (!isLastScene(path) && QFileInfo::exists(path)) {
        const QString folder = QDir::toNativeSeparators(QFileInfo(path).absolutePath());
        if (message(QMessageBox::Question, tr("Warnung"),
                tr("Es existiert bereits eine Datei mit dem Namen \"%1\" im Verzeichnis \"%2\". "
                   "Möchten Sie diese überschreiben?")
                    .arg(name, folder),
                QMessageBox::Yes | QMessageBox::No)
            != QMessageBox::Yes)
            return;
    }
    // Set only after the question, so a declined overwrite keeps the former path. slotSave takes
    // its target from here, because the timer passes no argument.
    m_currentPath = path;

    SzeneInfo *info = szeneInfo();
    ProduktContext *p = AppContext::currentProdukt();
    MainWindowHost *window = p ? p->skinManager() : nullptr;
    if (window) {
        SzeneInputWidget2 *form = window->szeneInputForm();
        info->description = form->description();
        info->titel = form->title();
    }

    if (m_withPreview && window) {
        // The snapshot tool prepares the preview; the document is written once it is there.
        SnapShot *snap = window->utilsWidget()->snapShot();
        snap->thumbnailMode = true;
        snap->slotClickedItem(SnapShot::SavePicture);
        // The function returns before the file is written. The timer is bound to this object, so
        // slotSave is not called once the object has been destroyed.
        QTimer::singleShot(250, this, &Szene::slotSave);
        return;
    }
    writeSzene(path);
    addToSzeneList(path, {});
}

// Second half of a save with preview. The title and description were put into the info by
// saveSzene, and writeSzene fetches the thumbnail.
void Szene::slotSave()
{
    writeSzene(m_currentPath);
    addToSzeneList(m_currentPath, {});
}

// Clears the info first so that no title, description or preview of another scene gets into the
// file. Map id "12" gives "S_12.zr" in the publisher's folder. An existing file is replaced
// without a question, and the path is not added to the scene list.
void Szene::saveStarterSzene(const QString &mapId)
{
    szeneInfo()->clear();
    m_currentPath = QDir::toNativeSeparators(publisherSzeneFolder() + QDir::separator()
        + QStringLiteral("S_") + mapId + QStringLiteral(".zr"));
    writeSzene(m_currentPath);
}

void Szene::slotClickedItem(int id)
{
    ProduktContext *p = AppContext::currentProdukt();
    MainWindowHost *window = p ? p->skinManager() : nullptr;
    if (!window)
        return;
    SzeneInputWidget2 *form = window->szeneInputForm();
    if (id == Save) {
        // Without a name the form stays open so that the user can enter one.
        if (!form->hasName()) {
            message(QMessageBox::Information, tr("Information"),
                tr("Bitte geben Sie einen Dateinamen für die Szene ein."));
            return;
        }
        // Has to be set before saveSzene, which chooses between immediate and delayed writing by
        // it. The form can close before a delayed write, since its texts have been copied by then.
        m_withPreview = form->withPreview();
        saveSzene(form->name());
        form->slotClose();
    } else if (id == Cancel) {
        form->slotClose();
    }
}

// True only when a scene was actually opened. With remove set the result is false even after a
// successful deletion, because readSzene is not reached and the flag stays cleared.
bool Szene::selectSzene(const QString &path, bool remove)
{
    m_viewApplied = false;
    if (!checkSzeneExists(path))
        return false;
    openOrRemoveSzene(path, remove);
    if (!m_viewApplied)
        return false;
    ProduktContext *p = AppContext::currentProdukt();
    if (p && p->hasSkinManager() && p->skinManager()->hasUtilsWidget())
        p->skinManager()->utilsWidget()->triggerTool(10);
    return true;
}

// More than a query: a missing file is also taken off the scene list, with a message unless it is
// the last scene. An empty path gives false silently.
bool Szene::checkSzeneExists(const QString &path)
{
    if (path.isEmpty())
        return false;
    if (QFileInfo::exists(path))
        return true;
    if (!isLastScene(path))
        message(QMessageBox::Information, tr("Achtung"),
            tr("Die zu ladende Szene \"%1\" existiert nicht mehr. Sie wird aus der Szenenliste "
               "entfernt.")
                .arg(baseName(path)));
    removeFromSzeneList(path);
    return false;
}

void Szene::openOrRemoveSzene(const QString &path, bool remove)
{
    if (!checkSzeneExists(path))
        return;
    if (remove) {
        if (message(QMessageBox::Question, tr("Achtung"),
                tr("Möchten Sie die ausgewählte Szenen löschen?\n\"%1\"").arg(baseName(path)),
                QMessageBox::Yes | QMessageBox::No)
            == QMessageBox::Yes) {
            if (QFileInfo::exists(path))
                QFile::remove(path);
            removeFromSzeneList(path);
        }
        return;
    }
    // Set before reading, so currentPath names the chosen scene even when it cannot be parsed.
    m_currentPath = path;
    readSzene(path, 0);
}

// Works in two modes: a non-empty list is appended as a whole, minus missing files, and path is
// then ignored. A single path is added without an existence test, but only if it is not yet in the
// list.
void Szene::addToSzeneList(const QString &path, const QStringList &paths)
{
    if (!paths.isEmpty()) {
        for (const QString &entry : paths)
            if (QFileInfo::exists(entry))
                m_szeneList.append(QDir::toNativeSeparators(entry));
        return;
    }
    const QString native = QDir::toNativeSeparators(path);
    if (!path.isEmpty() && !m_szeneList.contains(native))
        m_szeneList.append(native);
}

// Compares exact strings, so the path has to be spelled as it stands in the list.
int Szene::removeFromSzeneList(const QString &path)
{
    return m_szeneList.removeAll(path);
}

// Kind 0 changes the stored list, not just the result: it merges in the user's folder, drops
// missing files and sorts. Kind 1 reads the publisher's folder and leaves the list alone; other
// kinds give an empty result.
QStringList Szene::szeneFiles(int kind)
{
    const QStringList filter {QStringLiteral("*.zr")};
    auto list = [&](const QString &folder) {
        QStringList files;
        const QFileInfoList infos = QDir(folder).entryInfoList(filter, QDir::Files);
        for (const QFileInfo &info : infos)
            files.append(info.absoluteFilePath());
        return files;
    };
    if (kind == 0) {
        for (const QString &file : list(userSzeneFolder()))
            if (!m_szeneList.contains(file))
                m_szeneList.append(file);
        // Runs backwards because removeAt shifts the entries behind it: removing index 1 of three
        // moves index 2 to 1, and that entry has already been checked.
        for (int i = m_szeneList.size() - 1; i >= 0; --i)
            if (!QFileInfo::exists(m_szeneList.at(i)))
                m_szeneList.removeAt(i);
        m_szeneList.sort(Qt::CaseSensitive);
        return m_szeneList;
    }
    if (kind == 1)
        return list(publisherSzeneFolder());
    return {};
}

// Needs a preceding readSzeneInfo, which fills in the path and scene count; with the initial count
// of 0 nothing happens. Steps start at 1 because opening a file shows scene 0: with three scenes,
// two calls show indices 1 and 2, and a third does nothing.
void Szene::nextSzene()
{
    SzeneInfo *info = szeneInfo();
    if (info->sceneCount > 1 && m_nextStep < info->sceneCount) {
        readSzene(info->path, m_nextStep);
        ++m_nextStep;
    }
}
