#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

struct CatalogueTables;

// One hit of a search, register or catalogue. registerId carries the map id again; polygon is a
// register hit's path ("x,y x,y ..."), empty for catalogue hits.
struct SearchHit
{
    QString mapId;
    QString registerId;
    int code = 0;
    QString name;
    QString polygon;
};

using SearchResults = QMap<int, QList<SearchHit>>;

// Search of the catalogue's own texts for the register search: kind 4 map titles, 5 subtopics,
// 6 subject groups, 7 keywords. The hits go into the table the register search lends.
class ZRMapSuche
{
public:
    explicit ZRMapSuche(const CatalogueTables *tables);

    SearchResults *results = nullptr;
    // The register search's own fold of its query. When set, the catalogue texts are folded
    // the same way before the comparison, so that a title is found as the user writes it
    // ("Łódź", "Großbritannien"), not only in the folded spelling of the query.
    using TextFold = QString (*)(const QString &);
    TextFold fold = nullptr;

    void search(int kind, const QString &text, const QStringList &restriction);

private:
    bool matches(const QString &stored, const QString &text) const;
    QList<SearchHit> searchTopics(const QString &text) const;

    const CatalogueTables *m_tables;
};
