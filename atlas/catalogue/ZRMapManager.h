#pragma once

#include "catalogue/CatalogueTables.h"

#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>

class KartenParser;

// The map catalogue of the running edition: one entry per map key and the topic tables.
// The catalogue parser fills a fresh set of tables in its thread; they are taken over here,
// in the GUI thread, when the parser reports.
class ZRMapManager : public QObject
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

    // Empties the tables, stores "default" and hands the catalogue file to the parser.
    void loadCatalogue(const QString &catalogueFile);
    void readCatalogueFile(const QString &catalogueFile);
    KartenParser *catalogueParser();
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

    const CatalogueTables &tables() const { return m_tables; }
    const QMap<QString, int> &blendKinds() const { return m_blendKinds; }
    const QMap<unsigned, QString> &flagLabels() const { return m_flagLabels; }

signals:
    void signalMapManagerFinished();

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
    KartenParser *m_parser = nullptr;
};

// Completes every entry with its id and the paths of its files (not "default").
void resolveMapPaths(CatalogueTables &tables, const QString &materialFolder);
// title - subtitle | variant, each part with its separator left out when empty.
QString joinMapTitle(const QString &titel, const QString &untertitel, const QString &variante);
// "&#150;" to "-", "<sub>2</sub>" to a subscript two, then the plain text of the HTML.
QString fixCatalogueText(const QString &text);
// Stable order by the page part of each key (characters 11 to 15).
QStringList sortByPagePart(const QStringList &keys);
