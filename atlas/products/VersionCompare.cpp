/*
 * Orders two dotted version texts by their first differing part; equal versions give false.
 */
#include "products/VersionCompare.h"

#include <QString>
#include <QStringList>

bool compareVersions(const QString &a, const QString &b)
{
    if (a.isEmpty() || b.isEmpty())
        return false;
    const QStringList left = a.split(QLatin1Char('.'));
    const QStringList right = b.split(QLatin1Char('.'));
    if (left.size() != right.size())
        return false;
    for (int i = 0; i < left.size(); ++i) {
        // Compared as numbers, 1.9 is lower than 1.10; a part that is not a number counts as 0.
        const uint l = left.at(i).toUInt();
        const uint r = right.at(i).toUInt();
        if (l != r)
            return l < r;
    }
    return false;
}
