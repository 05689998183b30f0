/*
 * Holds one map's layer lists together with the last composed table. load must succeed before
 * compose gives a table, and the table and its paths stay owned by this object. The parser is made
 * on first use, so the chapter getters can be called before load.
 */
#pragma once

#include "catalogue/LayerXmlParser.h"
#include "imagelib/LayerCompositor.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

// The loaded layer file of one map and the composition of a layer choice into the table the
// layer compositor draws.
class LayerFileReader
{
public:
    LayerFileReader();
    ~LayerFileReader();

    bool load(const QString &path);
    bool isLoaded() const { return m_loaded; }
    const LayerDefinition *compose(const QStringList &chosen, int &count, QStringList &titles);
    const LayerDefinition *composeBase(int &count, QStringList &titles);
    const LayerDefinition *table() const { return m_table.empty() ? nullptr : m_table.data(); }
    bool classifyChapter(const QString &firstTitle, bool &paired, bool &textOnly);
    bool classifyChapterByTitle(const QString &title, bool &paired, bool &textOnly);
    QList<int> radioLayerIds() const;

    void setFolder(const QString &folder) { m_folder = folder; }
    void clearCodes() { m_codes.clear(); }

    QString chapterTitle(int i) { return parser()->chapterTitle(i); }
    QString firstLayerTitle(int i) { return parser()->firstLayerTitle(i); }
    int chapterCount() { return parser()->chapterCount(); }
    QStringList radioChapters() { return parser()->radioChapters(); }
    LayerXmlParser *parser();

    const QMap<int, LayerEntry> &composition() const { return m_composition; }

private:
    static QString codeOf(const QString &title);
    void put(const LayerEntry &layer, QStringList &titles);

    // Chapter codes or chapter titles, depending on which classify method filled it first; load
    // does not empty it.
    QStringList m_codes;
    bool m_loaded = false;
    std::unique_ptr<LayerXmlParser> m_parser;
    QList<LayerEntry> m_allLayers;
    QList<LayerEntry> m_blankMapLayers;
    QList<LayerEntry> m_onlyInAllLayers;
    // Keyed by numeric id, which fixes the table order and drops duplicates; an id that is no
    // number counts as 0.
    QMap<int, LayerEntry> m_composition;
    QMap<QString, int> m_modes;
    std::vector<LayerDefinition> m_table;
    // Owns the bytes that the path pointers in m_table refer to, so both must be replaced
    // together.
    std::vector<QByteArray> m_tablePaths;
    QString m_folder;
    // The last path tried, even if reading it failed.
    QString m_loadedPath;
};

// True when a layer title may become a file name in the layer file's folder.
bool isSafeLayerTitle(const QString &title);
