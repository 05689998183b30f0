#pragma once

#include "catalogue/CatalogueTables.h"
#include "catalogue/MapInfoFile.h"
#include "catalogue/ZRMapSuche.h"

#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>

class CatalogueReader;
class Settings;

// The map catalogue of the running edition: one entry per map key and the topic tables.
// The catalogue parser fills a fresh set of tables in its thread; they are taken over here,
// in the GUI thread, when the parser reports.
class ZRMapManager : public QObject, public ZRMapSuche
{
    Q_OBJECT
public:
    explicit ZRMapManager(QObject *parent = nullptr);
    ~ZRMapManager() override;

    // Edition facts the parser needs (product id, material folder, page images, topics).
    void setContext(const CatalogueContext &context);
    const CatalogueContext &context() const { return m_context; }
    // Program language code for the page label of titles ("de" or "en").
    void setLanguage(const QString &code) { m_language = code; }

    // Empties the tables, stores "default" and hands the running edition's catalogue (its
    // description file) to the parser, with the edition's folders and index topics.
    void loadCatalogue();
    // The same for a given catalogue file and the context set before.
    void loadCatalogue(const QString &catalogueFile);
    void readCatalogueFile(const QString &catalogueFile);
    CatalogueReader *catalogueParser();
    void stopParserThread();
    void workerFinished(int code);

    bool hasBasis() const { return !m_basis.isEmpty(); }
    void setBasis(const QString &basis) { m_basis = basis; }
    QString basis() const { return m_basis; }
    QString imprint() const { return m_imprint; }
    // Index topics the last parse added or used; the topic catalogue takes them over.
    QStringList indexTopicNames() const { return m_indexTopicNames; }
    QList<int> usedIndexTopics() const { return m_usedIndexTopics; }
    QList<int> usedSubjectGroups() const { return m_usedSubjectGroups; }

    MapEntry *mapEntry(const QString &id) const;
    MapEntry *mapEntryOf(const QString &id) const { return mapEntry(id); }
    bool contains(const QString &id) const { return mapEntry(id) != nullptr; }
    bool testMapFlag(const QString &id, unsigned bits) const;
    bool has3D(const QString &id) const { return testMapFlag(id, MapEntry::Flag3D); }
    QString mapTitle(const QString &id) const;
    QString mapTitleWithPage(const QString &id) const;
    QString unterthema(const QString &id) const;
    QString groupText(const QString &id) const;
    QStringList mapKeys() const;
    QStringList mapIdsWithFlags(unsigned bits) const;
    bool mapArchiveExists(const QString &id) const;
    bool isMapMissing(const QString &id) const;
    QStringList missingMaps() const;

    QMap<QString, QString> mapVersions() const;
    // Frames of the maps on a double page, read from its information file; cached per page.
    QMap<QString, MapFrame> readFrames(const QString &doublePageId);
    // Path of a double page's file (PagePyramidIndexPath, PageInfoPath, PackedPagePath).
    QString pagePath(const QString &id, int kind) const;

    // Topic tables.
    QString vzTopicName(int topic) const { return m_tables.vzTopicNames.value(topic); }
    QStringList vzSubtopics(int topic) const;
    QString vzSubtopicName(int topic, int n) const;
    QStringList vzMaps(int a, int b) const;
    QString sgGroupName(int group) const { return m_tables.sgGroupNames.value(group); }
    QStringList sgSubgroups(int group) const { return m_tables.sgSubgroups(group); }
    QString sgSubgroupName(int group, int n) const { return m_tables.sgSubgroupName(group, n); }
    QStringList sgMaps(int a, int b) const { return m_tables.sgMapsOf(a, b); }
    Doppelseite *doublePage(const QString &id) const;
    QString doublePageTitle(const QString &id) const;
    QStringList doublePageIds() const;
    QList<Doppelseite *> doublePagesOfTopic(int topic) const;
    QStringList keywords(const QString &key) const { return m_tables.keywords.value(key); }

    // Favourites and history of the edition, kept in the settings group "maps/<product id>".
    QStringList favorites() const { return m_favorites; }
    QStringList history() const { return m_history; }
    bool isFavorite(const QString &id) const { return m_favorites.contains(mapKeyOf(id)); }
    void addFavorite(const QString &id);
    void removeFavorite(const QString &id);
    void addToHistory(const QString &id);
    void removeHistoryEntry(const QString &id);
    // Writes favourites and history to the settings file; false when it could not be written.
    bool saveLists();
    void loadLists();

    const CatalogueTables &tables() const { return m_tables; }
    // The catalogue of the running edition, for the loaded map records, which sit below the
    // product context; the product context sets it when it creates the catalogue.
    static ZRMapManager *current();
    static void setCurrent(ZRMapManager *catalogue);
    QString language() const { return m_language; }
    const QMap<QString, int> &blendKinds() const { return m_blendKinds; }
    const QMap<unsigned, QString> &flagLabels() const { return m_flagLabels; }

signals:
    // Every MapEntry pointer handed out so far is freed after this; look entries up again on
    // signalMapManagerFinished.
    void signalCatalogueCleared();
    void signalMapManagerFinished();
    // The favourites page and the overview's selections refresh on these.
    void favoritesChanged();
    void historyChanged();

public slots:
    void slotWorkerFinished(int code);

private:
    CatalogueTables m_tables;
    QMap<QString, int> m_blendKinds;
    QMap<unsigned, QString> m_flagLabels;
    CatalogueContext m_context;
    QString m_language = QStringLiteral("de");
    QString m_basis;
    QString m_imprint;
    QStringList m_indexTopicNames;
    QList<int> m_usedIndexTopics;
    QList<int> m_usedSubjectGroups;
    CatalogueReader *m_parser = nullptr;
    quint64 m_parserGeneration = 0;
    // The parser has the bytes of a load and has not reported its end yet.
    bool m_parsing = false;
    // A load that came while the parser was busy; it starts when the parser reports.
    bool m_loadWaiting = false;
    QString m_waitingFile;
    std::unique_ptr<Settings> m_settings;
    QStringList m_favorites;
    QStringList m_history;
    QString m_frameCacheId;
    QMap<QString, MapFrame> m_frameCache;
};
