#include "lessons/LessonCategories.h"

#include "catalogue/PsdLayerInfoQt.h"

#include <QCoreApplication>
#include <QPainter>

#include <algorithm>

namespace {

QString trObject(const char *text)
{
    return QCoreApplication::translate("QObject", text);
}

} // namespace

LessonCategories::LessonCategories()
{
    fillDefaults();
}

void LessonCategories::fillDefaults()
{
    if (!names.isEmpty())
        return;
    names = QStringList {trObject("Keine Kategorie"), trObject("Landschaften"),
        trObject("Gebirge und Berge"), trObject("Orte"), trObject("Flüsse"), trObject("Seen"),
        trObject("Meere"), trObject("Inseln und Halbinseln"), trObject("Bilder"),
        trObject("Staaten"), trObject("Bundesländer"), trObject("Hauptstädte")};
}

QString LessonCategories::noCategory()
{
    return trObject("Keine Kategorie");
}

QString LessonCategories::iconName(const QString &name)
{
    const QList<QPair<QString, const char *>> keys {
        {trObject("Landschaften"), "landschaft"},
        {trObject("Gebirge und Berge"), "gebirge"},
        {trObject("Orte"), "ort"},
        {trObject("Flüsse"), "fluesse"},
        {trObject("Seen"), "see"},
        {trObject("Meere"), "meer"},
        {trObject("Inseln und Halbinseln"), "insel"},
        {trObject("Bilder"), "bilder"},
        // Older lesson sets name these categories; they are not translated.
        {QStringLiteral("Kreisfreie Städte"), "ort"},
        {QStringLiteral("Berge"), "gebirge"},
        {QStringLiteral("Gewässer"), "fluesse"},
        {trObject("Hauptstädte"), "hauptstadt"},
        {trObject("Staaten"), "staaten"},
    };
    for (const auto &k : keys) {
        if (k.first == name)
            return QString::fromLatin1(k.second);
    }
    return QStringLiteral("neutral");
}

QList<PsdLayerInfoQt *> buildCategoryEntries(
    QStringList names, const QMap<QString, QPixmap> &pictures, double scale)
{
    std::sort(names.begin(), names.end());
    const QPixmap fallback = pictures.value(LessonCategories::noCategory());
    QList<PsdLayerInfoQt *> entries;
    for (const QString &name : qAsConst(names)) {
        if (name.isEmpty())
            continue;
        auto *entry = new PsdLayerInfoQt;
        entry->text = name;
        entry->picture = pictures.value(name, fallback);
        // Free space of 6 x scale above and below the icon.
        QPixmap display(entry->picture.width(), int(entry->picture.height() + 12 * scale));
        display.fill(Qt::transparent);
        if (!display.isNull()) {
            QPainter painter(&display);
            painter.drawPixmap(0, int(6 * scale), entry->picture);
        }
        entry->readyPicture = display;
        entry->visible = true;
        entry->level0 = true; // bold label, separator line above
        entries.append(entry);
    }
    return entries;
}
