#pragma once

#include "catalogue/LayerFileReader.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

// One row of the layer page: a chapter with its map part "K" and, possibly, its text part "T".
struct LayerState
{
    QString name;
    bool paired = false;
    bool textOnly = false;
    bool radio = false;
    bool lastRadio = false;
    bool mapChecked = false;
    bool textChecked = false;
    bool mapInEntryLayers = false;
    bool textInEntryLayers = false;

    bool hasParts() const { return paired || textOnly; }
    void setState(const QString &part, bool on);
    bool state(const QString &part) const;
};

// The layer model of one map: rows of the layer page and the composition of a layer choice
// ("Alle", chapter titles, "<title> Beschriftung") into the compositor's table.
class Ebenen
{
public:
    Ebenen();
    ~Ebenen();
    Ebenen(const Ebenen &) = delete;
    Ebenen &operator=(const Ebenen &) = delete;

    void setSelection(const QStringList &list) { m_selection = list; }
    bool hasSelection(const QStringList &list) const;
    QStringList selection() const { return m_selection; }

    // Rows built from the layer file and a stored choice; null when the file does not exist.
    QList<LayerState *> *buildRows(const QString &path, const QStringList &chosen);
    const LayerDefinition *loadLayerFile(
        const QStringList &chosen, const QString &path, int &count);
    const LayerDefinition *loadLayerFileBase(const QString &path, int &count);
    void clearRows();
    QList<LayerState *> &rows() { return m_rows; }

    static QStringList legendKeysOf(const QStringList &titles);
    QStringList legendKeys() const { return m_legendKeys; }
    void setEntryLayersRef(const QStringList *list) { m_entryLayers = list; }
    const QStringList *entryLayersRef() const { return m_entryLayers; }
    LayerFileReader &reader() { return *m_reader; }

private:
    const LayerDefinition *loadAndCompose(
        const QStringList *chosen, const QString &path, int &count);

    QStringList m_legendKeys;
    const QStringList *m_entryLayers = nullptr;
    QList<LayerState *> m_rows;
    std::unique_ptr<LayerFileReader> m_reader;
    QStringList m_selection;
};
