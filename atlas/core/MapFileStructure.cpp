#include "core/MapFileStructure.h"

#include <QDir>

bool isSafeMapKey(const QString &key)
{
    if (key.contains(QLatin1Char('/')) || key.contains(QLatin1Char('\\'))
        || key.contains(QLatin1String("..")))
        return false;
    for (const QChar c : key) {
        if (c.category() == QChar::Other_Control)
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
    const QString sep = QDir::separator();
    const QString folder = m_materialPath + sep + id;
    QString path;
    switch (kind) {
    case MapFolder: path = folder; break;
    case StarterScene: path = folder + sep + "Ebenen" + sep + "S_" + id + ".zr"; break;
    case PackedMap: path = m_materialPath + sep + id + ".zip"; break;
    case Terrain: path = folder + sep + "Relief" + sep + id + ".g3vizi"; break;
    case LessonsFolder: path = folder + sep + "Aufgaben"; break;
    case PyramidIndex: path = folder + sep + "K_" + id + ".idx"; break;
    case MapInfo: path = folder + sep + "K_" + id + ".ini"; break;
    case LayerFile: path = folder + sep + "Ebenen" + sep + "E_" + id + ".xml"; break;
    case LegendArchive: path = folder + sep + "L_" + id + ".vxmaps"; break;
    default: return QString();
    }
    return QDir::toNativeSeparators(path);
}

QString MapFileStructure::pagePath(const QString &id, int kind) const
{
    switch (kind) {
    case PagePyramidIndex: return mapPath(id, PyramidIndex);
    case PageMapInfo: return mapPath(id, MapInfo);
    case PagePackedMap: return mapPath(id, PackedMap);
    default: return QString();
    }
}
