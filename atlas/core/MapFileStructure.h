#pragma once

#include <QString>

// Paths of one map's files below the material folder, built from the map id.
class MapFileStructure
{
public:
    enum MapPathKind {
        MapFolder = 18,
        StarterScene = 20,
        PackedMap = 21,
        Terrain = 22,
        LessonsFolder = 23,
        PyramidIndex = 24,
        MapInfo = 25,
        LayerFile = 26,
        LegendArchive = 27
    };
    // Kinds of a double page's files, translated to map kinds.
    enum PagePathKind { PagePyramidIndex = 28, PageMapInfo = 29, PagePackedMap = 30 };

    MapFileStructure() = default;
    virtual ~MapFileStructure() = default;

    // Stored exactly as passed.
    void setMaterialPath(const QString &folder) { m_materialPath = folder; }
    QString materialPath() const { return m_materialPath; }

    // Native path of the map's file of that kind; empty for a kind without meaning and for
    // an id that would leave the material folder.
    QString mapPath(const QString &mapId, int kind) const;
    QString pagePath(const QString &mapId, int kind) const;

private:
    QString m_materialPath;
};

// True when a key may become part of a file path: no separators, no "..", no control
// characters.
bool isSafeMapKey(const QString &key);
