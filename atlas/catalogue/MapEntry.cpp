/*
 * Converts a catalogue entry's map block from and to its "map" XML element, and builds and takes
 * apart the keys and page labels used for maps. readMapElement and writeMapElement use the same
 * element names and must change together. The free functions keep no state; they depend on fixed
 * key forms, with parts joined by "_" and a suffix after "#", so a change in generatedMapKey
 * affects those that cut keys by position.
 */
#include "catalogue/MapEntry.h"

#include <QDir>
#include <QDomDocument>
#include <QDomElement>

void MapEntry::setFlag(unsigned bits, bool on)
{
    if (on)
        flags |= bits;
    else
        flags &= ~bits;
}

// Returns true even when there is no "map" child, in which case the entry is unchanged. Missing
// children act as null elements with empty attributes, so their numbers become 0, which
// Map::completeEntry treats as still to be found.
bool MapEntry::readMapElement(const QDomElement &parent)
{
    const QDomElement map = parent.firstChildElement(QStringLiteral("map"));
    if (map.isNull())
        return true;
    title = map.attribute(QStringLiteral("title"));
    id = map.attribute(QStringLiteral("id"));
    webId = map.attribute(QStringLiteral("webid"));
    version = map.attribute(QStringLiteral("version"));

    const QDomElement chapters = map.firstChildElement(QStringLiteral("chapters"));
    chapter = chapters.attribute(QStringLiteral("chapter"));
    subchapter = chapters.attribute(QStringLiteral("subchapter"));

    const QDomElement dim = map.firstChildElement(QStringLiteral("dim"));
    // Read as a double first because toInt() would turn text such as "4000.0" into 0.
    imageWidth = int(dim.attribute(QStringLiteral("width")).toDouble());
    imageHeight = int(dim.attribute(QStringLiteral("height")).toDouble());

    const QDomElement scale = map.firstChildElement(QStringLiteral("scale"));
    scaleKm = scale.attribute(QStringLiteral("km")).toFloat();
    scalePixels = scale.attribute(QStringLiteral("px")).toInt();

    const QDomElement flagsElement = map.firstChildElement(QStringLiteral("flags"));
    // Only the exact "NO..." text switches a feature off; a missing element therefore counts as
    // present. The layer, legend and lesson flags work the same way.
    hasRegister = flagsElement.firstChildElement(QStringLiteral("register")).text()
        != QLatin1String("NOREGISTER");
    hasLayers = flagsElement.firstChildElement(QStringLiteral("layer")).text()
        != QLatin1String("NOLAYER");
    const QDomElement legende = flagsElement.firstChildElement(QStringLiteral("legende"));
    hasLegend = legende.text() != QLatin1String("NOLEGENDE");
    // The x attribute alone decides; a missing y is then read as 0. Without x the old legendX and
    // legendY stay in place.
    legendPositionSet = legende.hasAttribute(QStringLiteral("x"));
    if (legendPositionSet) {
        legendX = legende.attribute(QStringLiteral("x")).toDouble();
        legendY = legende.attribute(QStringLiteral("y")).toDouble();
    }
    hasLessons = flagsElement.firstChildElement(QStringLiteral("lesson")).text()
        != QLatin1String("NOLESSON");

    const QDomElement dim2 = map.firstChildElement(QStringLiteral("dim2"));
    svgWidth = dim2.attribute(QStringLiteral("width")).toFloat();
    svgHeight = dim2.attribute(QStringLiteral("height")).toFloat();

    page = map.firstChildElement(QStringLiteral("page")).text();
    // The entry's folder ends with a separator, which writeMapElement takes off again.
    folder = map.firstChildElement(QStringLiteral("path")).text() + QDir::separator();
    return true;
}

// Appends without looking for an existing "map": a second one would go unnoticed, since
// readMapElement takes the first.
void MapEntry::writeMapElement(QDomElement &parent) const
{
    // New nodes have to come from the document that owns parent.
    QDomDocument doc = parent.ownerDocument();
    QDomElement map = doc.createElement(QStringLiteral("map"));
    map.setAttribute(QStringLiteral("title"), title);
    map.setAttribute(QStringLiteral("id"), id);
    map.setAttribute(QStringLiteral("webid"), webId);
    map.setAttribute(QStringLiteral("version"), version);

    QDomElement chapters = doc.createElement(QStringLiteral("chapters"));
    chapters.setAttribute(QStringLiteral("chapter"), chapter);
    chapters.setAttribute(QStringLiteral("subchapter"), subchapter);
    map.appendChild(chapters);

    QDomElement dim = doc.createElement(QStringLiteral("dim"));
    dim.setAttribute(QStringLiteral("width"), imageWidth);
    dim.setAttribute(QStringLiteral("height"), imageHeight);
    map.appendChild(dim);

    QDomElement scale = doc.createElement(QStringLiteral("scale"));
    // QString::number() keeps six significant digits, so 1234.567 is written as 1234.57.
    scale.setAttribute(QStringLiteral("km"), QString::number(scaleKm));
    scale.setAttribute(QStringLiteral("px"), scalePixels);
    map.appendChild(scale);

    QDomElement flagsElement = doc.createElement(QStringLiteral("flags"));
    // QDomElement is a handle to a shared node, so attributes set on the returned copy still land
    // in the tree after appendChild().
    auto addFlag = [&](const QString &name, const QString &text) {
        QDomElement e = doc.createElement(name);
        e.appendChild(doc.createTextNode(text));
        flagsElement.appendChild(e);
        return e;
    };
    addFlag(QStringLiteral("register"),
        hasRegister ? QStringLiteral("REGISTER") : QStringLiteral("NOREGISTER"));
    addFlag(
        QStringLiteral("layer"), hasLayers ? QStringLiteral("LAYER") : QStringLiteral("NOLAYER"));
    QDomElement legende = addFlag(QStringLiteral("legende"),
        hasLegend ? QStringLiteral("LEGENDE") : QStringLiteral("NOLEGENDE"));
    // A position without a legend is not written, so it is lost on the next read.
    if (hasLegend && legendPositionSet) {
        legende.setAttribute(QStringLiteral("x"), QString::number(legendX));
        legende.setAttribute(QStringLiteral("y"), QString::number(legendY));
    }
    map.appendChild(flagsElement);

    QDomElement dim2 = doc.createElement(QStringLiteral("dim2"));
    dim2.setAttribute(QStringLiteral("width"), QString::number(svgWidth));
    dim2.setAttribute(QStringLiteral("height"), QString::number(svgHeight));
    map.appendChild(dim2);

    QDomElement pageElement = doc.createElement(QStringLiteral("page"));
    pageElement.appendChild(doc.createTextNode(page));
    map.appendChild(pageElement);

    QDomElement path = doc.createElement(QStringLiteral("path"));
    QString stripped = folder;
    stripped.remove(QDir::separator());
    path.appendChild(doc.createTextNode(stripped));
    map.appendChild(path);

    parent.appendChild(map);
}

QString mapFilePath(const QString &materialFolder, const QString &key, int kind)
{
    MapFileStructure paths;
    paths.setMaterialPath(materialFolder);
    return paths.mapPath(key, kind);
}

// "P_012_3_01#4.2" gives "P_012_3_01"; an id without "#" comes back whole.
QString mapKeyOf(const QString &id)
{
    const int hash = id.indexOf(QLatin1Char('#'));
    return hash < 0 ? id : id.left(hash);
}

// 7 gives "007", 42 gives "042", 123 stays, and -5 gives "-05". Widening to qint64 lets the
// smallest int be negated without overflow.
QString paddedPage(int n)
{
    if (n < 0)
        return QStringLiteral("-0%1").arg(-qint64(n));
    if (n <= 9)
        return QStringLiteral("00%1").arg(n);
    if (n <= 99)
        return QStringLiteral("0%1").arg(n);
    return QStringLiteral("%1").arg(n);
}

QString generatedMapKey(
    const QString &productId, int n, const QString &pageText, const QString &figure)
{
    // The page text is taken as written where it already has three characters or more;
    // the small numbers get their zeros in front of the text as read.
    QString page;
    // With n = 7 and the text "7a" the page is "007a", so letters survive. From -1 to -9 the
    // number replaces the text: -3 gives "-03".
    if (n >= 100 || n <= -10)
        page = pageText;
    else if (n >= 10)
        page = QLatin1String("0") + pageText;
    else if (n >= 0)
        page = QLatin1String("00") + pageText;
    else
        page = QStringLiteral("-0%1").arg(-qint64(n));
    return productId + QLatin1Char('_') + page + QLatin1Char('_') + figure + QLatin1String("_01");
}

// Works by position: the first 14 characters must end just before the member number.
// "ABCDEFG_012_3_01" with member 3 gives "ABCDEFG_012_3_03".
QString blendMemberKey(const QString &headKey, int member)
{
    return headKey.left(14) + QStringLiteral("%1").arg(member, 2, 10, QLatin1Char('0'));
}

// Positions count from 0. A key of 11 characters or fewer gives an empty string.
QString pagePartSortKey(const QString &key)
{
    return key.mid(11, 5);
}

// Empty parts count too. "P_012_3" passes, while "P_012_3_01" has four parts and fails.
bool isThreePartId(const QString &id)
{
    return id.split(QLatin1Char('_')).size() == 3;
}

// "x#3.12" gives a = 3 and b = 12. On false both outputs are untouched; parts that are not numbers
// become 0 and still return true.
bool parseSachgruppenId(const QString &id, int &a, int &b)
{
    const QStringList parts = id.split(QLatin1Char('#'));
    if (parts.size() != 2)
        return false;
    const QStringList numbers = parts.at(1).split(QLatin1Char('.'));
    if (numbers.size() != 2)
        return false;
    a = numbers.at(0).toInt();
    b = numbers.at(1).toInt();
    return true;
}

bool parseVerzeichnisId(const QString &id, int &a, int &b)
{
    const QString copy = id;
    return parseSachgruppenId(copy, a, b);
}

// Pages from 1 up are plain numbers. The range -3 to 0 maps to "U1" to "U4", and below that the
// sign is dropped, so -5 gives "U5".
QString pageLabel(int n)
{
    if (n >= 1)
        return QString::number(n);
    if (n >= -3)
        return QStringLiteral("U%1").arg(n + 4);
    return QStringLiteral("U%1").arg(-qint64(n));
}

// The code must match exactly: "DE" or "de_DE" gets the empty format, which makes titleWithPage()
// leave the page out.
QString pageFigureLabel(const QString &languageCode)
{
    if (languageCode == QLatin1String("de"))
        return QStringLiteral(" (Seite %1, Karte %2)");
    if (languageCode == QLatin1String("en"))
        return QStringLiteral(" (Page %1, Map %2)");
    return QString();
}
