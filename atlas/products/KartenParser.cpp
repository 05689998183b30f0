#include "products/KartenParser.h"

#include "core/XmlContent.h"

#include <QDir>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QTextCodec>
#include <QVector>
#include <QXmlStreamReader>

#include <algorithm>
#include <climits>

namespace {
const QString NoSubgroup = QStringLiteral("Kein Unterthema vorhanden");
// Member numbers of a blend group fill a two-character section of the map id.
const int MaxBlendMembers = 99;

// What a map element is read from: the text of the first direct child of each name, and every
// descendant element of the list names in document order.
enum EMapText {
    TextTitle,
    TextSubtitle,
    TextSubtitleVariant,
    TextMainTopic,
    TextPage,
    TextFigure,
    TextId,
    TextSubTopic,
    TextScale,
    TextYear,
    Text3d,
    TextOnlineLocked,
    TextInGlobe,
    TextLessons,
    TextBaseMap,
    TextCoachLink,
    TextLink,
    TextProjection,
    TextCount
};
enum EMapList { ListMapType, ListKeyword, ListBlendGroup, ListGroup, ListSubgroup, ListCount };
// Names read below a blend group, and the catalogue's own children outside the maps.
enum EOtherName {
    NameCount = TextCount + ListCount,
    NameBlendCount = NameCount,
    NameBlendKind,
    NameBlendPosition,
    NameMap,
    NamePicture,
    NameImprint,
    NameBasis
};

// Element name -> text number, TextCount + list number, or one of the other names.
const QHash<QString, int> &elementNames()
{
    static const QHash<QString, int> names {
        {QStringLiteral("titel"), TextTitle},
        {QStringLiteral("untertitel"), TextSubtitle},
        {QStringLiteral("untertitel_variante"), TextSubtitleVariant},
        {QStringLiteral("hauptthema"), TextMainTopic},
        {QStringLiteral("seite"), TextPage},
        {QStringLiteral("abbildung"), TextFigure},
        {QStringLiteral("ZRKART_ID"), TextId},
        {QStringLiteral("unterthema"), TextSubTopic},
        {QStringLiteral("massstab"), TextScale},
        {QStringLiteral("kartenjahr"), TextYear},
        {QStringLiteral("erhaelt_3d_blockbild"), Text3d},
        {QStringLiteral("online_gesperrt"), TextOnlineLocked},
        {QStringLiteral("ist_im_veltmar_zedore_online"), TextInGlobe},
        {QStringLiteral("ZRKART_AUFGABEN"), TextLessons},
        {QStringLiteral("basiskarte"), TextBaseMap},
        {QStringLiteral("link_coach"), TextCoachLink},
        {QStringLiteral("link"), TextLink},
        {QStringLiteral("projektion"), TextProjection},
        {QStringLiteral("ZRKART_Kartentyp"), TextCount + ListMapType},
        {QStringLiteral("stichwort"), TextCount + ListKeyword},
        {QStringLiteral("ueberblendgruppe"), TextCount + ListBlendGroup},
        {QStringLiteral("ThemaTKS"), TextCount + ListGroup},
        {QStringLiteral("UnterthemaTKS"), TextCount + ListSubgroup},
        {QStringLiteral("anzahl"), NameBlendCount},
        {QStringLiteral("typ"), NameBlendKind},
        {QStringLiteral("position"), NameBlendPosition},
        {QStringLiteral("karte"), NameMap},
        {QStringLiteral("bild"), NamePicture},
        {QStringLiteral("impressum"), NameImprint},
        {QStringLiteral("basis"), NameBasis},
    };
    return names;
}

// Code of an element by its local name (a prefix is not looked at, as the DOM read before did
// not); a view on the reader's buffer, no copy per element.
int nameCode(const QStringRef &qualifiedName)
{
    const int colon = qualifiedName.indexOf(QLatin1Char(':'));
    const QStringRef name = colon < 0 ? qualifiedName : qualifiedName.mid(colon + 1);
    return elementNames().value(QString::fromRawData(name.unicode(), name.size()), -1);
}

// An entity the catalogue does not declare stands for nothing, as in the DOM read before.
struct SkippedEntities : QXmlStreamEntityResolver
{
    QString resolveUndeclaredEntity(const QString &) override { return QStringLiteral(""); }
};

// The catalogue's text in the encoding its byte order mark or declaration names (UTF-8 if
// neither), as leniently as the DOM read before: bytes that do not decode and characters XML
// does not allow become U+FFFD and the declaration's version is not looked at, so a stray byte in
// one title does not cost the whole catalogue.
QString decodedCatalogue(const QByteArray &body)
{
    QTextCodec *codec = QTextCodec::codecForUtfText(body, nullptr);
    // UTF-16 without a byte order mark shows in its first "<".
    if (!codec && body.size() >= 4) {
        if (body.at(0) == '<' && body.at(1) == 0 && body.at(2) != 0)
            codec = QTextCodec::codecForMib(1014); // UTF-16LE
        else if (body.at(0) == 0 && body.at(1) == '<' && body.at(2) == 0)
            codec = QTextCodec::codecForMib(1013); // UTF-16BE
    }
    if (!codec) {
        static const QRegularExpression declaration(
            QStringLiteral("^\\s*<\\?xml[^>]*\\bencoding\\s*=\\s*[\"']([A-Za-z0-9._-]+)[\"']"));
        const QRegularExpressionMatch match
            = declaration.match(QString::fromLatin1(body.left(256)));
        if (match.hasMatch())
            codec = QTextCodec::codecForName(match.captured(1).toLatin1());
    }
    if (!codec)
        codec = QTextCodec::codecForMib(106);
    QString text = codec->toUnicode(body);
    // The stream reader takes the text as decoded; the declaration has done its part.
    if (text.startsWith(QLatin1String("<?xml")) && text.size() > 5 && text.at(5).isSpace()) {
        const int end = text.indexOf(QLatin1String("?>"));
        if (end > 0)
            text.remove(0, end + 2);
    }
    const QChar replacement(QChar::ReplacementCharacter);
    const int size = text.size();
    const QChar *chars = text.constData();
    for (int i = 0; i < size; ++i) {
        const ushort c = chars[i].unicode();
        if (c >= 0x20 && c < 0xd800)
            continue;
        bool allowed = c == 0x9 || c == 0xa || c == 0xd || (c >= 0xe000 && c < 0xfffe);
        if (QChar::isHighSurrogate(c) && i + 1 < size && chars[i + 1].isLowSurrogate()) {
            ++i;
            continue;
        }
        if (!allowed) {
            text[i] = replacement;
            chars = text.constData();
        }
    }
    return text;
}
} // namespace

// One child of the catalogue root as the stream gave it: its elements in document order
// (node 0 is the element itself) and its text pieces, so that the text of any element is the
// run of pieces its subtree spans. Whitespace-only pieces outside CDATA are left out, as a DOM
// parse leaves them out.
struct CatalogueElementRecord
{
    struct Node
    {
        int code = -1;
        int parent = -1;
        int end = 0; // one past the subtree's last node
        int textBegin = 0;
        int textEnd = 0;
        QString codeAttribute;
    };
    QVector<Node> nodes;
    QVector<QString> texts;

    void clear()
    {
        nodes.clear();
        texts.clear();
    }
    QString text(int node) const
    {
        const Node &n = nodes.at(node);
        if (n.textEnd - n.textBegin == 1)
            return texts.at(n.textBegin);
        QString joined;
        for (int i = n.textBegin; i < n.textEnd; ++i)
            joined += texts.at(i);
        return joined;
    }
    // Text of the first direct child with the name code; empty when there is none.
    QString childText(int node, int code) const
    {
        for (int i = node + 1; i < nodes.at(node).end; i = nodes.at(i).end) {
            if (nodes.at(i).code == code)
                return text(i);
        }
        return QString();
    }
};

namespace {
struct SMapElementParts
{
    QString texts[TextCount];
    bool found[TextCount] = {};
    QVector<int> lists[ListCount];
};

// First direct child per text name; every descendant with a list name, in document order.
void collectMapElementParts(const CatalogueElementRecord &record, SMapElementParts &parts)
{
    for (int i = 1; i < record.nodes.size(); ++i) {
        const CatalogueElementRecord::Node &node = record.nodes.at(i);
        if (node.code >= TextCount && node.code < NameCount) {
            parts.lists[node.code - TextCount] << i;
        } else if (node.code >= 0 && node.code < TextCount && node.parent == 0
            && !parts.found[node.code]) {
            parts.found[node.code] = true;
            parts.texts[node.code] = record.text(i);
        }
    }
}

// The map id from its fourth "_"-section on.
QString memberSuffix(const QString &key)
{
    return key.section(QLatin1Char('_'), 3);
}
} // namespace

namespace {
// The catalogue makes its readers through this, without including the products.
const bool readerRegistered
    = (CatalogueReader::setFactory([]() -> CatalogueReader * { return new KartenParser; }), true);
} // namespace

void KartenParser::whenFinished(QObject *receiver, std::function<void(int)> onEnd)
{
    connect(this, &Parser2::finishedAllRequests, receiver, std::move(onEnd));
}

KartenParser::KartenParser(QObject *parent)
    : Parser2(parent)
{
}

KartenParser::~KartenParser()
{
    // The worker ends before this reader's members go; a reply it finishes then is not read.
    stopThread();
}

void KartenParser::setContext(const CatalogueContext &context)
{
    m_context = context;
}

std::unique_ptr<ParsedCatalogue> KartenParser::takeResult()
{
    return std::move(m_result);
}

int KartenParser::topicCodePart(const QString &code, int index)
{
    // References, not copies: this runs for every topic element of every map.
    const QVector<QStringRef> parts = code.splitRef(QLatin1Char('.'));
    if (parts.size() > 2 && index >= 0 && index < parts.size())
        return parts.at(index).toInt();
    return -1;
}

void KartenParser::parseData(const QByteArray &body, const QByteArray &hash, bool local)
{
    m_result.reset();
    if (!acceptBody(body, hash, local, CatalogueNotReadable, CatalogueNotReadable))
        return;

    m_work = std::make_unique<ParsedCatalogue>();
    m_work->indexTopicNames = m_context.indexTopicNames;
    CatalogueTables &tables = m_work->tables;
    auto defaultEntry = std::make_unique<MapEntry>();
    defaultEntry->key = QStringLiteral("default");
    tables.entries[defaultEntry->key] = std::move(defaultEntry);

    // One pass of a stream reader: a DOM of a few thousand maps costs more than the reading of
    // the maps themselves. Only the root's map, picture, imprint and base children are kept, one
    // at a time.
    QXmlStreamReader reader(decodedCatalogue(body));
    SkippedEntities skipped;
    reader.setEntityResolver(&skipped);
    // Prefixes are not checked: the catalogue's names are read without them.
    reader.setNamespaceProcessing(false);
    CatalogueElementRecord record;
    QVector<int> open; // nodes of the record not yet closed
    bool recording = false;
    bool imprintSeen = false;
    bool basisSeen = false;
    int depth = 0;
    bool readable = true;
    while (readable && !reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement: {
            // Deeper documents are refused, as every outside XML of the program is.
            if (++depth > kMaxXmlDepth) {
                readable = false;
                break;
            }
            if (depth == 1) {
                const QStringRef name = reader.qualifiedName();
                const int colon = name.indexOf(QLatin1Char(':'));
                readable = (colon < 0 ? name : name.mid(colon + 1)) == QLatin1String("tpx");
                break;
            }
            const int code = nameCode(reader.qualifiedName());
            if (depth == 2) {
                recording = code == NameMap || code == NamePicture
                    || (code == NameImprint && !imprintSeen) || (code == NameBasis && !basisSeen);
                if (!recording)
                    break;
                record.clear();
                open.clear();
            } else if (!recording) {
                break;
            }
            CatalogueElementRecord::Node node;
            node.code = code;
            node.parent = open.isEmpty() ? -1 : open.last();
            node.textBegin = record.texts.size();
            if (code == TextCount + ListGroup || code == TextCount + ListSubgroup)
                node.codeAttribute = reader.attributes().value(QLatin1String("code")).toString();
            open << record.nodes.size();
            record.nodes << node;
            break;
        }
        case QXmlStreamReader::Characters:
            if (recording && (reader.isCDATA() || !reader.isWhitespace()))
                record.texts << reader.text().toString();
            break;
        case QXmlStreamReader::EndElement:
            --depth;
            if (!recording)
                break;
            {
                CatalogueElementRecord::Node &node = record.nodes[open.takeLast()];
                node.end = record.nodes.size();
                node.textEnd = record.texts.size();
            }
            if (!open.isEmpty())
                break;
            recording = false;
            switch (record.nodes.first().code) {
            case NameImprint:
                imprintSeen = true;
                m_work->imprint = record.text(0);
                break;
            case NameBasis:
                basisSeen = true;
                m_work->basis = record.text(0);
                break;
            default:
                if (std::unique_ptr<MapEntry> entry = readMapElement(record)) {
                    const QString key = entry->key;
                    tables.entries[key] = std::move(entry);
                }
            }
            break;
        default: break;
        }
    }
    // Not XML to its end, no root, or the root is not "tpx".
    if (!readable || reader.hasError() || !reader.isEndDocument()) {
        m_work.reset();
        resultCode = CatalogueNotReadable;
        return;
    }
    // The base edition's id names its files and folders later; one that could leave them is
    // not taken.
    if (!isSafeMapKey(m_work->basis))
        m_work->basis.clear();

    addKindGroups();
    m_work->usedSubjectGroups = tables.sgSubgroupNames.keys();
    resolveMapPaths(tables, m_context.materialPath);
    for (auto &item : tables.entries)
        completeBlendGroup(*item.second);
    collectDoublePages();
    buildIndexSubtopics();
    orderSubjectMaps();

    m_result = std::move(m_work);
    resultCode = CatalogueRead;
}

int KartenParser::topicIndex(const QString &name)
{
    const QString topic = name.isEmpty() ? QStringLiteral("Kein Hauptthema") : name;
    QStringList &names = m_work->indexTopicNames;
    int number = -1;
    for (int i = 0; i < names.size(); ++i) {
        if (!names.at(i).isEmpty() && names.at(i) == topic) {
            number = i;
            break;
        }
    }
    if (number < 0) {
        number = names.size();
        names << topic;
    }
    if (!m_work->usedIndexTopics.contains(number))
        m_work->usedIndexTopics << number;
    return number;
}

std::unique_ptr<MapEntry> KartenParser::readMapElement(const CatalogueElementRecord &record)
{
    CatalogueTables &tables = m_work->tables;
    auto entry = std::make_unique<MapEntry>();
    MapEntry &m = *entry;
    SMapElementParts parts;
    collectMapElementParts(record, parts);
    const QString *text = parts.texts;

    m.displayTitle = fixCatalogueText(text[TextTitle]);
    m.subtitle = fixCatalogueText(text[TextSubtitle]);
    m.subtitleVariant = fixCatalogueText(text[TextSubtitleVariant]);
    m.mainTopic = fixCatalogueText(text[TextMainTopic]);
    m.pageText = text[TextPage];
    if (!m.pageText.isEmpty())
        m.pageNumber = m.pageText.toInt();
    m.figure = text[TextFigure];
    m.key = text[TextId];
    if (m.key.isEmpty()) {
        // A page written with zeros or spaces ("05") holds the same number: the generated id
        // keeps its three places, as the double pages and blend groups read them.
        bool number = false;
        m.pageText.toInt(&number);
        const QString page
            = number && m.pageNumber >= 0 ? QString::number(m.pageNumber) : m.pageText;
        m.key = generatedMapKey(m_context.productId, m.pageNumber, page, m.figure);
    }
    // Keys become folder and file names: one that could leave the material folder is dropped.
    if (!isSafeMapKey(m.key)) {
        qDebug() << "'kartenparser' map id rejected:" << m.key;
        return nullptr;
    }
    if (m.pageNumber < 0)
        m.pageText = QStringLiteral("U%1").arg(-m.pageNumber);

    m.indexTopicNumber = topicIndex(m.mainTopic);
    if (!tables.vzTopicNames.contains(m.indexTopicNumber))
        tables.vzTopicNames.insert(m.indexTopicNumber, m.mainTopic);

    m.subTopic = fixCatalogueText(text[TextSubTopic]);
    for (const int e : qAsConst(parts.lists[ListMapType]))
        m.mapTypes << fixCatalogueText(record.text(e));
    m.scaleNumber = text[TextScale].toInt();
    m.mapYear = text[TextYear];
    QStringList keywords;
    for (const int e : qAsConst(parts.lists[ListKeyword]))
        keywords << fixCatalogueText(record.text(e));
    if (!keywords.isEmpty())
        tables.keywords.insert(m.key, keywords);

    m.setFlag(MapEntry::Flag3D, text[Text3d] == QLatin1String("1"));
    m.setFlag(MapEntry::FlagOnline, text[TextOnlineLocked] != QLatin1String("1"));
    m.setFlag(MapEntry::FlagGlobe, text[TextInGlobe] != QLatin1String("0"));
    m.setFlag(MapEntry::FlagLessons, text[TextLessons] == QLatin1String("1"));
    m.baseMap = fixCatalogueText(text[TextBaseMap]);
    m.coachLink = text[TextCoachLink];
    m.setFlag(MapEntry::FlagCoach, !m.coachLink.isEmpty());
    m.link = text[TextLink];
    m.projection = fixCatalogueText(text[TextProjection]);
    m.projection.replace(QLatin1String("[Zeilenumbruch]"), QLatin1String("\n"));
    m.setFlag(MapEntry::FlagCatalogue, true);

    const bool head = memberSuffix(m.key) == QLatin1String("01");
    for (const int group : qAsConst(parts.lists[ListBlendGroup])) {
        m.setFlag(MapEntry::FlagBlendGroup, true);
        if (!head)
            continue;
        if (!m.blendGroup)
            m.blendGroup = std::make_shared<Ueberblendgruppe>();
        m.blendGroup->anzahl = record.childText(group, NameBlendCount).toInt();
        m.blendGroup->kinds << m_context.blendKinds.value(
            record.childText(group, NameBlendKind), 0);
        m.blendGroup->position = record.childText(group, NameBlendPosition).toInt();
    }

    // Subject groups: the map's own subgroup texts per group, then its filing.
    QList<int> groups;
    QMap<int, QStringList> own;
    for (const int e : qAsConst(parts.lists[ListGroup])) {
        const int g = topicCodePart(record.nodes.at(e).codeAttribute, 0);
        if (!groups.contains(g))
            groups << g;
        if (own.value(g).isEmpty())
            own[g] = QStringList {NoSubgroup};
        if (!tables.sgGroupNames.contains(g)) {
            tables.sgGroupNames.insert(g, fixCatalogueText(record.text(e)));
            tables.sgSubgroupNames.insert(g, QStringList());
        }
    }
    for (const int e : qAsConst(parts.lists[ListSubgroup])) {
        const QString &code = record.nodes.at(e).codeAttribute;
        const int g = topicCodePart(code, 0);
        const int s = topicCodePart(code, 1);
        // A subgroup number below 1 has no place in the lists.
        if (s < 1)
            continue;
        const QString t = fixCatalogueText(record.text(e));
        auto place = [&](QStringList &list) {
            while (list.size() < s)
                list << QString();
            list[s - 1] = t;
        };
        QStringList &mine = own[g];
        if (!mine.contains(t))
            place(mine);
        QStringList shared = tables.sgSubgroupNames.value(g);
        if (!shared.contains(t)) {
            place(shared);
            tables.sgSubgroupNames.insert(g, shared);
        }
    }
    for (const int g : qAsConst(groups)) {
        const QStringList &list = own[g];
        if (list.size() == 1) {
            tables.sgMaps[QStringLiteral("%1.1").arg(g)] << m.key;
            continue;
        }
        for (int k = 0; k < list.size(); ++k) {
            if (!list.at(k).isEmpty() && !list.at(k).contains(NoSubgroup))
                tables.sgMaps[QStringLiteral("%1.%2").arg(g).arg(k + 1)] << m.key;
        }
    }

    m.displayTitle = joinMapTitle(m.displayTitle, m.subtitle, m.subtitleVariant);
    m.starterScenePath = mapFilePath(m_context.materialPath, m.key, StarterScenePath);
    return entry;
}

void KartenParser::addKindGroups()
{
    CatalogueTables &tables = m_work->tables;
    const int count = m_context.flagLabels.size();
    int number = 100 - count;
    for (auto it = m_context.flagLabels.cbegin(); it != m_context.flagLabels.cend();
         ++it, ++number) {
        QStringList ids;
        for (const auto &item : tables.entries) {
            if (item.second->hasFlag(it.key()))
                ids << item.second->key;
        }
        if (ids.isEmpty())
            continue;
        tables.sgGroupNames.insert(number, it.value());
        tables.sgSubgroupNames.insert(number, QStringList());
        tables.sgMaps.insert(QStringLiteral("%1").arg(number) + QLatin1String(".1"), ids);
    }
}

void KartenParser::completeBlendGroup(MapEntry &entry)
{
    if (!entry.hasFlag(MapEntry::FlagBlendGroup) || memberSuffix(entry.key) != QLatin1String("01")
        || !entry.blendGroup)
        return;
    const std::shared_ptr<Ueberblendgruppe> group = entry.blendGroup;
    const int count = qMin(group->anzahl, MaxBlendMembers);
    for (int k = 1; k <= count; ++k) {
        const QString memberId = blendMemberKey(entry.key, k);
        MapEntry *member = k == 1 ? &entry : m_work->tables.entry(memberId);
        if (!member)
            continue;
        group->memberKeys << memberId;
        group->idxPaths << mapFilePath(m_context.materialPath, memberId, PyramidIndexPath);
        group->layerFilePaths << mapFilePath(m_context.materialPath, memberId, LayerFilePath);
        group->legendArchivePaths << mapFilePath(
            m_context.materialPath, memberId, LegendArchivePath);
        group->sliderLabels << member->mapYear;
        group->memberNumbers << memberId.right(2).toInt();
        member->blendGroup = group;
    }
}

QStringList KartenParser::catalogueKeys() const
{
    QStringList keys;
    for (const auto &item : m_work->tables.entries) {
        if (item.first != QLatin1String("default"))
            keys << item.first;
    }
    return keys;
}

QString KartenParser::subTopicOf(const QString &key) const
{
    const MapEntry *entry = m_work->tables.entry(mapKeyOf(key));
    return entry ? entry->subTopic : QString();
}

void KartenParser::collectDoublePages()
{
    if (catalogueKeys().isEmpty())
        return;
    QMap<QString, QStringList> base;
    if (!m_work->basis.isEmpty())
        base = scanPageThumbnails(m_work->basis);
    QMap<QString, QStringList> pages = scanPageThumbnails(m_context.productId);
    for (auto it = base.cbegin(); it != base.cend(); ++it)
        pages[it.key()] = pages.value(it.key()) + it.value();
    buildDoublePages(pages);
}

QMap<QString, QStringList> KartenParser::scanPageThumbnails(const QString &editionId) const
{
    QMap<QString, QStringList> result;
    QSet<QString> pageKeys;
    if (!m_context.pageThumbnailFolder.isEmpty()) {
        const QStringList files = QDir(m_context.pageThumbnailFolder)
                                      .entryList({QStringLiteral("*.ialpha")}, QDir::Files);
        for (const QString &name : files) {
            const QStringList parts = name.split(QLatin1Char('_'));
            if (parts.size() < 4)
                continue;
            pageKeys.insert(parts.at(1) + QLatin1Char('_') + parts.at(2) + QLatin1Char('_')
                + parts.at(3).section(QLatin1Char('.'), 0, 0));
        }
    }
    const QString prefix = editionId + QLatin1Char('_');
    QStringList keys;
    for (const QString &key : catalogueKeys()) {
        if (key.contains(prefix))
            keys << key;
    }
    if (keys.isEmpty())
        return result;
    // Pairs run from the first key's page in steps of two up to the last key's page. Only the
    // thumbnails that exist are tried, so keys far apart cost nothing.
    const qint64 first = keys.first().section(QLatin1Char('_'), 1, 1).toInt();
    const qint64 last = keys.last().section(QLatin1Char('_'), 1, 1).toInt();
    const qint64 end = last + 1 + (last % 2 == 0 ? 1 : 0);
    QList<int> leftPages;
    for (const QString &pageKey : qAsConst(pageKeys)) {
        if (!pageKey.startsWith(prefix))
            continue;
        bool ok = false;
        const qint64 left = pageKey.mid(prefix.size()).section(QLatin1Char('_'), 0, 0).toInt(&ok);
        if (ok && left >= first && left < end && left < INT_MAX && (left - first) % 2 == 0)
            leftPages << int(left);
    }
    std::sort(leftPages.begin(), leftPages.end());
    leftPages.erase(std::unique(leftPages.begin(), leftPages.end()), leftPages.end());
    for (const int i : qAsConst(leftPages)) {
        const QString candidate
            = editionId + QLatin1Char('_') + paddedPage(i) + QLatin1Char('_') + paddedPage(i + 1);
        if (!pageKeys.contains(candidate))
            continue;
        const QStringList parts = candidate.split(QLatin1Char('_'));
        const QString left = parts.value(0) + QLatin1Char('_') + parts.value(1);
        const QString right = parts.value(0) + QLatin1Char('_') + parts.value(2);
        QStringList maps;
        for (const QString &key : qAsConst(keys)) {
            if (key.contains(left))
                maps << key;
        }
        for (const QString &key : qAsConst(keys)) {
            if (key.contains(right))
                maps << key;
        }
        maps.removeAll(QString());
        QString id = candidate;
        if (editionId != m_context.productId)
            id.replace(editionId, m_context.productId);
        result[id] = maps + result.value(id);
    }
    return result;
}

void KartenParser::buildDoublePages(const QMap<QString, QStringList> &pages)
{
    CatalogueTables &tables = m_work->tables;
    for (auto it = pages.cbegin(); it != pages.cend(); ++it) {
        auto page = std::make_unique<Doppelseite>();
        page->id = it.key();
        page->mapIds = sortByPagePart(it.value());
        for (const QString &id : qAsConst(page->mapIds)) {
            MapEntry *entry = tables.entry(mapKeyOf(id));
            page->mapTitles << (entry ? entry->displayTitle : QString());
            if (entry)
                entry->doublePageId = page->id;
        }
        for (const QString &id : qAsConst(page->mapIds)) {
            const QString t = subTopicOf(id);
            if (t.isEmpty() || page->title.contains(t))
                continue;
            if (!page->title.isEmpty())
                page->title += QLatin1String(" | ");
            page->title += t;
        }
        page->topicNumber = doublePageTopic(page->id);
        tables.doublePagesOfTopic[page->topicNumber] << page.get();
        tables.doublePages[page->id] = std::move(page);
    }
}

int KartenParser::doublePageTopic(const QString &id) const
{
    QString left = id.left(id.size() - 4);
    QString right = id;
    right.remove(6, 4);
    left.remove(m_context.productId);
    right.remove(m_context.productId);
    for (const auto &item : m_work->tables.entries) {
        if ((item.first.contains(left) || item.first.contains(right))
            && item.second->indexTopicNumber >= 0)
            return item.second->indexTopicNumber;
    }
    return -1;
}

void KartenParser::buildIndexSubtopics()
{
    CatalogueTables &tables = m_work->tables;
    QMap<int, QStringList> perTopic;
    for (const auto &item : tables.doublePages) {
        if (item.second->topicNumber >= 0)
            perTopic[item.second->topicNumber] << item.second->mapIds;
    }
    for (auto it = perTopic.cbegin(); it != perTopic.cend(); ++it) {
        int n = 0;
        bool first = true;
        QString previous;
        QString current;
        for (const QString &id : it.value()) {
            const QString sub = subTopicOf(id);
            if (first || sub != previous) {
                current = QStringLiteral("%1.%2").arg(it.key()).arg(n++);
                tables.vzSubtopicNames[it.key()] << sub;
                previous = sub;
                first = false;
            }
            tables.vzMaps[current] << id;
        }
    }
}

void KartenParser::orderSubjectMaps()
{
    CatalogueTables &tables = m_work->tables;
    for (auto it = tables.sgMaps.begin(); it != tables.sgMaps.end(); ++it) {
        QMap<QString, QStringList> byPage;
        for (const QString &id : qAsConst(it.value())) {
            const MapEntry *entry = tables.entry(mapKeyOf(id));
            byPage[entry ? entry->doublePageId : QString()] << id;
        }
        QStringList ordered;
        for (const QStringList &group : qAsConst(byPage))
            ordered << sortByPagePart(group);
        it.value() = ordered;
    }
}
