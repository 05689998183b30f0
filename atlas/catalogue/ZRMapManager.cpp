/*
 * Holds the map catalogue of the current product and answers lookups of maps, topics, double
 * pages, favourites and history. loadCatalogue() clears the tables and hands the file's bytes to a
 * CatalogueReader; its report comes back through slotWorkerFinished(), and workerFinished() moves
 * the result into m_tables and emits signalMapManagerFinished. Until then the tables hold just the
 * "default" entry. One load runs at a time: m_parsing marks it, and a load requested meanwhile
 * waits in m_waitingFile. Favourites and history live in the settings under the product id, so the
 * context has to be set before they are read or written.
 */
#include "catalogue/ZRMapManager.h"

#include "catalogue/CatalogueReader.h"
#include "catalogue/VZCatalog.h"
#include "core/AppContext.h"
#include "core/ProduktContext.h"
#include "core/Settings.h"
#include "imagelib/ImagePyramid.h"

#include <QFile>
#include <QFileInfo>

namespace {
// A plain pointer without ownership; the destructor clears it if it still points to the object
// being destroyed.
ZRMapManager *g_current = nullptr;
}

ZRMapManager *ZRMapManager::current()
{
    return g_current;
}

void ZRMapManager::setCurrent(ZRMapManager *catalogue)
{
    g_current = catalogue;
}

// The base ZRMapSuche is constructed before the member m_tables, so its constructor may store this
// address but must not read through it.
ZRMapManager::ZRMapManager(QObject *parent)
    : QObject(parent)
    , ZRMapSuche(&m_tables)
    , m_settings(std::make_unique<Settings>(QStringLiteral("maps")))
{
    m_blendKinds.insert(QStringLiteral("ueberblendbar"), 0);
    m_blendKinds.insert(QStringLiteral("vertikal"), 1);
    m_blendKinds.insert(QStringLiteral("horizontal"), 2);
    m_flagLabels.insert(MapEntry::Flag3D, tr("3D Karten"));
    m_flagLabels.insert(MapEntry::FlagCoach, tr("Veltmar Coach"));
    m_flagLabels.insert(MapEntry::FlagLessons, tr("Aufgaben"));
}

ZRMapManager::~ZRMapManager()
{
    if (g_current == this)
        g_current = nullptr;
    delete m_parser;
}

void ZRMapManager::setContext(const CatalogueContext &context)
{
    m_context = context;
}

void ZRMapManager::loadCatalogue()
{
    auto *app = AppContext::instance();
    if (!app)
        return;
    ProduktContext *produkt = app->produkt();
    CatalogueContext context;
    context.productId = produkt->produktId();
    context.materialPath = produkt->materialPath();
    context.pageThumbnailFolder = produkt->userFolder(QStringLiteral("ThumbnailsSeiten"));
    context.thumbnailFolder = produkt->userFolder(QStringLiteral("Thumbnails"));
    // Topics may arrive in any order and with gaps, so the list is padded until the index fits. If
    // index 3 comes first, the list gets four slots, and 0 to 2 stay empty until their topics
    // arrive.
    for (const auto &entry : produkt->vzCatalogue()->entries()) {
        const int index = entry.second->index;
        while (context.indexTopicNames.size() <= index)
            context.indexTopicNames.append(QString());
        context.indexTopicNames[index] = entry.second->name;
    }
    // Context first: the load below takes the material path from it for the map paths and the
    // product id for the settings group.
    setContext(context);
    setLanguage(currentLanguage());
    loadCatalogue(produkt->path(ProduktFileStructure::EditionDescription));
}

void ZRMapManager::loadCatalogue(const QString &catalogueFile)
{
    // Sent while the old entries still exist, so that receivers can drop their pointers before
    // m_tables.clear() destroys them.
    emit signalCatalogueCleared();
    m_tables.clear();
    m_favorites.clear();
    m_history.clear();
    // Frames hold titles and image sizes of the old catalogue. Without clearing the id,
    // readFrames() would go on answering from them for the same double page.
    m_frameCacheId.clear();
    m_frameCache.clear();
    auto defaultEntry = std::make_unique<MapEntry>();
    defaultEntry->key = QStringLiteral("default");
    m_tables.entries[defaultEntry->key] = std::move(defaultEntry);
    // At this point the tables contain the default entry alone, so this call concerns its paths;
    // the parsed tables replace it later.
    resolveMapPaths(m_tables, m_context.materialPath);
    if (m_parsing) {
        // The parser still works on an earlier load with its own context and result; handing
        // it this one now would mix the two. This load follows when that one ends, and the
        // earlier result, superseded, is dropped without a signal.
        m_waitingFile = catalogueFile;
        m_loadWaiting = true;
    } else {
        readCatalogueFile(catalogueFile);
    }
    // The lists come from the settings and not from the catalogue file, so they need not wait for
    // the parser.
    loadLists();
}

void ZRMapManager::readCatalogueFile(const QString &catalogueFile)
{
    QFile file(catalogueFile);
    if (!file.open(QIODevice::ReadOnly)) {
        // A file that cannot be opened ends the load on the spot: workerFinished() runs before
        // this method returns.
        workerFinished(CatalogueFileMissing);
        return;
    }
    const QByteArray bytes = file.readAll();
    CatalogueReader *parser = catalogueParser();
    if (!parser) {
        workerFinished(CatalogueNotReadable);
        return;
    }
    // The labels and blend kinds belong to this object and are merged into a copy for each read,
    // since setContext() replaces m_context as a whole.
    CatalogueContext context = m_context;
    context.flagLabels = m_flagLabels;
    context.blendKinds = m_blendKinds;
    parser->setContext(context);
    // Set before the call, so that a report arriving during readCatalogue() is not overwritten and
    // the flag left standing.
    m_parsing = true;
    parser->readCatalogue(bytes);
}

CatalogueReader *ZRMapManager::catalogueParser()
{
    // One parser, with its thread and network manager, serves every load; a new one only
    // after stopParserThread ended the old one's thread.
    if (m_parser && !m_parser->readerRunning()) {
        delete m_parser;
        m_parser = nullptr;
    }
    if (!m_parser) {
        m_parser = CatalogueReader::create();
        // A report of a parser replaced since may still be queued; it answers no load of ours.
        const quint64 generation = ++m_parserGeneration;
        if (m_parser)
            m_parser->whenFinished(this, [this, generation](int code) {
                if (generation == m_parserGeneration)
                    slotWorkerFinished(code);
            });
    }
    return m_parser;
}

void ZRMapManager::stopParserThread()
{
    // The waiting load is dropped before the reader stops, so that a last report cannot start it.
    m_loadWaiting = false;
    if (m_parser)
        m_parser->stopReader();
    // A thread that had to be ended reports nothing; later loads must not wait for it.
    if (!m_parser || !m_parser->readerRunning())
        m_parsing = false;
}

void ZRMapManager::slotWorkerFinished(int code)
{
    workerFinished(code);
}

// Ends a load for the three final codes, whether reported by the parser or called directly by
// readCatalogueFile(). A failed load also emits signalMapManagerFinished, leaving the tables with
// the default entry.
void ZRMapManager::workerFinished(int code)
{
    switch (code) {
    case CatalogueFileMissing:
    case CatalogueNotReadable:
    case CatalogueRead: break;
    default: return; // not the end of a load; the parser stays
    }
    m_parsing = false;
    if (m_loadWaiting) {
        // Reset before reading: if the waiting file is missing, readCatalogueFile() calls back
        // into this method and must find no load waiting, or the two would call each other
        // endlessly.
        m_loadWaiting = false;
        if (m_parser)
            m_parser->takeResult();
        readCatalogueFile(m_waitingFile);
        return;
    }
    if (m_parser) {
        if (code == CatalogueRead) {
            // The parser's thread has finished writing before it emitted; the tables are ours now.
            std::unique_ptr<ParsedCatalogue> parsed = m_parser->takeResult();
            if (parsed) {
                // The move destroys the entries held until now, so MapEntry and Doppelseite
                // pointers fetched before signalMapManagerFinished are no longer valid.
                m_tables = std::move(parsed->tables);
                m_imprint = parsed->imprint;
                m_basis = parsed->basis;
                m_indexTopicNames = parsed->indexTopicNames;
                m_usedIndexTopics = parsed->usedIndexTopics;
                m_usedSubjectGroups = parsed->usedSubjectGroups;
            }
        }
    }
    emit signalMapManagerFinished();
}

// Accepts ids that mapKeyOf() can reduce to a key. The entry belongs to m_tables, so callers must
// not delete it or keep it across a load; an empty id gives null.
MapEntry *ZRMapManager::mapEntry(const QString &id) const
{
    if (id.isEmpty())
        return nullptr;
    return m_tables.entry(mapKeyOf(id));
}

bool ZRMapManager::testMapFlag(const QString &id, unsigned bits) const
{
    const MapEntry *entry = mapEntry(id);
    return entry && entry->hasFlag(bits);
}

QString ZRMapManager::mapTitle(const QString &id) const
{
    const MapEntry *entry = mapEntry(id);
    return entry ? entry->displayTitle : QString();
}

QString ZRMapManager::mapTitleWithPage(const QString &id) const
{
    const MapEntry *entry = mapEntry(id);
    const QString format = pageFigureLabel(m_language);
    if (format.isEmpty())
        return mapTitle(id);
    const int pageNumber = entry ? entry->pageNumber : -1;
    const QString figure = entry ? entry->figure : QString();
    // Both values are filled in by one arg() call, so a percent sign followed by a digit in the
    // page label is not taken for a placeholder. An unknown map passes page -1 and an empty
    // figure.
    return mapTitle(id) + format.arg(pageLabel(pageNumber), figure);
}

QString ZRMapManager::unterthema(const QString &id) const
{
    const MapEntry *entry = mapEntry(id);
    return entry ? entry->subTopic : QString();
}

QString ZRMapManager::groupText(const QString &id) const
{
    const MapEntry *entry = mapEntry(id);
    return entry ? entry->doublePageId : QString();
}

// Leaves out "default", which stands in the tables but is no map of the catalogue; missingMaps()
// relies on this list.
QStringList ZRMapManager::mapKeys() const
{
    QStringList keys;
    for (const auto &item : m_tables.entries) {
        if (item.first != QLatin1String("default"))
            keys << item.first;
    }
    return keys;
}

QStringList ZRMapManager::mapIdsWithFlags(unsigned bits) const
{
    QStringList keys;
    for (const auto &item : m_tables.entries) {
        if (item.second->hasFlag(bits))
            keys << item.second->key;
    }
    return keys;
}

bool ZRMapManager::mapArchiveExists(const QString &id) const
{
    if (id.isEmpty() || id == QLatin1String("default"))
        return false;
    return QFileInfo::exists(mapFilePath(m_context.materialPath, mapKeyOf(id), PackedMapPath));
}

// A map counts as missing when neither its packed file nor its folder exists. One present just as
// a folder is therefore not missing, although mapArchiveExists() returns false for it.
bool ZRMapManager::isMapMissing(const QString &id) const
{
    if (id.isEmpty() || id == QLatin1String("default"))
        return false;
    const QString key = mapKeyOf(id);
    return !QFileInfo::exists(mapFilePath(m_context.materialPath, key, PackedMapPath))
        && !QFileInfo::exists(mapFilePath(m_context.materialPath, key, MapFolderPath));
}

QStringList ZRMapManager::missingMaps() const
{
    QStringList missing;
    for (const QString &key : mapKeys()) {
        if (isMapMissing(key))
            missing << key;
    }
    return missing;
}

QMap<QString, QString> ZRMapManager::mapVersions() const
{
    QMap<QString, QString> versions;
    for (const auto &item : m_tables.entries) {
        const MapEntry &entry = *item.second;
        if (entry.key == QLatin1String("default") || entry.iniPath.isEmpty()
            || !QFileInfo(entry.iniPath).isFile())
            continue;
        QString line = readVersionLine(entry.iniPath);
        // Leaves the bare version: "VERSION", a tab and "12" become "12".
        line.remove(QLatin1String("VERSION\t"));
        versions.insert(entry.key, line);
    }
    return versions;
}

QString ZRMapManager::pagePath(const QString &id, int kind) const
{
    switch (kind) {
    case PagePyramidIndexPath: return mapFilePath(m_context.materialPath, id, PyramidIndexPath);
    case PageInfoPath: return mapFilePath(m_context.materialPath, id, MapInfoPath);
    case PackedPagePath: return mapFilePath(m_context.materialPath, id, PackedMapPath);
    default: return QString();
    }
}

QMap<QString, MapFrame> ZRMapManager::readFrames(const QString &doublePageId)
{
    if (doublePageId == m_frameCacheId)
        return m_frameCache;
    // The id is stored before reading, so a page without readable info is remembered as empty and
    // not read again until another page or a new load replaces it.
    m_frameCacheId = doublePageId;
    m_frameCache.clear();
    QStringList lines;
    if (!readMapInfoLines(pagePath(doublePageId, PageInfoPath), lines))
        return m_frameCache;
    const QString indexPath = pagePath(doublePageId, PagePyramidIndexPath);
    float svgWidth = 0;
    float svgHeight = 0;
    for (const QString &line : lines) {
        if (line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList fields = line.split(QLatin1Char('\t'));
        // The reference size applies to the FRAME lines below it, so those standing before the
        // first SVG line are skipped.
        if (line.startsWith(QLatin1String("SVG")) && fields.size() >= 3) {
            svgWidth = fields[1].toFloat();
            svgHeight = fields[2].toFloat();
            continue;
        }
        if (!line.startsWith(QLatin1String("FRAME")) || fields.size() < 2 || fields[1].isEmpty())
            continue;
        if (!QFileInfo(indexPath).isFile())
            continue;
        // Without a reference size there is nothing to scale the points by: no frame.
        if (svgWidth <= 0 || svgHeight <= 0)
            continue;
        int32_t width = 0;
        int32_t height = 0;
        IdxReadImageSize(QFile::encodeName(indexPath).constData(), &width, &height);
        // Scales from reference units to image pixels. With a reference of 500 by 250 and an image
        // of 4000 by 2000, both factors are 8, and the point "100,50" becomes 800, 400.
        const double fx = width / double(svgWidth);
        const double fy = height / double(svgHeight);
        MapFrame frame;
        frame.mapKey = fields[1];
        frame.doublePageId = doublePageId;
        frame.title = mapTitle(frame.mapKey);
        frame.svgWidth = svgWidth;
        frame.svgHeight = svgHeight;
        for (int i = 2; i < fields.size(); ++i) {
            if (fields[i].isEmpty())
                continue;
            const QStringList xy = fields[i].split(QLatin1Char(','));
            if (xy.size() < 2)
                continue;
            frame.points << QPointF(float(xy[0].toFloat() * fx), float(xy[1].toFloat() * fy));
        }
        if (!frame.points.isEmpty()) {
            // Starts at the first point; an empty rectangle at the origin would stretch the bounds
            // to 0, 0. The points 800, 400 and 1200, 300 give 800 to 1200 across and 300 to 400
            // down.
            QRectF bounds(frame.points.first(), QSizeF(0, 0));
            for (const QPointF &p : frame.points) {
                bounds.setLeft(qMin(bounds.left(), p.x()));
                bounds.setRight(qMax(bounds.right(), p.x()));
                bounds.setTop(qMin(bounds.top(), p.y()));
                bounds.setBottom(qMax(bounds.bottom(), p.y()));
            }
            frame.bounds = bounds;
        }
        frame.present = !isMapMissing(frame.mapKey);
        // A second FRAME line for the same map replaces the first, as the map key is the cache
        // key.
        m_frameCache.insert(frame.mapKey, frame);
    }
    return m_frameCache;
}

// An unknown topic gives an empty list, a known one without subtopics a single placeholder text,
// so a caller can tell the two apart.
QStringList ZRMapManager::vzSubtopics(int topic) const
{
    if (!m_tables.vzTopicNames.contains(topic))
        return QStringList();
    const QStringList names = m_tables.vzSubtopicNames.value(topic);
    return names.isEmpty() ? QStringList(CatalogueTables::noSubtopicText()) : names;
}

// Does not check the topic: an unknown one also yields the placeholder. A position outside an
// existing list gives an empty string.
QString ZRMapManager::vzSubtopicName(int topic, int n) const
{
    const QStringList names = m_tables.vzSubtopicNames.value(topic);
    if (names.isEmpty())
        return CatalogueTables::noSubtopicText();
    return names.value(n);
}

QStringList ZRMapManager::vzMaps(int a, int b) const
{
    // The lists are keyed by both numbers joined with a dot: 3 and 1 look up "3.1".
    return m_tables.vzMaps.value(QStringLiteral("%1.%2").arg(a).arg(b));
}

// Takes the id as it stands, without mapKeyOf(). The page remains owned by m_tables.
Doppelseite *ZRMapManager::doublePage(const QString &id) const
{
    if (id.isEmpty())
        return nullptr;
    const auto it = m_tables.doublePages.find(id);
    return it == m_tables.doublePages.end() ? nullptr : it->second.get();
}

QString ZRMapManager::doublePageTitle(const QString &id) const
{
    const Doppelseite *page = doublePage(id);
    return page ? page->title : QString();
}

QStringList ZRMapManager::doublePageIds() const
{
    QStringList ids;
    for (const auto &item : m_tables.doublePages)
        ids << item.first;
    return ids;
}

QList<Doppelseite *> ZRMapManager::doublePagesOfTopic(int topic) const
{
    if (!m_tables.vzTopicNames.contains(topic))
        return QList<Doppelseite *>();
    return m_tables.doublePagesOfTopic.value(topic);
}

void ZRMapManager::addFavorite(const QString &id)
{
    const QString key = mapKeyOf(id);
    if (m_favorites.contains(key))
        return;
    m_favorites << key;
    // Regroups the whole list by double page: QMap orders the groups by their id as text, and
    // sortByPagePart() orders the maps within one. Favourites unknown to the catalogue share the
    // empty id and come first.
    QMap<QString, QStringList> groups;
    for (const QString &favorite : qAsConst(m_favorites))
        groups[groupText(favorite)] << favorite;
    m_favorites.clear();
    for (const QStringList &group : qAsConst(groups))
        m_favorites << sortByPagePart(group);
    // Written at once: a favourite must outlive a crash, and a full disk is told now.
    saveLists();
    emit favoritesChanged();
}

void ZRMapManager::removeFavorite(const QString &id)
{
    // The settings are written just when something was removed, but the signal goes out in either
    // case.
    if (m_favorites.removeAll(mapKeyOf(id)) > 0)
        saveLists();
    emit favoritesChanged();
}

void ZRMapManager::addToHistory(const QString &id)
{
    const QString key = mapKeyOf(id);
    if (key == QLatin1String("default"))
        return;
    // Makes room before the insert: a list of ten loses its oldest entry and is back at ten after
    // the prepend.
    if (m_history.size() > 9)
        m_history.removeLast();
    m_history.prepend(key);
    emit historyChanged();
}

void ZRMapManager::removeHistoryEntry(const QString &id)
{
    m_history.removeAll(mapKeyOf(id));
    emit historyChanged();
}

// Writes both lists, so history changes not saved at once reach the settings with the next change
// of favourites. Returns the result of the sync, or true when there are no settings to write.
bool ZRMapManager::saveLists()
{
    if (!m_settings)
        return true;
    m_settings->beginGroup(m_context.productId);
    m_settings->setValue(QStringLiteral("favoriten"), m_favorites);
    m_settings->setValue(QStringLiteral("verlauf"), m_history);
    m_settings->endGroup();
    return m_settings->syncChecked();
}

void ZRMapManager::loadLists()
{
    if (!m_settings)
        return;
    m_settings->beginGroup(m_context.productId);
    m_favorites = m_settings->value(QStringLiteral("favoriten")).toStringList();
    m_history = m_settings->value(QStringLiteral("verlauf")).toStringList();
    // addToHistory() refuses "default", and stored lists are held to the same rule here.
    m_history.removeAll(QStringLiteral("default"));
    m_settings->endGroup();
}
