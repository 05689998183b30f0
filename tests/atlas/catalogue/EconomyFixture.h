// A small signature file and picture container for the economy legend: groups of symbols,
// each symbol a PNG in the container after the 8-byte head.
#pragma once

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QList>
#include <QPair>
#include <QString>

namespace economytest {

struct Symbol
{
    QString title;
    QImage picture;
    int code = -1;
};

inline QByteArray png(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A picture of the given size with an opaque block in the given rectangle.
inline QImage block(int w, int h, const QRect &filled, const QColor &colour = Qt::darkRed)
{
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    for (int y = filled.top(); y <= filled.bottom(); ++y)
        for (int x = filled.left(); x <= filled.right(); ++x)
            image.setPixelColor(x, y, colour);
    return image;
}

inline bool write(const QString &xmlPath, const QString &containerPath,
    const QList<QPair<QString, QList<Symbol>>> &groups)
{
    QByteArray container(8, 'x');
    QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<signaturen>\n");
    for (const auto &group : groups) {
        xml += QStringLiteral("  <gruppe><titel>%1</titel><titel-en>%1 (en)</titel-en>\n")
                   .arg(group.first);
        for (const Symbol &s : group.second) {
            xml += QStringLiteral("    <signatur><titel>%1</titel><offset>%2</offset>")
                       .arg(s.title)
                       .arg(container.size());
            if (s.code >= 0)
                xml += QStringLiteral("<sigcode>%1</sigcode>").arg(s.code);
            xml += QStringLiteral("</signatur>\n");
            container += png(s.picture);
        }
        xml += QStringLiteral("  </gruppe>\n");
    }
    xml += QStringLiteral("</signaturen>\n");
    QFile x(xmlPath);
    QFile c(containerPath);
    return x.open(QIODevice::WriteOnly) && x.write(xml.toUtf8()) > 0 && c.open(QIODevice::WriteOnly)
        && c.write(container) == container.size();
}

} // namespace economytest
