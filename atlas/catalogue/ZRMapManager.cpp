#include "catalogue/ZRMapManager.h"

#include "products/KartenParser.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextDocument>

ZRMapManager::ZRMapManager(QObject *parent)
    : QObject(parent)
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
    delete m_parser;
}

void ZRMapManager::setContext(const CatalogueContext &context)
{
    m_context = context;
}

void ZRMapManager::loadCatalogue(const QString &catalogueFile)
{
    m_tables.clear();
    auto defaultEntry = std::make_unique<MapEntry>();
    defaultEntry->key = QStringLiteral("default");
    m_tables.entries[defaultEntry->key] = std::move(defaultEntry);
    resolveMapPaths(m_tables, m_context.materialPath);
    readCatalogueFile(catalogueFile);
}

void ZRMapManager::readCatalogueFile(const QString &catalogueFile)
{
    QFile file(catalogueFile);
    if (!file.open(QIODevice::ReadOnly)) {
        workerFinished(1);
        return;
    }
    const QByteArray bytes = file.readAll();
    KartenParser *parser = catalogueParser();
    CatalogueContext context = m_context;
    context.flagLabels = m_flagLabels;
    context.blendKinds = m_blendKinds;
    parser->setContext(context);
    parser->addData(bytes);
}

KartenParser *ZRMapManager::catalogueParser()
{
    if (!m_parser) {
        m_parser = new KartenParser;
        connect(m_parser, &Parser2::finishedAllRequests, this, &ZRMapManager::slotWorkerFinished);
    }
    return m_parser;
}

void ZRMapManager::stopParserThread()
{
    if (m_parser)
        m_parser->stopThread();
}

void ZRMapManager::slotWorkerFinished(int code)
{
    workerFinished(code);
}

void ZRMapManager::workerFinished(int code)
{
    if (code != 1 && code != 2 && code != 4)
        return;
    if (m_parser) {
        if (code == 4) {
            // The parser's thread has finished writing before it emitted; the tables are ours now.
            std::unique_ptr<ParsedCatalogue> parsed = m_parser->takeResult();
            if (parsed) {
                m_tables = std::move(parsed->tables);
                m_imprint = parsed->imprint;
                m_basis = parsed->basis;
                m_indexTopicNames = parsed->indexTopicNames;
                m_usedIndexTopics = parsed->usedIndexTopics;
                m_usedSubjectGroups = parsed->usedSubjectGroups;
            }
        }
        delete m_parser;
        m_parser = nullptr;
    }
    emit signalMapManagerFinished();
}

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

void resolveMapPaths(CatalogueTables &tables, const QString &materialFolder)
{
    for (auto &item : tables.entries) {
        MapEntry &entry = *item.second;
        entry.id = entry.key;
        if (entry.key == QLatin1String("default"))
            continue;
        entry.chapter = entry.mainTopic;
        entry.subchapter = entry.subTopic;
        entry.folder = entry.key + QDir::separator();
        entry.title = entry.displayTitle;
        entry.page = entry.pageText;
        entry.idxPath = mapFilePath(materialFolder, entry.key, PyramidIndexPath);
        entry.iniPath = mapFilePath(materialFolder, entry.key, MapInfoPath);
        entry.layerFilePath = mapFilePath(materialFolder, entry.key, LayerFilePath);
        entry.legendArchivePath = mapFilePath(materialFolder, entry.key, LegendArchivePath);
        entry.lessonsFolder = mapFilePath(materialFolder, entry.key, LessonsFolderPath);
    }
}

QString joinMapTitle(const QString &titel, const QString &untertitel, const QString &variante)
{
    QString result;
    if (!titel.isEmpty()) {
        result = titel;
        if (!untertitel.isEmpty())
            result += QLatin1String(" - ") + untertitel;
    } else if (!untertitel.isEmpty()) {
        result = untertitel;
    } else {
        return variante;
    }
    if (!variante.isEmpty())
        result += QLatin1String(" | ") + variante;
    return result;
}

static bool isPlainCatalogueText(const QString &text)
{
    // Text that HTML reading would leave unchanged: no markup, no entities, no whitespace
    // that would be collapsed or trimmed.
    if (text.isEmpty())
        return true;
    if (text.front() == QLatin1Char(' ') || text.back() == QLatin1Char(' '))
        return false;
    QChar previous;
    for (const QChar c : text) {
        const ushort u = c.unicode();
        if (u == '<' || u == '&' || u == '>' || u < 0x20 || u == 0xa0 || u == 0x2028 || u == 0x2029)
            return false;
        if (u == ' ' && previous == QLatin1Char(' '))
            return false;
        previous = c;
    }
    return true;
}

QString fixCatalogueText(const QString &text)
{
    QString fixed = text;
    fixed.replace(QLatin1String("&#150;"), QLatin1String("-"));
    fixed.replace(QLatin1String("<sub>2</sub>"), QLatin1String("&#8322;"));
    if (isPlainCatalogueText(fixed))
        return fixed;
    QTextDocument document;
    document.setHtml(fixed);
    return document.toPlainText();
}

QStringList sortByPagePart(const QStringList &keys)
{
    QStringList sorted = keys;
    std::stable_sort(sorted.begin(), sorted.end(),
        [](const QString &a, const QString &b) { return pagePartSortKey(a) < pagePartSortKey(b); });
    return sorted;
}
