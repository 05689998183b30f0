#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

struct CatalogueTables;

// One hit of the register search's result table. Stands in for the register search's own
// record until that subsystem exists; the field order is the one the result window reads.
struct SearchHit
{
    QString mapId;
    QString objectId;
    int category = 0;
    QString name;
    QString detail;
};

using SearchResults = QMap<int, QList<SearchHit>>;

// Search of the catalogue's own texts for the register search: kind 4 map titles, 5 subtopics,
// 6 subject groups, 7 keywords. The hits go into the table the register search lends.
class ZRMapSuche
{
public:
    explicit ZRMapSuche(const CatalogueTables *tables);

    SearchResults *results = nullptr;

    void search(int kind, const QString &text, const QStringList &restriction);

private:
    QList<SearchHit> searchTopics(const QString &text) const;

    const CatalogueTables *m_tables;
};
