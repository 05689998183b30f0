#pragma once

#include <QList>
#include <QObject>
#include <QSize>
#include <QStringList>
#include <memory>

class LegendePage;
class LegendeReader;
class Messwerkzeug;
class QImage;
class ZRViewObject;
struct PsdLayerInfoQt;

// The legend of the map shown in one map view: fills the main window's two legend pages,
// follows the view's shown layers, hands the measuring pictures to the measuring tool and
// renders the legend for screenshots.
class LegendeManager2 : public QObject
{
    Q_OBJECT
public:
    using EntryList = QList<PsdLayerInfoQt *>;

    explicit LegendeManager2(QObject *parent = nullptr);
    ~LegendeManager2() override;

    void loadLegende(const QString &legendId, const QString &archivePath, bool keepLayers);
    void unloadLegende();
    void refreshPages(bool reapplyLayers);
    void clearPages();
    void viewFinished(ZRViewObject *view);
    bool renderImage(QImage *image);
    void setEnlarged(bool on);
    bool isEnlarged() const;
    bool hasVisibleEntries(int tab) const;

    EntryList *legendEntries() const;
    EntryList *hintEntries() const;
    EntryList *allEntries() const;
    EntryList *graphicEntries() const;
    EntryList *measureEntries() const;
    QSize pictureSize() const;

    QString legendId() const { return m_legendId; }
    QStringList shownLayers() const { return m_shownLayers; }
    bool mapChanged() const { return m_mapChanged; }
    bool pagesDirty = false;

    static LegendePage *legendePage(int index);
    static Messwerkzeug *activeMeasuringTool();
    static void clearActivePictures();
    static void updateVisibility(EntryList *entries, const QStringList &layers);
    static bool noneVisible(const EntryList *entries);

public slots:
    void slotShowLegendeItem(QStringList psdIdList);

private slots:
    void slotRenderLegende(QString) { }

private:
    // The view object that owns this legend; the active view for a legend of no view.
    ZRViewObject *ownView() const;

    QString m_legendId;
    QStringList m_shownLayers;
    std::unique_ptr<LegendeReader> m_reader;
    bool m_mapChanged = false;
};
