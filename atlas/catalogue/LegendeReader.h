#pragma once

#include "catalogue/Container.h"
#include "catalogue/PsdLayerInfoQt.h"

#include <QList>
#include <QString>
#include <QStringList>

// Reads a map's legend archive "L_<id>.vxmaps": the text record "L_<name>.txt" and one PNG
// picture per entry, sorted into legend (L), hint (H), graphic (G) and measure ("_M") lists.
class LegendeReader
{
public:
    LegendeReader();
    ~LegendeReader();
    LegendeReader(const LegendeReader &) = delete;
    LegendeReader &operator=(const LegendeReader &) = delete;

    bool load(const QString &archivePath, const QString &legendName);
    void clear();
    void updateFlags(QList<PsdLayerInfoQt *> *list);
    bool classify(PsdLayerInfoQt *entry);
    static QStringList listFiles(
        const QStringList &nameFilters, const QString &folder, bool absolute);

    QList<PsdLayerInfoQt *> entriesL;
    QList<PsdLayerInfoQt *> entriesH;
    QList<PsdLayerInfoQt *> entriesG;
    QList<PsdLayerInfoQt *> entriesLH;
    QList<PsdLayerInfoQt *> entriesM;

private:
    PsdLayerInfoQt *readLine(const QString &line, const QString &legendName, QString &kind);
    PsdLayerInfoQt *readMeasureLine(const QString &line) const;

    Container m_archive;
    QString m_groupCode;
};
