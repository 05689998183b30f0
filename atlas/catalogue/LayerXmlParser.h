/*
 * Keeps the chapters of a layer file by title and answers queries by title or position. Unknown
 * titles and positions give empty results instead of an error.
 */
#pragma once

#include "core/XmlParser.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

// One layer of a layer file as read.
struct LayerEntry
{
    QString id;
    QString title;
    QString mode;
    // "C" or "R"; readLayer never leaves it empty.
    QString kind;
    // Raw text of the colour, filled only when hasColor is true.
    QString color;
    bool isText = false;
    bool hasColor = false;

    // layersOnlyInAll relies on this, so a new field left out here would make differing layers
    // count as equal.
    bool operator==(const LayerEntry &other) const
    {
        return id == other.id && title == other.title && mode == other.mode && kind == other.kind
            && color == other.color && isText == other.isText && hasColor == other.hasColor;
    }
    bool operator!=(const LayerEntry &other) const { return !(*this == other); }
};

// Reads a map's layer file "E_<key>.xml": chapters of layers, radio chapters.
class LayerXmlParser : public XmlParser
{
public:
    LayerXmlParser();

    void clear() override;
    void readRoot(const QDomElement &root) override;
    void readChapter(const QDomElement &chapter);
    LayerEntry readLayer(const QDomElement &layer) const;

    int chapterCount() const { return m_chapters.size(); }
    QString chapterTitle(int position) const { return m_positions.value(position); }
    QString firstLayerTitle(int position) const;
    QList<LayerEntry> chapterLayers(const QString &title) const { return m_chapters.value(title); }
    QStringList radioChapters() const { return m_radio.value(0); }
    QList<LayerEntry> layersOnlyInAll() const;

private:
    QMap<QString, QList<LayerEntry>> m_chapters;
    QMap<int, QString> m_positions;
    // Uses only the key 0, for the titles of the radio chapters.
    QMap<int, QStringList> m_radio;
};
