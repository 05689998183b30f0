// Lesson files of a map's task folder: "A_<map id>_<title>.xml" (drag-and-drop, root "lesson")
// and "G_<map id>_<title>.xml" (RivArur quiz, root "rivarur"). Both share one vocabulary:
//
//   <lesson name="<map id>" id="" width=".." height=".." imgwidth=".." imgheight="..">
//     <version>1.1.0.0</version>          non-empty: coordinates are fractions of the map image
//     <ebenen>Layer A__Layer B</ebenen>    layers shown during the lesson, joined by "__"
//     <keyword id="0" name="Berlin" x=".." y="..">
//       <category id="Orte" name=".." thumbnail=".." large=".."/>
//       <anchor x2=".." y2=".." x1=".." y1=".."/>   point on the map, answer box
//     </keyword>
//   </lesson>
//
// The files come with the edition: a missing attribute takes its default, a value that does not
// parse reads as 0, and a file without a usable "width"/"height" is read without scaling.
#pragma once

#include "catalogue/MapObjectInfo.h"
#include "core/XmlParser.h"

#include <QList>
#include <QMap>
#include <QPointF>
#include <QString>
#include <QStringList>
#include <memory>

class QDomElement;
struct MapEntry;

struct LessonHeader
{
    QString name;
    QString id;
    QString version;
    float width = 0;
    float height = 0;
    float imgwidth = -1;
    float imgheight = -1;
};

// Reads one lesson file. Keyword records use the catalogue's MapObjectInfo: mapId holds the
// lesson's name (the map id), categoryThumbnail and categoryPicture the thumbnail and large
// picture records, categoryComplete says all three picture fields are given, anchorEnd is the
// point on the map ("x2", "y2"), anchorStart the answer box ("x1", "y1"), labelTopLeft and
// labelBottomRight the 120 x 30 label box.
class RivArurXmlParser : public XmlParser
{
public:
    RivArurXmlParser();
    ~RivArurXmlParser() override;

    // Scales keyword positions from the file's width/height to this size (the map image).
    void setTargetSize(int width, int height);

    const LessonHeader &header() const;
    QStringList layers() const { return m_layers; }
    double scaleX() const { return m_scaleX; }
    double scaleY() const { return m_scaleY; }

    // Keywords in name order (code units, case-sensitive; equal names in reading order).
    int keywordCount() const { return m_byName.size(); }
    MapObjectInfo keywordAt(int n) const;
    void removeKeywordAt(int n);
    // Keywords in reading order.
    QList<MapObjectInfo> keywordsInOrder() const { return m_byIndex.values(); }
    // Forgets the keywords and layers of the last read; the next read fills them anew.
    void forget();

protected:
    void clear() override;
    void readRoot(const QDomElement &root) override;

private:
    void readKeyword(const QDomElement &element);
    static void readCategory(const QDomElement &element, MapObjectInfo &info);
    static void readAnchor(const QDomElement &element, MapObjectInfo &info);
    void readLayers(const QDomElement &root);

    std::unique_ptr<LessonHeader> m_header;
    double m_scaleX = 1.0;
    double m_scaleY = 1.0;
    double m_targetWidth = 1.0;
    double m_targetHeight = 1.0;
    QStringList m_layers;
    bool m_scaling = false;
    int m_keywordTotal = 0;
    QList<MapObjectInfo> m_byName;
    int m_nextIndex = 0;
    QMap<int, MapObjectInfo> m_byIndex;
};

// A lesson title as it appears in file names: blanks become "_", umlauts "ae", "oe", "ue".
QString foldLessonTitle(const QString &title);
// Display name of a lesson file's base name: the prefix (tag + map id + "_") removed,
// "ae"/"oe"/"ue" back to umlauts, "_" to blanks.
QString lessonDisplayName(const QString &baseName, const QString &tag, const QString &mapId);
// Task folder + prefix + map id + "_" + folded title + ".xml", native separators; empty
// without a catalogue entry.
QString lessonFilePath(const MapEntry *entry, const QString &prefix, const QString &title);

// What an author arranged on the map, ready for the export; points are fractions of the map
// image.
struct LessonExportKeyword
{
    QString name;
    QString categoryId;
    bool withPictures = false;
    QString pictureName;
    QString thumbnail;
    QString large;
    QPointF point;
    QPointF box;
};

struct LessonExport
{
    QString mapId;
    int imageWidth = 0;
    int imageHeight = 0;
    QStringList layers;
    QList<LessonExportKeyword> keywords;
};

// Writes the lesson under root "rivarur" or "lesson" with version "1.1.0.0". The file is
// replaced as a whole or not at all; false when it cannot be written.
bool writeLessonXml(const QString &path, const LessonExport &lesson, bool rivarur);
