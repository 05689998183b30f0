#pragma once

#include "catalogue/Ebenen.h"
#include "catalogue/MapEntry.h"

#include <QLineF>
#include <QPixmap>
#include <QSize>
#include <QString>
#include <QStringList>
#include <utility>

class QDomElement;

// View state of a map restored from a scene document.
struct StoredMapView
{
    double zoom = 1.0;
    double x = 0;
    double y = 0;
    bool colored = false;
    bool relative = false;
};

// The blend group's "variante" of a scene document: a split layout, or the slider step of the
// cross-fade.
struct StoredVariante
{
    bool present = false;
    QString layout;
    QString step;
};

// Reads an "IALP" thumbnail into a 32-bit buffer (caller frees with delete[]). The content
// browser's container reader installs itself when the library loads; without one every
// thumbnail is null.
using IalpReadFunction
    = bool (*)(const QByteArray &path, unsigned char *&pixels, int &width, int &height);

// The record of one map loaded in a view: the catalogue entry, a stored view and layer choice.
class Map : public Ebenen
{
public:
    Map();
    explicit Map(const QString &id);
    virtual ~Map();

    virtual void setMap(const QString &id, bool keepStored);
    virtual QString title() const;
    virtual void clear();

    MapEntry *entry() const { return m_entry; }
    bool hasStoredView() const { return m_hasStoredView; }
    StoredMapView storedView() const { return m_storedView; }
    void setStoredView(bool present, const StoredMapView &state);
    QStringList storedLayers() const { return m_hasStoredLayers ? m_storedLayers : QStringList(); }
    bool hasStoredLayers() const { return m_hasStoredLayers; }
    void setStoredLayers(const QStringList &list);
    void clearStoredLayers();
    // Read with the view state and kept until the view has handed it to its time slider, so a
    // scene saved meanwhile keeps it.
    const StoredVariante &storedVariante() const { return m_storedVariante; }
    void clearStoredVariante() { m_storedVariante = StoredVariante(); }
    bool layerSwitchPending() const { return m_layerSwitchPending; }
    void setLayerSwitchPending(bool on) { m_layerSwitchPending = on; }

    QString mapId() const;
    QString idxPath() const;
    bool idxFileExists() const;
    QString layerFilePath() const;
    bool layerFileExists() const;
    QString legendPath() const;
    bool legendFileExists() const;
    bool aufgabenFolderExists() const;
    QString aufgabenPath() const;
    bool legendPositionSet() const;
    std::pair<double, double> legendPosition() const;
    std::pair<float, int> scaleValues() const;
    bool hasScale() const;
    double scaleFactor() const;
    double lessonScale() const;
    double distanceKm(const QLineF &line) const;
    QSize imageSize() const;
    QSize svgSize() const;
    void toImageCoords(double &x, double &y) const;

    bool thumbnailExists() const;
    QPixmap thumbnail() const { return thumbnailFor(mapId()); }
    static QPixmap thumbnailFor(const QString &id);
    static void setIalpReader(IalpReadFunction reader);
    static void completeEntry(MapEntry *entry);

protected:
    void setMapBase(const QString &id, bool keepStored);

    MapEntry *m_entry = nullptr;
    StoredMapView m_storedView;
    bool m_hasStoredView = false;
    QStringList m_storedLayers;
    bool m_hasStoredLayers = false;
    bool m_layerSwitchPending = false;
    StoredVariante m_storedVariante;
};

// The map record every view creates: adds the catalogue block, blend group and titles.
class MapExt : public Map
{
public:
    MapExt();
    explicit MapExt(const QString &id);

    void setMap(const QString &id, bool keepStored) override;
    QString title() const override;
    void clear() override;
    void readViewState(const QDomElement &mapInfo);

    bool hasEntryLayers() const;
    QStringList entryLayers() const;
    void setEntryLayers(const QStringList &list);
    QList<LayerState *> *layerEntries();

    int pageNumber() const;
    QString figure() const;
    QString subtitle() const;
    QString subTopic() const;
    QString baseMap() const;
    QString doublePageId() const;
    int massstab() const;
    QString projektion() const;
    QString linkText() const;
    QString coachLink() const;
    int vzTopicNumber() const;
    QString starterSzenePath() const;
    bool starterSzeneExists() const;
    bool has3D() const;
    bool isOnlineAllowed() const;
    bool isInGlobeOnline() const;
    bool isBlendable() const;

    int blendCount() const;
    QString blendMapId(int i) const;
    QString blendLegendPath(int i) const;
    QString blendLayerPath(int i) const;
    QStringList blendMemberList() const;
    QStringList blendSliderLabels() const;
    QList<int> blendSliderMarks() const;
    QList<int> blendKinds() const;
    QStringList blendMapIds() const;
    int blendIndex() const;

    QString titleWithPage() const;

private:
    const Ueberblendgruppe *group() const;
    bool flag(unsigned bits) const;

    MapEntry *m_catalogueEntry = nullptr;
};

QString mapThumbnailPath(const QString &id);
QString mapThumbnailPngPath(const QString &id);
QPixmap thumbnailFromFile(const QString &path);
