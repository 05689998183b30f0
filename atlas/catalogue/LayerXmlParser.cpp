/*
 * Reads chapters and their layers from the root element into a map by title, with a second map
 * from position to title that keeps the file's order. Lookups by position go through both maps.
 */
#include "catalogue/LayerXmlParser.h"

#include <QDomElement>
#include <QDomNodeList>

LayerXmlParser::LayerXmlParser() = default;

void LayerXmlParser::clear()
{
    m_chapters.clear();
    m_positions.clear();
    m_radio.clear();
}

void LayerXmlParser::readRoot(const QDomElement &root)
{
    const QDomNodeList chapters = root.elementsByTagName(QStringLiteral("chapter"));
    for (int i = 0; i < chapters.count(); ++i)
        readChapter(chapters.at(i).toElement());
}

void LayerXmlParser::readChapter(const QDomElement &chapter)
{
    QList<LayerEntry> layers;
    const QDomNodeList nodes = chapter.elementsByTagName(QStringLiteral("layer"));
    for (int i = 0; i < nodes.count(); ++i)
        layers << readLayer(nodes.at(i).toElement());

    QString title = chapter.attribute(QStringLiteral("title"));
    title.replace(QLatin1String("[Zeilenumbruch]"), QLatin1String(" "));
    // The position is the chapter count before this one is stored, so the first gets 0; storing
    // the layers first would shift it by one.
    m_positions[m_chapters.size()] = title;
    m_chapters[title] = layers;
    if (chapter.attribute(QStringLiteral("radio")) == QLatin1String("R"))
        m_radio[0] << title;
}

// The color attribute carries either a kind or a colour: "R" sets the kind, "255 0 0" sets color
// and hasColor with kind "C", and an empty one gives just kind "C".
LayerEntry LayerXmlParser::readLayer(const QDomElement &layer) const
{
    LayerEntry entry;
    const QString color = layer.attribute(QStringLiteral("color"));
    entry.mode = layer.attribute(QStringLiteral("mode"));
    entry.title = layer.attribute(QStringLiteral("title"));
    entry.id = layer.attribute(QStringLiteral("id"));
    entry.isText = entry.mode == QLatin1String("TEXT");
    if (color.isEmpty()) {
        entry.kind = QStringLiteral("C");
    } else if (color == QLatin1String("C") || color == QLatin1String("R")) {
        entry.kind = color;
    } else {
        entry.color = color;
        entry.hasColor = true;
        entry.kind = QStringLiteral("C");
    }
    return entry;
}

QString LayerXmlParser::firstLayerTitle(int position) const
{
    if (!m_positions.contains(position))
        return QString();
    const auto it = m_chapters.constFind(m_positions.value(position));
    if (it == m_chapters.constEnd() || it->isEmpty())
        return QString();
    return it->first().title;
}

// removeAll compares whole entries, so a layer stays in the result if its copy in another chapter
// differs, for instance in colour only.
QList<LayerEntry> LayerXmlParser::layersOnlyInAll() const
{
    const QString all = QStringLiteral("Alle");
    QList<LayerEntry> result = m_chapters.value(all);
    for (auto it = m_chapters.constBegin(); it != m_chapters.constEnd(); ++it) {
        if (it.key() == all)
            continue;
        for (const LayerEntry &layer : it.value())
            result.removeAll(layer);
    }
    return result;
}
