#pragma once

#include <QColor>
#include <QList>
#include <QMap>
#include <QPixmap>
#include <QString>
#include <QStringList>
#include <memory>

class PsdFile;

// Interface pixmaps: icons by name from the resources, a fixed table by id, and the layers
// of the theme's skin file "res.dat".
class IconStore
{
public:
    IconStore();
    ~IconStore();

    static QPixmap icon(const QString &name);
    // Names asked for that the resources lack, in the order first asked (for checks).
    static QStringList missedIcons();
    QPixmap introScreen() const;
    QPixmap pixmap(int id);
    void clearCache();

    static QPixmap framedPixmap(const QPixmap &pixmap, const QColor &colour, int margin);

    // Where the running edition keeps its own logo bar, and its product id; both come from
    // the product context once an edition runs.
    void setEdition(const QString &logoBarFile, const QString &produktId);

    void loadSkinFile(int mode, const QString &path);
    QPixmap skinPixmap(const QString &layerName) const;
    bool skinLoaded() const;
    PsdFile *skinFile() const { return psd.get(); }
    QList<QPixmap> cornerPixmaps() const { return corners; }

private:
    QPixmap pixmapByName(const QString &name);
    QPixmap buildDerived(int id);

    std::unique_ptr<PsdFile> psd;
    QList<QPixmap> corners;
    QMap<QString, QPixmap> pixmapCache;
    QMap<int, QString> iconNames;
    QString editionLogoFile;
    QString editionId;
};

QPixmap createTextPixmap(const QString &text, QColor colour, bool framed);
