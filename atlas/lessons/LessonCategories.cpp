/*
 * Holds the German category names and turns them into what the lessons list shows: translated
 * labels, icon keys and finished rows. The own names stay untranslated in the list, and
 * translation happens at each call, so the results follow the interface language in force at that
 * moment. Rows and pictures made under one language have to be built again after a change of
 * language, because the pictures are looked up by shown name.
 */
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
    // Kept untranslated: the lesson files name their category in German in every language.
    names = QStringList {QStringLiteral(QT_TRANSLATE_NOOP("QObject", "Keine Kategorie")),
        QStringLiteral(QT_TRANSLATE_NOOP("QObject", "Landschaften")),
        QStringLiteral(QT_TRANSLATE_NOOP("QObject", "Gebirge und Berge")),
        QStringLiteral(QT_TRANSLATE_NOOP("QObject", "Orte")),
        QStringLiteral(QT_TRANSLATE_NOOP("QObject", "Flüsse")),
        QStringLiteral(QT_TRANSLATE_NOOP("QObject", "Seen")),
        QStringLiteral(QT_TRANSLATE_NOOP("QObject", "Meere")),
        QStringLiteral(QT_TRANSLATE_NOOP("QObject", "Inseln und Halbinseln")),
        QStringLiteral(QT_TRANSLATE_NOOP("QObject", "Bilder")),
        QStringLiteral(QT_TRANSLATE_NOOP("QObject", "Staaten")),
        QStringLiteral(QT_TRANSLATE_NOOP("QObject", "Bundesländer")),
        QStringLiteral(QT_TRANSLATE_NOOP("QObject", "Hauptstädte"))};
}

// The name is passed as UTF-8, the same bytes as the marked literals in fillDefaults, so "Flüsse"
// finds its entry. Without a translation Qt returns the German name itself.
QString LessonCategories::displayName(const QString &name)
{
    return QCoreApplication::translate("QObject", name.toUtf8().constData());
}

QStringList LessonCategories::displayNames() const
{
    QStringList shown;
    for (const QString &name : names)
        shown << displayName(name);
    return shown;
}

QString LessonCategories::noCategory()
{
    return trObject("Keine Kategorie");
}

// Expects the shown name in the current language, since most keys are translated during the call.
// "Bundesländer" has no row here and gets "neutral", as does a name that matches nothing.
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
    const QStringList &names, const QMap<QString, QPixmap> &pictures, double scale)
{
    QList<QPair<QString, QString>> rows; // shown name, own name
    for (const QString &name : names)
        rows.append({LessonCategories::displayName(name), name});
    // Pairs sort by shown name first and by own name when two translations are equal, so the order
    // is the same on each run.
    std::sort(rows.begin(), rows.end());
    // The table is keyed by shown name, hence the translated key. If this picture is missing too,
    // the fallback is a null pixmap.
    const QPixmap fallback = pictures.value(LessonCategories::noCategory());
    QList<PsdLayerInfoQt *> entries;
    for (const auto &row : qAsConst(rows)) {
        if (row.first.isEmpty())
            continue;
        auto *entry = new PsdLayerInfoQt;
        entry->text = row.first;
        entry->key = row.second;
        // With scale 1, an icon 32 high gives a picture 44 high with the icon drawn at y = 6.
        entry->picture = pictures.value(row.first, fallback);
        // Free space of 6 x scale above and below the icon.
        QPixmap display(entry->picture.width(), int(entry->picture.height() + 12 * scale));
        display.fill(Qt::transparent);
        // A null icon has width 0, which makes the padded pixmap null as well, and a painter
        // cannot be opened on that. The row then keeps its text and an empty picture.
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
