/*
 * Keeps one process-wide table of colours by index, filled from text files and read by skinColor.
 * Loads add up: nothing empties the table between files, and replace decides whether a later entry
 * overrides an earlier one.
 */
#include "mainwindow/skin/SkinColors.h"

#include <QFile>
#include <QMap>
#include <QStringList>
#include <QTextStream>

namespace {
QMap<int, QColor> &skinColorTable()
{
    static QMap<int, QColor> table;
    return table;
}
} // namespace

void loadSkinColors(const QString &path, bool replace)
{
    if (path.isEmpty())
        return;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    QTextStream in(&file);
    QMap<int, QColor> &table = skinColorTable();
    while (!in.atEnd()) {
        const QStringList fields = in.readLine().split(QLatin1Char('\t'));
        if (fields.size() < 2)
            continue;
        const int index = fields.at(0).toInt();
        QColor colour;
        const QStringList parts = fields.at(1).split(QLatin1Char(','));
        // "100<tab>255,0,0" stores opaque red at 100, and a fourth number sets alpha. With fewer
        // than three numbers an invalid colour is stored.
        if (parts.size() > 2) {
            colour.setRed(parts.at(0).toInt());
            colour.setGreen(parts.at(1).toInt());
            colour.setBlue(parts.at(2).toInt());
            if (parts.size() == 4)
                colour.setAlpha(parts.at(3).toInt());
        }
        // Without replace the first entry for an index stays, even within one file.
        if (replace || !table.contains(index))
            table.insert(index, colour);
    }
}

QColor skinColor(int index)
{
    const QMap<int, QColor> &table = skinColorTable();
    const auto it = table.constFind(index);
    return it == table.constEnd() ? QColor() : it.value();
}
