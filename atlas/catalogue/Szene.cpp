#include "catalogue/Szene.h"

#include "catalogue/SzeneInputWidget2.h"
#include "core/AppContext.h"
#include "core/CommandLine.h"
#include "core/Messages.h"
#include "core/ProduktContext.h"
#include "core/SafeSave.h"
#include "core/Settings.h"
#include "core/ShellHooks.h"
#include "drawing/UtilsWidget.h"
#include "imagelib/PictureLimit.h"
#include "mainwindow/kit/MainWindowHost.h"
#include "mapview/SnapShot.h"
#include "mapview/ZRViewControl.h"

#include <QBuffer>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QSaveFile>
#include <QTextStream>
#include <QTimer>

namespace {

QWidget *szeneTopWidget()
{
    return ShellHooks::topWidget();
}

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

// Parses a scene document; false for a missing, unreadable or broken file.
bool parseDocument(const QString &path, QDomDocument &document)
{
    QFile file(path);
    if (path.isEmpty() || !file.exists() || !file.open(QIODevice::ReadOnly))
        return false;
    return document.setContent(&file, false);
}

QDomElement sceneElementOrRoot(const QDomDocument &document)
{
    const QDomElement root = document.documentElement();
    const QDomElement scene = root.firstChildElement(QStringLiteral("scene"));
    return scene.isNull() ? root : scene;
}

// Map ids of the "map" manager's views below the scene element; one view without a map id
// gives no ids at all.
QStringList mapIdsBelow(const QDomElement &scene)
{
    QStringList ids;
    for (QDomElement manager = scene.firstChildElement(); !manager.isNull();
         manager = manager.nextSiblingElement()) {
        if (manager.tagName() != QLatin1String("manager")
            || manager.attribute(QStringLiteral("id")) != QLatin1String("map"))
            continue;
        for (QDomElement view = manager.firstChildElement(); !view.isNull();
             view = view.nextSiblingElement()) {
            if (view.tagName() != QLatin1String("view"))
                continue;
            const QString id = view.firstChildElement().attribute(QStringLiteral("mapId"));
            if (id.isEmpty())
                return {};
            ids.append(id);
        }
    }
    return ids;
}

QString baseName(const QString &path)
{
    return QFileInfo(path).completeBaseName();
}

} // namespace

Szene::Szene(QObject *parent)
    : QObject(parent)
    , m_settings(new Settings(QStringLiteral("szene")))
{
    setObjectName(QStringLiteral("szene"));
}

Szene::~Szene() = default;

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
        if (window && window->hasUtilsWidget() && window->utilsWidget()->hasSnapShot())
            info->preview = window->utilsWidget()->snapShot()->thumbnail;
        QByteArray png;
        if (!info->preview.isNull()) {
            QBuffer buffer(&png);
            buffer.open(QIODevice::WriteOnly);
            info->preview.save(&buffer, "PNG");
        }
        QDomElement preview = document.createElement(QStringLiteral("preview"));
        preview.setAttribute(QStringLiteral("source"), QString::fromLatin1(png.toBase64()));
        scene.appendChild(preview);
    }

    if (p)
        p->viewControl()->writeViewState(scene, false);

    // The old scene stays whole until the new one is completely on disk.
    QSaveFile file(path);
    bool saved = false;
    if (file.open(QIODevice::WriteOnly)) {
        QTextStream stream(&file);
        stream.setCodec("UTF-8");
        document.save(stream, 2);
        stream.flush();
        saved = stream.status() == QTextStream::Ok && commitSaveFile(file);
    }
    if (!saved) {
        file.cancelWriting();
        message(QMessageBox::Warning, tr("Dateifehler"),
            tr("Fehler beim Speichern der Szenendatei \"%1\"").arg(path));
    }
    return saved;
}

bool Szene::readSzene(const QString &path, int index)
{
    QFile file(path);
    if (!file.exists())
        return false;
    if (!file.open(QIODevice::ReadOnly)) {
        message(QMessageBox::Critical, tr("Ladefehler"),
            tr("Fehler beim Laden der Szene \"%1\"").arg(path));
        return false;
    }
    QDomDocument document;
    QString error;
    const bool parsed = document.setContent(&file, false, &error);
    file.close();
    if (!parsed) {
        message(QMessageBox::Critical, tr("Fehler beim Parsen"),
            tr("Es ist nicht möglich die Szenendatei \"%1\" zu laden (%2).").arg(path, error));
        return false;
    }
    QDomElement element;
    if (index <= 0)
        element = document.documentElement().firstChildElement(QStringLiteral("scene"));
    else
        element = document.elementsByTagName(QStringLiteral("scene")).item(index).toElement();
    if (element.isNull())
        element = document.documentElement();

    m_viewApplied = true;
    if (ProduktContext *p = AppContext::currentProdukt())
        p->viewControl()->readViewState(element);
    emit signalSzeneLaden(Loaded);
    return true;
}

SzeneInfo *Szene::readSzeneInfo(const QString &path)
{
    QDomDocument document;
    if (!parseDocument(path, document))
        return nullptr;
    SzeneInfo *info = szeneInfo();
    info->clear();
    info->sceneCount = document.elementsByTagName(QStringLiteral("scene")).count();
    info->path = path;
    const QDomElement root = document.documentElement();
    const QDomElement scene = root.firstChildElement(QStringLiteral("scene"));
    info->titel = scene.firstChildElement(QStringLiteral("titel")).text();
    info->description = scene.firstChildElement(QStringLiteral("description")).text();
    info->produkt = root.attribute(QStringLiteral("produkt"));
    info->version = root.attribute(QStringLiteral("version"));
    const QDomElement preview = scene.firstChildElement(QStringLiteral("preview"));
    if (!preview.isNull()) {
        QByteArray data
            = QByteArray::fromBase64(preview.attribute(QStringLiteral("source")).toLatin1());
        QBuffer buffer(&data);
        QImage picture;
        info->preview = PictureLimit::readImage(&buffer, &picture, "PNG")
            ? QPixmap::fromImage(picture)
            : QPixmap();
    }
    return info;
}

void Szene::readSzeneMapIds(const QString &path, SzeneMapIds *record)
{
    if (!record || path.isEmpty())
        return;
    QDomDocument document;
    if (!parseDocument(path, document))
        return;
    const QDomElement root = document.documentElement();
    record->produkt = root.attribute(QStringLiteral("produkt"));
    record->version = root.attribute(QStringLiteral("version"));
    record->mapIds = mapIdsBelow(sceneElementOrRoot(document));
}

QStringList Szene::szeneMapIds(const QString &path)
{
    if (path.isEmpty() || !QFileInfo::exists(path))
        return {};
    QDomDocument document;
    if (!parseDocument(path, document))
        return {};
    return mapIdsBelow(sceneElementOrRoot(document));
}

void Szene::loadDirs()
{
    addToSzeneList(QString(), m_settings->value(QStringLiteral("dirs")).toStringList());
}

bool Szene::saveDirs()
{
    m_settings->setValue(QStringLiteral("dirs"), m_szeneList);
    return m_settings->syncChecked();
}

QString Szene::szenePath(const QString &name) const
{
    QString path = userSzeneFolder() + QDir::separator() + name;
    if (!name.endsWith(QLatin1String(".zr"), Qt::CaseInsensitive))
        path += QStringLiteral(".zr");
    return QDir::toNativeSeparators(path);
}

QString Szene::existingSzenePath(const QString &name, bool &exists) const
{
    const QString path = QDir::toNativeSeparators(
        userSzeneFolder() + QDir::separator() + name + QStringLiteral(".zr"));
    exists = QFileInfo::exists(path);
    return exists ? path : QString();
}

void Szene::saveSzene(const QString &name)
{
    const QString path = name.contains(QLatin1String(".zr")) ? name : szenePath(name);
    if (!path.contains(QLatin1String("letzte Szene")) && QFileInfo::exists(path)) {
        const QString folder = QDir::toNativeSeparators(QFileInfo(path).absolutePath());
        if (message(QMessageBox::Question, tr("Warnung"),
                tr("Es existiert bereits eine Datei mit dem Namen \"%1\" im Verzeichnis \"%2\". "
                   "Möchten Sie diese überschreiben?")
                    .arg(name, folder),
                QMessageBox::Yes | QMessageBox::No)
            != QMessageBox::Yes)
            return;
    }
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
        QTimer::singleShot(250, this, &Szene::slotSave);
        return;
    }
    writeSzene(path);
    addToSzeneList(path, {});
}

void Szene::slotSave()
{
    writeSzene(m_currentPath);
    addToSzeneList(m_currentPath, {});
}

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
        if (!form->hasName()) {
            message(QMessageBox::Information, tr("Information"),
                tr("Bitte geben Sie einen Dateinamen für die Szene ein."));
            return;
        }
        m_withPreview = form->withPreview();
        saveSzene(form->name());
        form->slotClose();
    } else if (id == Cancel) {
        form->slotClose();
    }
}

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

bool Szene::checkSzeneExists(const QString &path)
{
    if (path.isEmpty())
        return false;
    if (QFileInfo::exists(path))
        return true;
    if (!path.contains(QLatin1String("letzte Szene")))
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
    m_currentPath = path;
    readSzene(path, 0);
}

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

int Szene::removeFromSzeneList(const QString &path)
{
    return m_szeneList.removeAll(path);
}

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

void Szene::nextSzene()
{
    SzeneInfo *info = szeneInfo();
    if (info->sceneCount > 1 && m_nextStep < info->sceneCount) {
        readSzene(info->path, m_nextStep);
        ++m_nextStep;
    }
}
