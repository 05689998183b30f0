/*
 * Supplies interface pictures sized for the display from three sources: resource icons by name, a
 * table of numbered pixmaps, and layers of a skin file. Numbered requests go from pixmap() through
 * a cache keyed by name; five ids are drawn or resized in buildDerived() first, the others come
 * straight from icon(). Sizes follow the scale in MyUI at the moment a picture is built, so cached
 * ones keep the old size until clearCache(). Skin layers bypass that cache and need a successful
 * loadSkinFile() first.
 */
#include "mainwindow/skin/IconStore.h"

#include "mainwindow/skin/MyUI.h"
#include "mainwindow/skin/PsdFile.h"
#include "mainwindow/skin/SkinColors.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QTextCodec>

IconStore::IconStore()
    : psd(std::make_unique<PsdFile>())
{
    // The position in this table is the id that callers pass to pixmap(), and buildDerived() has
    // its case numbers tied to it: 3 is "bookmark", 4 its faded form. Inserting in the middle
    // shifts every later id, and the loop bound must match the length.
    const char *names[] = {"logo_brakenholm", "zoom-slider", "3D-oeffnen2", "bookmark",
        "bookmark_disabled", "klapppfeil_zu_klein", "minimieren", "klapppfeil_auf_klein",
        "maximieren", "checkbox_auge", "checkbox_text", "checkbox_checked", "checkbox_unchecked",
        "chkbox_transparent", "radiobutton_unchecked", "radiobutton_checked",
        "herunterladen_rechteck", "aufgaben", "coach", "defaultcover", "anzeige_item", "suchelupe",
        "sizegrip", "logo_leiste"};
    for (int i = 0; i < 24; ++i)
        iconNames.insert(i, QString::fromLatin1(names[i]));
}

// Defined here because the header only forward-declares PsdFile, and unique_ptr needs the complete
// type to delete it.
IconStore::~IconStore() = default;

namespace {
// One list for all stores, since icon() is static and has no object to keep it in. As a
// function-local static it exists from the first use on, even during start-up.
QStringList &missed()
{
    static QStringList names;
    return names;
}
} // namespace

QStringList IconStore::missedIcons()
{
    return missed();
}

// Loads and scales anew on each call, without the cache. At scale 1 the factor is 0.5, so a 48
// pixel picture comes out 24 wide. A missing resource gives a null pixmap, and its name is noted
// once however often it is asked for.
QPixmap IconStore::icon(const QString &name)
{
    QPixmap pm(QStringLiteral(":/icons/%1.png").arg(name));
    if (pm.isNull()) {
        if (!missed().contains(name))
            missed() << name;
        return pm;
    }
    const double h = MyUI::halfScale();
    return pm.scaled(
        int(pm.width() * h), int(pm.height() * h), Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

QPixmap IconStore::introScreen() const
{
    return icon(QStringLiteral("introscreen"));
}

// Null results are cached too, so a missing icon is looked up in the resources once per
// clearCache().
QPixmap IconStore::pixmapByName(const QString &name)
{
    if (!pixmapCache.contains(name))
        pixmapCache.insert(name, icon(name));
    return pixmapCache.value(name);
}

// Builds the pixmaps that are more than a plain icon. Ids 4 and 13 start from another id through
// pixmap(), which puts that source in the cache as well; a null source is passed on, as painting
// on an empty pixmap would fail.
QPixmap IconStore::buildDerived(int id)
{
    const double s = MyUI::scale();
    switch (id) {
    case 4: {
        const QPixmap b = pixmap(3);
        if (b.isNull())
            return b;
        QPixmap p(b.width(), b.height());
        p.fill(Qt::transparent);
        QPainter painter(&p);
        painter.setOpacity(0.3);
        painter.drawPixmap(0, 0, b);
        return p;
    }
    case 13: {
        const QPixmap u = pixmap(12);
        if (u.isNull())
            return u;
        QPixmap p(u.width(), u.height());
        p.fill(Qt::transparent);
        return p;
    }
    // icon() has already applied the half scale; this second resize sets the final width, 64 at
    // scale 1 and 96 at 1.5, whatever the size of the source.
    case 19: {
        const QPixmap p = icon(QStringLiteral("defaultcover"));
        return p.isNull() ? p : p.scaledToWidth(int(s * 64), Qt::SmoothTransformation);
    }
    case 21: {
        const QPixmap p = icon(QStringLiteral("suchelupe"));
        return p.isNull()
            ? p
            : p.scaled(int(16 * s), int(16 * s), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    case 23: {
        // The edition's own file wins if it is set and can be read; otherwise the resource named
        // after the product id serves.
        QPixmap p(editionLogoFile);
        if (!editionLogoFile.isEmpty() && !p.isNull()) {
            const double h = MyUI::halfScale();
            return p.scaled(int(p.width() * h), int(p.height() * h), Qt::KeepAspectRatio,
                Qt::SmoothTransformation);
        }
        return icon(QStringLiteral("logo_leiste_") + editionId);
    }
    default: return QPixmap();
    }
}

// A derived picture must enter the cache before pixmapByName() runs, or that would load the plain
// resource of the same name instead.
QPixmap IconStore::pixmap(int id)
{
    const QString name = iconNames.value(id);
    const bool derived = id == 4 || id == 13 || id == 19 || id == 21 || id == 23;
    if (derived && !pixmapCache.contains(name))
        pixmapCache.insert(name, buildDerived(id));
    return pixmapByName(name);
}

void IconStore::clearCache()
{
    pixmapCache.clear();
}

// Id 23 uses these values when it is built; a logo bar already in the cache stays until
// clearCache().
void IconStore::setEdition(const QString &logoBarFile, const QString &produktId)
{
    editionLogoFile = logoBarFile;
    editionId = produktId;
}

// The margin is added on each side: a 20x10 picture with margin 2 gives 24x14. Transparent parts
// of the picture show the frame colour.
QPixmap IconStore::framedPixmap(const QPixmap &pixmap, const QColor &colour, int margin)
{
    QPixmap p(pixmap.width() + 2 * margin, pixmap.height() + 2 * margin);
    p.fill(colour);
    QPainter painter(&p);
    painter.drawPixmap(margin, margin, pixmap);
    return p;
}

// Closes the current skin file before choosing the new one, so a mode other than 0, or -1 with an
// empty path, ends with nothing loaded.
void IconStore::loadSkinFile(int mode, const QString &path)
{
    psd->close();
    QString file;
    if (mode == -1 && !path.isEmpty())
        file = path;
    else if (mode == 0)
        file = QDir::toNativeSeparators(
            QCoreApplication::applicationDirPath() + QDir::separator() + QStringLiteral("res.dat"));
    if (file.isEmpty())
        return;
    psd->load(file.toLocal8Bit());
    if (!psd->isLoaded()) {
        // No skin pictures until a load succeeds; the corners keep what they held. The
        // product context tells the user and leaves the file in place.
        qWarning().noquote() << "'iconstore' skin file not loaded:" << file << "code"
                             << psd->status();
        return;
    }
    // The order is fixed as top left, top right, bottom left, bottom right. A layer that is absent
    // adds a null pixmap, so the list keeps four entries and the positions hold.
    corners.clear();
    for (const char *name :
        {"CornerTopLeft", "CornerTopRight", "CornerBottomLeft", "CornerBottomRight"})
        corners.append(skinPixmap(QString::fromLatin1(name)));
}

bool IconStore::skinLoaded() const
{
    return psd->isLoaded();
}

QPixmap IconStore::skinPixmap(const QString &layerName) const
{
    if (!psd->isLoaded())
        return QPixmap();
    // Layer names are stored in the Windows code page, whatever the locale of this machine.
    static QTextCodec *const codec = QTextCodec::codecForName("Windows-1252");
    int w = 0, h = 0;
    const uchar *data = psd->layerImage(codec->fromUnicode(layerName), w, h);
    if (!data || w <= 0 || h <= 0)
        return QPixmap();
    // This constructor does not copy: the layer's buffer must stay valid while the image is in
    // use, with four bytes per pixel and no gap between rows.
    const QImage image(data, w, h, QImage::Format_ARGB32);
    const QPixmap pm = QPixmap::fromImage(image);
    const double hs = MyUI::halfScale();
    return pm.scaled(int(w * hs), int(h * hs), Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

QPixmap createTextPixmap(const QString &text, QColor colour, bool framed)
{
    if (!colour.isValid())
        colour = skinColor(120);
    const double s = MyUI::scale();
    const int m = int(5 * s);
    QFont font(QStringLiteral("Verdana"), 8, 75, false);
    font.setStyleStrategy(
        QFont::StyleStrategy(QFont::PreferQuality | QFont::PreferAntialias | QFont::NoFontMerging));
    const QFontMetrics fm(font);
    const int tw = fm.horizontalAdvance(text);
    const int th = fm.height();
    // At scale 1, text 40 wide and 13 high gives 40 + 8 + 5 + 5 + 2 = 60 by 17.
    const int width = int(int(tw + 8 * s) + m + m + 2 * s);
    const int height = int(th + 4 * s);
    QPixmap pm(width, height);
    const QRect r(0, 0, width, height);
    QPainter p(&pm);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    if (framed) {
        p.fillRect(r, skinColor(110));
        // Without a pen drawRect() fills exactly the given size. Each rectangle covers all but a
        // rim of the one before: 60x17 leaves 58x15, then 56x13 at scale 1.
        p.setPen(Qt::NoPen);
        p.setBrush(skinColor(100));
        p.drawRect(int(s), int(s), int(width - 2 * s), int(height - 2 * s));
        p.setBrush(skinColor(150));
        p.drawRect(int(2 * s), int(2 * s), int(width - 4 * s), int(height - 4 * s));
    } else {
        p.fillRect(r, skinColor(150));
    }
    p.setPen(colour);
    p.setFont(font);
    p.drawText(r, Qt::AlignCenter, text);
    return pm;
}
