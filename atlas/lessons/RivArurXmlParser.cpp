/*
 * Turns lesson XML into a header, a layer list and keyword records, and writes the same vocabulary
 * for the export. clear() has to run before readRoot(), which fills the header and the scale
 * factors first because the keywords take their map id and scaling from them. Keyword records are
 * stored twice, sorted by name and in reading order. The free functions at the end convert between
 * lesson titles, file names and display names.
 */
#include "lessons/RivArurXmlParser.h"

#include "catalogue/MapEntry.h"
#include "core/SafeSave.h"

#include <QDir>
#include <QDomElement>
#include <QDomNodeList>
#include <QSaveFile>
#include <QXmlStreamWriter>

#include <algorithm>
#include <cmath>

namespace {

// The fallback applies only when the attribute is missing. One that is present but empty, or a
// fraction such as "12.5", gives 0.
int lessonIntAttribute(const QDomElement &e, const QString &name, const QString &fallback)
{
    return e.attribute(name, fallback).toInt(); // 0 when it does not parse
}

double realAttribute(const QDomElement &e, const QString &name, const QString &fallback)
{
    const double v = e.attribute(name, fallback).toDouble();
    return std::isfinite(v) ? v : 0.0;
}

QString realText(double v)
{
    return QStringLiteral("%1").arg(v, 0, 'g', 6);
}

} // namespace

RivArurXmlParser::RivArurXmlParser() = default;

RivArurXmlParser::~RivArurXmlParser() = default;

// Call this before reading: readRoot() computes the factors from the target size, and keywords are
// scaled while they are read. Without the call, positions stay as the file gives them.
void RivArurXmlParser::setTargetSize(int width, int height)
{
    m_scaling = true;
    m_targetWidth = width;
    m_targetHeight = height;
}

// Before the first read there is no header object, so a shared empty one is returned. The
// reference is to live data, and a later read changes its contents.
const LessonHeader &RivArurXmlParser::header() const
{
    static const LessonHeader empty;
    return m_header ? *m_header : empty;
}

MapObjectInfo RivArurXmlParser::keywordAt(int n) const
{
    if (n < 0 || n >= m_byName.size())
        return MapObjectInfo();
    return m_byName.at(n);
}

// Shortens only the name-ordered list; keywordsInOrder() still returns the removed keyword. An
// index out of range is ignored.
void RivArurXmlParser::removeKeywordAt(int n)
{
    if (n >= 0 && n < m_byName.size())
        m_byName.removeAt(n);
}

void RivArurXmlParser::clear()
{
    // Creates the header that readRoot() writes to without a null check. An existing one is kept,
    // so references from header() stay valid.
    if (!m_header)
        m_header = std::make_unique<LessonHeader>();
    m_byName.clear();
    m_byIndex.clear();
    m_keywordTotal = 0;
    m_nextIndex = 0;
}

void RivArurXmlParser::forget()
{
    clear();
    m_layers.clear();
}

void RivArurXmlParser::readRoot(const QDomElement &root)
{
    const QString minusOne = QStringLiteral("-1");
    m_header->imgheight = lessonIntAttribute(root, QStringLiteral("imgheight"), minusOne);
    m_header->imgwidth = lessonIntAttribute(root, QStringLiteral("imgwidth"), minusOne);
    m_header->height = lessonIntAttribute(root, QStringLiteral("height"), QString());
    m_header->width = lessonIntAttribute(root, QStringLiteral("width"), QString());
    m_header->id = root.attribute(QStringLiteral("id"));
    m_header->name = root.attribute(QStringLiteral("name"));

    // A file without a size of its own cannot be scaled: its factors stay 1 rather than
    // turning every position into infinity or NaN.
    const double tw = float(m_targetWidth);
    const double th = float(m_targetHeight);
    // A target width of 2000 and a file width of 1000 give 2.0. A missing width reads as 0 and
    // takes the 1.0 branch.
    m_scaleX = m_header->width > 0 ? tw / m_header->width : 1.0;
    m_scaleY = m_header->height > 0 ? th / m_header->height : 1.0;

    m_header->version = root.firstChildElement(QStringLiteral("version")).text();
    readLayers(root);

    // Finds keywords at any depth below the root, in document order, which becomes the reading
    // order.
    const QDomNodeList keywords = root.elementsByTagName(QStringLiteral("keyword"));
    for (int i = 0; i < keywords.size(); ++i)
        readKeyword(keywords.at(i).toElement());
}

void RivArurXmlParser::readLayers(const QDomElement &root)
{
    const QString text = root.firstChildElement(QStringLiteral("ebenen")).text();
    // Splitting an empty text would give a list with one empty name, hence the separate case.
    // "Rivers__Cities" gives two layers, so a layer name must not itself contain "__".
    m_layers = text.isEmpty() ? QStringList() : text.split(QStringLiteral("__"));
}

void RivArurXmlParser::readKeyword(const QDomElement &element)
{
    MapObjectInfo info;
    info.mapId = m_header->name;
    info.id = lessonIntAttribute(element, QStringLiteral("id"), QString());
    info.name = element.attribute(QStringLiteral("name"));
    info.x = realAttribute(element, QStringLiteral("x"), QStringLiteral("-1.0"));
    info.y = realAttribute(element, QStringLiteral("y"), QStringLiteral("-1.0"));

    // With several category or anchor elements, the last one wins, because each call overwrites
    // the same fields.
    const QDomNodeList categories = element.elementsByTagName(QStringLiteral("category"));
    for (int i = 0; i < categories.size(); ++i)
        readCategory(categories.at(i).toElement(), info);
    const QDomNodeList anchors = element.elementsByTagName(QStringLiteral("anchor"));
    for (int i = 0; i < anchors.size(); ++i)
        readAnchor(anchors.at(i).toElement(), info);

    // Both factors must differ from 1: a file made for the same width is taken as it is.
    if (m_scaling && m_scaleX != 1.0 && m_scaleY != 1.0) {
        // With factors of 2.0, x = 300 becomes 600. Only x and y are scaled; the anchor points
        // keep the values from the file.
        info.x *= m_scaleX;
        info.y *= m_scaleY;
    }
    info.labelBoxGiven = true;
    info.setDefaultLabelBox();

    // upper_bound places a new record behind those with the same name. Reading Ulm, Bonn, Ulm
    // gives Bonn, first Ulm, second Ulm.
    const auto at = std::upper_bound(m_byName.begin(), m_byName.end(), info,
        [](const MapObjectInfo &a, const MapObjectInfo &b) { return a.name < b.name; });
    m_byName.insert(at, info);
    m_keywordTotal = m_byName.size();
    // The running index is the key, and QMap returns its values in key order, so keywordsInOrder()
    // follows the document.
    m_byIndex.insert(m_nextIndex, info);
    ++m_nextIndex;
}

void RivArurXmlParser::readCategory(const QDomElement &element, MapObjectInfo &info)
{
    info.hasCategory = true;
    info.categoryId = element.attribute(QStringLiteral("id"));
    info.categoryName = element.attribute(QStringLiteral("name"));
    info.categoryThumbnail = element.attribute(QStringLiteral("thumbnail"));
    info.categoryPicture = element.attribute(QStringLiteral("large"));
    info.categoryComplete = !info.categoryName.isEmpty() && !info.categoryThumbnail.isEmpty()
        && !info.categoryPicture.isEmpty();
}

// Missing coordinates read as 0 here, whereas a keyword's missing x or y reads as -1.
void RivArurXmlParser::readAnchor(const QDomElement &element, MapObjectInfo &info)
{
    info.hasAnchor = true;
    info.anchorEnd = QPointF(realAttribute(element, QStringLiteral("x2"), QString()),
        realAttribute(element, QStringLiteral("y2"), QString()));
    info.anchorStart = QPointF(realAttribute(element, QStringLiteral("x1"), QString()),
        realAttribute(element, QStringLiteral("y1"), QString()));
}

// "Flüsse und Städte" becomes "Fluesse_und_Staedte".
QString foldLessonTitle(const QString &title)
{
    QString t = title;
    t.replace(QLatin1Char(' '), QLatin1Char('_'));
    t.replace(QStringLiteral("ä"), QStringLiteral("ae"));
    t.replace(QStringLiteral("Ä"), QStringLiteral("Ae"));
    t.replace(QStringLiteral("ö"), QStringLiteral("oe"));
    t.replace(QStringLiteral("Ö"), QStringLiteral("Oe"));
    t.replace(QStringLiteral("ü"), QStringLiteral("ue"));
    t.replace(QStringLiteral("Ü"), QStringLiteral("Ue"));
    return t;
}

QString lessonDisplayName(const QString &baseName, const QString &tag, const QString &mapId)
{
    QString t = baseName;
    // Must come before the replacements below, which would alter the underscores and letter pairs
    // the prefix is matched by. With tag "A_" and map id "42", "A_42_Fluesse" becomes "Fluesse"
    // and then "Flüsse".
    t.remove(tag + mapId + QLatin1Char('_'));
    t.replace(QStringLiteral("ae"), QStringLiteral("ä"));
    t.replace(QStringLiteral("Ae"), QStringLiteral("Ä"));
    t.replace(QStringLiteral("ue"), QStringLiteral("ü"));
    t.replace(QStringLiteral("Ue"), QStringLiteral("Ü"));
    t.replace(QStringLiteral("oe"), QStringLiteral("ö"));
    t.replace(QStringLiteral("Oe"), QStringLiteral("Ö"));
    t.replace(QLatin1Char('_'), QLatin1Char(' '));
    return t;
}

// Prefix "G_", id "42" and title "Süd Ost" give the file name "G_42_Sued_Ost.xml".
QString lessonFilePath(const MapEntry *entry, const QString &prefix, const QString &title)
{
    if (!entry)
        return QString();
    const QString path = entry->lessonsFolder + QLatin1Char('/') + prefix + entry->id
        + QLatin1Char('_') + foldLessonTitle(title) + QStringLiteral(".xml");
    return QDir::toNativeSeparators(path);
}

bool writeLessonXml(const QString &path, const LessonExport &lesson, bool rivarur)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    QXmlStreamWriter xml(&file);
    xml.setAutoFormatting(true);
    xml.writeStartDocument(QStringLiteral("1.0"));
    xml.writeStartElement(rivarur ? QStringLiteral("rivarur") : QStringLiteral("lesson"));
    xml.writeAttribute(QStringLiteral("name"), lesson.mapId);
    xml.writeAttribute(QStringLiteral("id"), QString());
    xml.writeAttribute(QStringLiteral("width"), QString::number(lesson.imageWidth));
    xml.writeAttribute(QStringLiteral("imgwidth"), QString::number(lesson.imageWidth));
    xml.writeAttribute(QStringLiteral("height"), QString::number(lesson.imageHeight));
    xml.writeAttribute(QStringLiteral("imgheight"), QString::number(lesson.imageHeight));
    xml.writeTextElement(QStringLiteral("version"), QStringLiteral("1.1.0.0"));
    if (!lesson.layers.isEmpty())
        xml.writeTextElement(QStringLiteral("ebenen"), lesson.layers.join(QStringLiteral("__")));
    for (int i = 0; i < lesson.keywords.size(); ++i) {
        const LessonExportKeyword &k = lesson.keywords.at(i);
        xml.writeStartElement(QStringLiteral("keyword"));
        // The id is the position in the export list, so it restarts at 0 in each file.
        xml.writeAttribute(QStringLiteral("id"), QString::number(i));
        xml.writeAttribute(QStringLiteral("name"), k.name);
        // Written empty, which the reader takes as 0; the positions are carried by the anchor
        // element.
        xml.writeAttribute(QStringLiteral("x"), QString());
        xml.writeAttribute(QStringLiteral("y"), QString());
        xml.writeStartElement(QStringLiteral("category"));
        xml.writeAttribute(QStringLiteral("id"), k.categoryId);
        // Without these three attributes the reader leaves categoryComplete false.
        if (k.withPictures) {
            xml.writeAttribute(QStringLiteral("name"), k.pictureName);
            xml.writeAttribute(QStringLiteral("thumbnail"), k.thumbnail);
            xml.writeAttribute(QStringLiteral("large"), k.large);
        }
        xml.writeEndElement();
        xml.writeStartElement(QStringLiteral("anchor"));
        xml.writeAttribute(QStringLiteral("x2"), realText(k.point.x()));
        xml.writeAttribute(QStringLiteral("y2"), realText(k.point.y()));
        xml.writeAttribute(QStringLiteral("x1"), realText(k.box.x()));
        xml.writeAttribute(QStringLiteral("y1"), realText(k.box.y()));
        xml.writeEndElement();
        xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeEndDocument();
    // After a failed write, cancelling makes the commit discard the temporary file, so an existing
    // lesson keeps its content.
    if (xml.hasError())
        file.cancelWriting();
    return commitSaveFile(file);
}
