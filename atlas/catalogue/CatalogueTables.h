#pragma once

#include "catalogue/MapEntry.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <map>
#include <memory>

// How a catalogue load ends: the catalogue parser's finishedAllRequests codes, and the
// catalogue's own for a catalogue file it cannot open.
enum CatalogueLoadResult {
    CatalogueFileMissing = 1,
    CatalogueNotReadable = 2, // no body, not XML, or the root is not "tpx"
    CatalogueNetworkError = 3,
    CatalogueRead = 4
};

// One double page of the printed atlas.
struct Doppelseite
{
    QString id;
    QString title;
    QStringList mapIds;
    QStringList mapTitles;
    int topicNumber = -1;
};

// The tables the catalogue parser fills. The parser builds a fresh set in its worker
// thread; the catalogue takes it over whole in the GUI thread.
struct CatalogueTables
{
    std::map<QString, std::unique_ptr<MapEntry>> entries;
    QMap<int, QString> vzTopicNames;
    QMap<int, QStringList> vzSubtopicNames;
    QMap<QString, QStringList> vzMaps;
    QMap<int, QString> sgGroupNames;
    QMap<int, QStringList> sgSubgroupNames;
    QMap<QString, QStringList> sgMaps;
    std::map<QString, std::unique_ptr<Doppelseite>> doublePages;
    QMap<int, QList<Doppelseite *>> doublePagesOfTopic;
    QMap<QString, QStringList> keywords;

    void clear()
    {
        vzTopicNames.clear();
        vzSubtopicNames.clear();
        vzMaps.clear();
        sgGroupNames.clear();
        sgSubgroupNames.clear();
        sgMaps.clear();
        doublePagesOfTopic.clear();
        doublePages.clear();
        keywords.clear();
        entries.clear();
    }

    // Subject-group answers shared by the catalogue and its search.
    QStringList sgSubgroups(int group) const
    {
        if (!sgGroupNames.contains(group))
            return QStringList();
        const QStringList names = sgSubgroupNames.value(group);
        if (!names.isEmpty())
            return names;
        if (!sgMapsOf(group, 1).isEmpty())
            return QStringList(noSubtopicText());
        return QStringList();
    }
    QString sgSubgroupName(int group, int n) const
    {
        const QStringList names = sgSubgroupNames.value(group);
        if (names.isEmpty())
            return noSubtopicText();
        return names.value(n - 1);
    }
    QStringList sgMapsOf(int a, int b) const
    {
        return sgMaps.value(QStringLiteral("%1.%2").arg(a).arg(b));
    }
    static QString noSubtopicText() { return QStringLiteral("Kein Unterthema vorhanden"); }

    MapEntry *entry(const QString &key) const
    {
        const auto it = entries.find(key);
        return it == entries.end() ? nullptr : it->second.get();
    }
};

// What the parser needs to know of the running edition, copied before a parse so the worker
// thread touches nothing the GUI thread owns.
struct CatalogueContext
{
    QString productId;
    QString materialPath;
    // Folder of the page images "S_<edition>_<left>_<right>.ialpha" (user folder
    // "ThumbnailsSeiten").
    QString pageThumbnailFolder;
    // The user folder "Thumbnails" of the edition (map thumbnails "T_<id>.ialpha").
    QString thumbnailFolder;
    // Names of the index topics by number, as the topic catalogue knows them.
    QStringList indexTopicNames;
    QMap<unsigned, QString> flagLabels;
    QMap<QString, int> blendKinds;
};

// Result of one catalogue parse besides the tables.
struct ParsedCatalogue
{
    CatalogueTables tables;
    QString imprint;
    QString basis;
    // The index topics after the parse: the given names plus topics first named by a map.
    QStringList indexTopicNames;
    QList<int> usedIndexTopics;
    QList<int> usedSubjectGroups;
};

// Helpers of the catalogue parser and the list readers.

// Completes every entry with its id and the paths of its files (not "default").
void resolveMapPaths(CatalogueTables &tables, const QString &materialFolder);
// title - subtitle | variant, each part with its separator left out when empty.
QString joinMapTitle(const QString &titel, const QString &untertitel, const QString &variante);
// "&#150;" to "-", "<sub>2</sub>" to a subscript two, then the plain text of the HTML.
QString fixCatalogueText(const QString &text);
// Stable order by the page part of each key (characters 11 to 15).
QStringList sortByPagePart(const QStringList &keys);
