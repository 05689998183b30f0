#include "catalogue/MapInfoFile.h"

#include <QFile>
#include <QStringList>
#include <QTextStream>

bool readMapInfoLines(const QString &path, QStringList &lines)
{
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return false;
    QTextStream in(&file);
    // The map material is written on Windows in its ANSI code page, whatever the local one is.
    in.setCodec("Windows-1252");
    while (!in.atEnd()) {
        QString line = in.readLine();
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        lines << line;
    }
    return true;
}

QPointF readSvgSize(const QString &path)
{
    QStringList lines;
    if (readMapInfoLines(path, lines)) {
        for (const QString &line : lines) {
            if (!line.contains(QLatin1String("SVG")))
                continue;
            const QStringList fields = line.split(QLatin1Char('\t'));
            if (fields.size() > 2)
                return QPointF(fields[1].toDouble(), fields[2].toDouble());
        }
    }
    return QPointF(-1, -1);
}

std::pair<float, int> readScale(const QString &path, float factor)
{
    QStringList lines;
    if (readMapInfoLines(path, lines)) {
        for (const QString &line : lines) {
            if (!line.contains(QLatin1String("SCALE")))
                continue;
            const QStringList fields = line.split(QLatin1Char('\t'));
            if (fields.size() > 2) {
                // A length beyond what an int holds (or no number at all) has no pixel count:
                // the line gives no scale bar.
                const float pixels = fields[2].toFloat() * factor;
                if (!(pixels >= -2147483648.0f && pixels < 2147483648.0f))
                    return {-1.0f, -1};
                return {float(fields[1].toDouble() / 1000.0), int(pixels)};
            }
        }
    }
    return {-1.0f, -1};
}

QString readVersionLine(const QString &path)
{
    QStringList lines;
    if (readMapInfoLines(path, lines)) {
        for (const QString &line : lines) {
            if (line.contains(QLatin1String("VERSION")))
                return line;
        }
    }
    return QString();
}
