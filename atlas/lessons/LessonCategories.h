// The lesson categories: which exist, in which order, and which icon (":/icons/<key>.png")
// each has. A lesson file's display name is its category name.
#pragma once

#include <QList>
#include <QMap>
#include <QPixmap>
#include <QStringList>

struct PsdLayerInfoQt;

class LessonCategories
{
public:
    LessonCategories();

    // The twelve default names (translated in the context "QObject"), when the list is empty.
    void fillDefaults();
    static QString iconName(const QString &name);
    // The category whose picture stands in for categories without one.
    static QString noCategory();

    QStringList names;
};

// One legend row per category name, sorted by code units; pictures from the table, else the
// "Keine Kategorie" picture. The caller owns the entries.
QList<PsdLayerInfoQt *> buildCategoryEntries(
    QStringList names, const QMap<QString, QPixmap> &pictures, double scale);
