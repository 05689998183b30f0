/*
 * Turns a map id and a file kind into a path below the material folder. Each path request passes
 * isSafeMapKey() first, and an empty string means that the id was refused or the kind is unknown,
 * so callers must test for it.
 */
#include "core/MapFileStructure.h"

#include <QDir>
#include <QStringBuilder>

bool isSafeMapKey(const QString &key)
{
    // Refuses two dots anywhere, so "a..b" fails as well as "..".
    if (key.contains(QLatin1String("..")))
        return false;
    for (const QChar c : key) {
        // Separators and the control characters (U+0000-001F, U+007F-009F).
        const ushort u = c.unicode();
        if (u == '/' || u == '\\' || u < 0x20 || (u >= 0x7f && u <= 0x9f))
            return false;
    }
    return true;
}

QString MapFileStructure::mapPath(const QString &id, int kind) const
{
    // Map ids come from catalogues, scenes and servers: one that could leave the material
    // folder names no file.
    if (!isSafeMapKey(id))
        return QString();
    // Built in one allocation each: a catalogue asks for several paths of every map.
    const QChar sep = QDir::separator();
    QString path;
    switch (kind) {
    case MapFolder: path = m_materialPath % sep % id; break;
    case StarterScene:
        path = m_materialPath % sep % id % sep % QLatin1String("Ebenen") % sep % QLatin1String("S_")
            % id % QLatin1String(".zr");
        break;
    case PackedMap: path = m_materialPath % sep % id % QLatin1String(".zip"); break;
    case Terrain:
        path = m_materialPath % sep % id % sep % QLatin1String("Relief") % sep % id
            % QLatin1String(".g3vizi");
        break;
    case LessonsFolder: path = m_materialPath % sep % id % sep % QLatin1String("Aufgaben"); break;
    case PyramidIndex:
        path = m_materialPath % sep % id % sep % QLatin1String("K_") % id % QLatin1String(".idx");
        break;
    case MapInfo:
        path = m_materialPath % sep % id % sep % QLatin1String("K_") % id % QLatin1String(".ini");
        break;
    case LayerFile:
        path = m_materialPath % sep % id % sep % QLatin1String("Ebenen") % sep % QLatin1String("E_")
            % id % QLatin1String(".xml");
        break;
    case LegendArchive:
        path
            = m_materialPath % sep % id % sep % QLatin1String("L_") % id % QLatin1String(".vxmaps");
        break;
    default: return QString();
    }
    // The material path may itself contain forward slashes, so the whole result is converted.
    return QDir::toNativeSeparators(path);
}

// Page kinds are a numbering of their own and must be translated before mapPath(), which also
// checks the id.
QString MapFileStructure::pagePath(const QString &id, int kind) const
{
    switch (kind) {
    case PagePyramidIndex: return mapPath(id, PyramidIndex);
    case PageMapInfo: return mapPath(id, MapInfo);
    case PagePackedMap: return mapPath(id, PackedMap);
    default: return QString();
    }
}
