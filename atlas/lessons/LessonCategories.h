// The lesson categories: which exist, in which order, and which icon (":/icons/<key>.png")
// each has. A lesson file's display name is its category's own (German) name; the windows show
// it translated.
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

    // The twelve default names, when the list is empty.
    void fillDefaults();
    // Key of a shown (translated) name.
    static QString iconName(const QString &name);
    // The shown name of the category whose picture stands in for categories without one.
    static QString noCategory();
    // A category's name as shown: its own name translated in the context "QObject".
    static QString displayName(const QString &name);
    QStringList displayNames() const;

    // The categories' own names, as the lesson files carry them.
    QStringList names;
};

// One legend row per category: the shown name as text, sorted by code units, the category's
// own name as key; pictures from the table (by shown name), else the "Keine Kategorie" picture.
// The caller owns the entries.
QList<PsdLayerInfoQt *> buildCategoryEntries(
    const QStringList &names, const QMap<QString, QPixmap> &pictures, double scale);
