#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

class QDomElement;

// Blend group of maps the view can cross-fade; held by its head entry ("..._01") and
// shared by every member entry.
struct Ueberblendgruppe
{
    int anzahl = 0;
    QList<int> kinds;
    int position = 0;
    QStringList memberKeys;
    QStringList idxPaths;
    QStringList layerFilePaths;
    QStringList legendArchivePaths;
    QStringList sliderLabels;
    QList<int> memberNumbers;
};

// One map of the catalogue. The map block mirrors the "map" element and the map's files,
// the catalogue block the "karte" element of the edition's catalogue file.
struct MapEntry
{
    enum Flag : unsigned {
        Flag3D = 0x1,
        FlagOnline = 0x2,
        FlagGlobe = 0x4,
        FlagBlendGroup = 0x8,
        FlagLayersStored = 0x10,
        FlagCoach = 0x20,
        FlagLessons = 0x40,
        FlagCatalogue = 0x80
    };

    // map block
    QString id;
    QString webId;
    QString version;
    QString chapter;
    QString subchapter;
    QString folder;
    QString idxPath;
    QString iniPath;
    QString layerFilePath;
    QString legendArchivePath;
    QString lessonsFolder;
    QString title;
    QString page;
    float scaleKm = 0;
    int scalePixels = 0;
    int imageWidth = 0;
    int imageHeight = 0;
    float svgWidth = 0;
    float svgHeight = 0;
    bool hasRegister = false;
    bool hasLayers = false;
    bool hasLegend = false;
    bool hasLessons = false;
    bool legendPositionSet = false;
    double legendX = 0;
    double legendY = 0;

    // catalogue block
    QString key;
    QString displayTitle;
    QString subtitle;
    QString subtitleVariant;
    QString mainTopic;
    QString subTopic;
    QString pageText;
    int pageNumber = -1;
    QString figure;
    QString baseMap;
    QString starterScenePath;
    QString link;
    QString coachLink;
    int scaleNumber = -1;
    QString mapYear;
    QString projection;
    int indexTopicNumber = -1;
    QString doublePageId;
    QStringList mapTypes;
    std::shared_ptr<Ueberblendgruppe> blendGroup;
    QStringList entryLayers;
    unsigned flags = 0;

    bool hasFlag(unsigned bits) const { return (flags & bits) != 0; }
    void setFlag(unsigned bits, bool on);

    bool readMapElement(const QDomElement &parent);
    void writeMapElement(QDomElement &parent) const;
};

// Path kinds of a map's files, relative to the material folder.
enum MapPathKind {
    MapFolderPath = 18,
    StarterScenePath = 20,
    PackedMapPath = 21,
    TerrainPath = 22,
    LessonsFolderPath = 23,
    PyramidIndexPath = 24,
    MapInfoPath = 25,
    LayerFilePath = 26,
    LegendArchivePath = 27,
    // A double page's files, by the catalogue's pagePath.
    PagePyramidIndexPath = 28,
    PageInfoPath = 29,
    PackedPagePath = 30
};

// Stands in for the product path table's map paths until that table exists: the material
// folder is handed in by the caller.
QString mapFilePath(const QString &materialFolder, const QString &key, int kind);

// The lookup key of a map id: everything before the first "#".
QString mapKeyOf(const QString &id);
// Key of a map without its own id: product, padded page, figure and "_01".
QString generatedMapKey(
    const QString &productId, int pageNumber, const QString &pageText, const QString &figure);
// Page of a key in the three-character form the ids use ("00%1", "0%1", "%1", "-0%1").
QString paddedPage(int n);
// Key of member j of the blend group whose head key is given.
QString blendMemberKey(const QString &headKey, int member);
// The characters 11 to 15 of a key: its page part for sorting.
QString pagePartSortKey(const QString &key);

bool isThreePartId(const QString &id);
bool parseSachgruppenId(const QString &id, int &a, int &b);
bool parseVerzeichnisId(const QString &id, int &a, int &b);

QString pageLabel(int n);
// Label format of the program language: " (Seite %1, Karte %2)", " (Page %1, Map %2)" or empty.
QString pageFigureLabel(const QString &languageCode);

// True when a key may become part of a file path: no separators, no "..", no control
// characters.
bool isSafeMapKey(const QString &key);
