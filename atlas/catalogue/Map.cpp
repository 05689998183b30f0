/*
 * Loads one catalogue map into a record for a view and answers questions about its files, size,
 * scale, thumbnail and blend group. setMap looks the id up in the current ZRMapManager and keeps
 * borrowed pointers: m_entry in Map and m_catalogueEntry in MapExt, with neutral results from the
 * getters when the pointer is null. completeEntry fills sizes and scale that the entry lacks by
 * reading the map's files. The stored view, layers and slider step sit beside the entry and must
 * be set after setMap, which drops them unless keepStored is true. Thumbnails go through a
 * separately installed reader.
 */
#include "catalogue/Map.h"

#include "catalogue/MapInfoFile.h"
#include "catalogue/ZRMapManager.h"
#include "imagelib/ImagePyramid.h"
#include "mainwindow/skin/MyUI.h"

#include <QDir>
#include <QDomElement>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <memory>

namespace {

// Shared by all Map objects, so setIalpReader replaces it for the whole process at once.
IalpReadFunction g_ialpReader = nullptr;

// isFile() makes a folder at that path count as missing.
bool fileExists(const QString &path)
{
    return !path.isEmpty() && QFileInfo(path).isFile();
}

} // namespace

Map::Map() = default;

Map::Map(const QString &id)
{
    Map::setMapBase(id, false);
}

Map::~Map() = default;

void Map::setMap(const QString &id, bool keepStored)
{
    setMapBase(id, keepStored);
}

// An unknown id or an absent catalogue leaves m_entry null. With keepStored the stored view,
// layers and slider step carry over to the new map; m_layerSwitchPending is left alone either way.
void Map::setMapBase(const QString &id, bool keepStored)
{
    ZRMapManager *catalogue = ZRMapManager::current();
    m_entry = catalogue ? catalogue->mapEntryOf(id) : nullptr;
    completeEntry(m_entry);
    if (!keepStored) {
        m_hasStoredView = false;
        m_hasStoredLayers = false;
        m_storedLayers.clear();
        m_storedVariante = StoredVariante();
    }
}

QString Map::title() const
{
    return m_entry ? m_entry->title : QString();
}

// m_storedView keeps its old values here; m_hasStoredView is what tells whether they count.
void Map::clear()
{
    m_entry = nullptr;
    m_hasStoredView = false;
    m_hasStoredLayers = false;
    m_layerSwitchPending = false;
    m_storedLayers.clear();
    m_storedVariante = StoredVariante();
}

// Writes into the catalogue's own entry, so values found once are there for later loads of the
// same map. The order matters: the scale step needs both widths from the two steps before it.
void Map::completeEntry(MapEntry *entry)
{
    if (!entry)
        return;
    // A width of 0 or less means not known yet; a read that leaves it at 0 is tried again on the
    // next load.
    if (entry->imageWidth <= 0) {
        int32_t width = 0;
        int32_t height = 0;
        IdxReadImageSize(entry->idxPath.toLocal8Bit().constData(), &width, &height);
        entry->imageWidth = width;
        entry->imageHeight = height;
    }
    if (entry->svgWidth <= 0) {
        const QPointF size = readSvgSize(entry->iniPath);
        if (size.x() > 0) {
            entry->svgWidth = float(size.x());
            entry->svgHeight = float(size.y());
        }
    }
    if (entry->scaleKm == 0.0f && entry->svgWidth > 0) {
        // Image pixels per SVG unit: an image 4000 wide over an SVG 1000 wide gives 4. A positive
        // svgWidth is required above because it is the divisor here.
        const float factor = float(entry->imageWidth) / entry->svgWidth;
        const auto scale = readScale(entry->iniPath, factor);
        if (scale.first > 0) {
            entry->scaleKm = scale.first;
            entry->scalePixels = scale.second;
        }
    }
}

void Map::setStoredView(bool present, const StoredMapView &state)
{
    m_hasStoredView = present;
    m_storedView = state;
}

// Ignored without an entry, unlike setStoredView. An empty list still counts as a stored choice,
// so hasStoredLayers() is true afterwards.
void Map::setStoredLayers(const QStringList &list)
{
    if (!m_entry)
        return;
    m_hasStoredLayers = true;
    m_storedLayers = list;
}

void Map::clearStoredLayers()
{
    m_hasStoredLayers = false;
    m_storedLayers.clear();
}

// Without an entry the id is "default", which thumbnail() and thumbnailExists() then use in the
// file name.
QString Map::mapId() const
{
    return m_entry ? m_entry->id : QStringLiteral("default");
}

QString Map::idxPath() const
{
    return m_entry ? m_entry->idxPath : QString();
}

bool Map::idxFileExists() const
{
    return m_entry && fileExists(m_entry->idxPath);
}

QString Map::layerFilePath() const
{
    return m_entry ? m_entry->layerFilePath : QString();
}

bool Map::layerFileExists() const
{
    return m_entry && fileExists(m_entry->layerFilePath);
}

QString Map::legendPath() const
{
    return m_entry ? m_entry->legendArchivePath : QString();
}

bool Map::legendFileExists() const
{
    return m_entry && fileExists(m_entry->legendArchivePath);
}

bool Map::aufgabenFolderExists() const
{
    return m_entry && !m_entry->lessonsFolder.isEmpty()
        && QFileInfo::exists(m_entry->lessonsFolder);
}

// Returns the folder after checking that it exists, whereas idxPath(), layerFilePath() and
// legendPath() return their paths unchecked.
QString Map::aufgabenPath() const
{
    return aufgabenFolderExists() ? m_entry->lessonsFolder : QString();
}

bool Map::legendPositionSet() const
{
    return m_entry && m_entry->legendPositionSet;
}

// (0, 0) is also the result without an entry, so legendPositionSet() has to be asked to tell a
// real position from none.
std::pair<double, double> Map::legendPosition() const
{
    return m_entry ? std::make_pair(m_entry->legendX, m_entry->legendY) : std::make_pair(0.0, 0.0);
}

std::pair<float, int> Map::scaleValues() const
{
    return m_entry ? std::make_pair(m_entry->scaleKm, m_entry->scalePixels)
                   : std::make_pair(0.0f, 0);
}

// Both values at 0, or both at -1, mean that no scale is known. A pair with just one such value
// still counts as a scale.
bool Map::hasScale() const
{
    if (!m_entry)
        return false;
    if (m_entry->scalePixels == -1 && m_entry->scaleKm == -1.0f)
        return false;
    if (m_entry->scalePixels == 0 && m_entry->scaleKm == 0.0f)
        return false;
    return true;
}

// Metres per pixel: 50 km over 200 pixels gives 250. The test for 0 pixels avoids a division by
// zero and yields 1.0.
double Map::scaleFactor() const
{
    if (!m_entry || m_entry->scalePixels == 0)
        return 1.0;
    return double(m_entry->scaleKm / float(m_entry->scalePixels) * 1000.0f);
}

double Map::lessonScale() const
{
    if (!m_entry || m_entry->scalePixels == 0)
        return 1.0;
    // The largest single-precision number below 0.2, as the lessons were measured with.
    const float c = 0.199999988f;
    // With scaleKm 1000 and scalePixels 755 the ratio is 1, v is about 200 and the result about 2.
    // Anything below 1, such as the 0.2 from scaleKm 100, is raised to 1.
    const float v = m_entry->scaleKm * (float(m_entry->scalePixels) / 755.0f) * c;
    const double r = double(v) / 100.0;
    return r < 1.0 ? 1.0 : r;
}

// The line must be measured in the pixels that scalePixels counts. At 50 km per 200 pixels, a line
// of 100 pixels is 100 * 250 / 1000 = 25 km.
double Map::distanceKm(const QLineF &line) const
{
    if (!m_entry)
        return 0;
    const float length = float(line.length());
    const float metresPerPixel = m_entry->scaleKm / float(m_entry->scalePixels) * 1000.0f;
    return double(length * metresPerPixel / 1000.0f);
}

// QSize(-1, -1) is invalid in Qt's sense, so isValid() tells a missing entry from an entry whose
// size is still 0 by 0.
QSize Map::imageSize() const
{
    return m_entry ? QSize(m_entry->imageWidth, m_entry->imageHeight) : QSize(-1, -1);
}

QSize Map::svgSize() const
{
    return m_entry ? QSize(int(m_entry->svgWidth), int(m_entry->svgHeight)) : QSize(-1, -1);
}

// Converts SVG coordinates to image pixels in place, with a separate factor for each axis. Without
// an entry both values stay as they are.
void Map::toImageCoords(double &x, double &y) const
{
    double fx = 1.0;
    double fy = 1.0;
    if (m_entry) {
        // Truncated to whole units like svgSize(). For an SVG width of 1000.6 and an image width
        // of 4000 the factor is 4000 / 1000 = 4, so x = 10 becomes 40. An axis that truncates to 0
        // keeps the factor 1.
        const int w = int(m_entry->svgWidth);
        const int h = int(m_entry->svgHeight);
        if (w != 0)
            fx = double(m_entry->imageWidth) / w;
        if (h != 0)
            fy = double(m_entry->imageHeight) / h;
    }
    x *= fx;
    y *= fy;
}

QString mapThumbnailPath(const QString &id)
{
    const ZRMapManager *catalogue = ZRMapManager::current();
    const QString folder = catalogue ? catalogue->context().thumbnailFolder : QString();
    return QDir::toNativeSeparators(folder + QDir::separator() + "T_" + id + ".ialpha");
}

QString mapThumbnailPngPath(const QString &id)
{
    const ZRMapManager *catalogue = ZRMapManager::current();
    const QString folder = catalogue ? catalogue->context().thumbnailFolder : QString();
    return QDir::toNativeSeparators(folder + QDir::separator() + "T_" + id + ".png");
}

bool Map::thumbnailExists() const
{
    return QFileInfo::exists(mapThumbnailPath(mapId()));
}

void Map::setIalpReader(IalpReadFunction reader)
{
    g_ialpReader = reader;
}

QPixmap Map::thumbnailFor(const QString &id)
{
    // The id becomes part of a file name, so a key that fails this check gives a null pixmap
    // before a path is built.
    if (!isSafeMapKey(id))
        return QPixmap();
    return thumbnailFromFile(mapThumbnailPath(id));
}

// Decodes, crops to the visible part and scales to the interface size. A missing reader, a failed
// read or a fully transparent picture gives a null pixmap.
QPixmap thumbnailFromFile(const QString &path)
{
    unsigned char *raw = nullptr;
    int width = 0;
    int height = 0;
    if (!g_ialpReader || !g_ialpReader(path.toLocal8Bit(), raw, width, height) || !raw)
        return QPixmap();
    // The reader allocated the buffer with new[]; from here it is released on every return path.
    std::unique_ptr<unsigned char[]> pixels(raw);
    // Red and blue swapped, then cropped to the pixels with any alpha.
    const int count = width * height;
    // Format_ARGB32 lies in memory as blue, green, red, alpha on little-endian machines, so bytes
    // 0 and 2 trade places and alpha stays at byte 3.
    for (int i = 0; i < count; ++i)
        std::swap(pixels[size_t(i) * 4], pixels[size_t(i) * 4 + 2]);
    // Starts as an inside-out box that the first visible pixel turns into a real one. If none is
    // found, right stays at -1, which is the test after the loops.
    int left = width, right = -1, top = height, bottom = -1;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (pixels[(size_t(y) * size_t(width) + size_t(x)) * 4 + 3] == 0)
                continue;
            left = qMin(left, x);
            right = qMax(right, x);
            top = qMin(top, y);
            bottom = qMax(bottom, y);
        }
    }
    if (right < 0)
        return QPixmap();
    // This QImage wraps the buffer without copying it, so pixels must outlive it. copy() then
    // makes an image with its own data.
    const QImage whole(pixels.get(), width, height, width * 4, QImage::Format_ARGB32);
    // Both edges are inclusive, hence the + 1: visible columns 10 to 19 give a width of 10.
    const QImage cropped = whole.copy(left, top, right - left + 1, bottom - top + 1)
                               .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // The picture is fitted into a square without distortion: at scale 1 a crop of 100 by 50
    // becomes 256 by 128.
    const int side = int(256 * MyUI::scale());
    return QPixmap::fromImage(cropped).scaled(
        side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

MapExt::MapExt() = default;

MapExt::MapExt(const QString &id)
    : Map(id)
{
    // Virtual calls made while Map's constructor runs cannot reach MapExt, so the catalogue entry
    // has to be looked up here. The base entry is looked up a second time on the way.
    MapExt::setMap(id, false);
}

void MapExt::setMap(const QString &id, bool keepStored)
{
    ZRMapManager *catalogue = ZRMapManager::current();
    m_catalogueEntry = catalogue ? catalogue->mapEntry(id) : nullptr;
    // An id the catalogue does not know empties the record even when keepStored is true, because
    // clear() drops the stored state as well.
    if (!m_catalogueEntry) {
        clear();
        return;
    }
    // The reference may point into the previous entry's list, so it is dropped before the new map
    // loads.
    setEntryLayersRef(nullptr);
    Map::setMap(id, keepStored);
}

QString MapExt::title() const
{
    return m_catalogueEntry ? m_catalogueEntry->displayTitle : QString();
}

void MapExt::clear()
{
    Map::clear();
    m_catalogueEntry = nullptr;
    // The layer list lives in the entry too.
    setEntryLayersRef(nullptr);
}

// Loads the map named by the element and then restores its view, slider step and layers. A null
// element or an empty mapId returns early and leaves the current map in place.
void MapExt::readViewState(const QDomElement &mapInfo)
{
    if (mapInfo.isNull())
        return;
    const QString id = mapInfo.attribute(QStringLiteral("mapId"));
    if (id.isEmpty())
        return;
    const QDomElement view = mapInfo.firstChildElement(QStringLiteral("view"));
    StoredMapView state;
    // Any non-empty text switches this on, even "0", while colored below needs a non-zero integer.
    state.relative = !view.attribute(QStringLiteral("rel")).isEmpty();
    state.zoom = view.attribute(QStringLiteral("zoom")).toFloat();
    state.x = view.attribute(QStringLiteral("x1")).toFloat();
    state.y = view.attribute(QStringLiteral("y1")).toFloat();
    state.colored = view.attribute(QStringLiteral("colored")).toInt() != 0;

    // Has to come before the assignments below: with keepStored false it resets the stored view,
    // layers and slider step.
    setMap(id, false);
    // Without a "view" element there is no view to restore: a zoom of 0 would blank the map.
    if (!view.isNull()) {
        m_hasStoredView = true;
        m_storedView = state;
    }
    m_hasStoredLayers = false;
    m_storedLayers.clear();
    const QDomElement variante = mapInfo.firstChildElement(QStringLiteral("variante"));
    if (!variante.isNull()) {
        m_storedVariante.present = true;
        m_storedVariante.layout = variante.attribute(QStringLiteral("layout"));
        m_storedVariante.step = variante.attribute(QStringLiteral("step"));
    }
    const QDomElement layers = mapInfo.firstChildElement(QStringLiteral("ebenen"));
    if (!layers.isNull() && m_entry) {
        // "a__b" gives the two names a and b. An empty element gives a list with one empty string,
        // not an empty list.
        m_storedLayers = layers.text().split(QStringLiteral("__"));
        m_hasStoredLayers = true;
    }
}

bool MapExt::hasEntryLayers() const
{
    return m_catalogueEntry && m_catalogueEntry->hasFlag(MapEntry::FlagLayersStored);
}

QStringList MapExt::entryLayers() const
{
    return m_catalogueEntry ? m_catalogueEntry->entryLayers : QStringList();
}

// Keeps the list in the catalogue entry, so it outlasts this object and other records of the same
// map see it. An empty list withdraws the choice: flag, list and reference go together.
void MapExt::setEntryLayers(const QStringList &list)
{
    if (!m_catalogueEntry)
        return;
    if (list.isEmpty()) {
        m_catalogueEntry->setFlag(MapEntry::FlagLayersStored, false);
        m_catalogueEntry->entryLayers.clear();
        setEntryLayersRef(nullptr);
        return;
    }
    m_catalogueEntry->setFlag(MapEntry::FlagLayersStored, true);
    m_catalogueEntry->entryLayers = list;
    // Ebenen gets the address of the list inside the entry, which is why setMap() and clear()
    // reset it when the entry changes.
    setEntryLayersRef(&m_catalogueEntry->entryLayers);
}

// storedLayers() is empty unless a choice is stored, and the path is empty without an entry.
QList<LayerState *> *MapExt::layerEntries()
{
    return buildRows(m_entry ? m_entry->layerFilePath : QString(), storedLayers());
}

int MapExt::pageNumber() const
{
    return m_catalogueEntry ? m_catalogueEntry->pageNumber : -1;
}

QString MapExt::figure() const
{
    return m_catalogueEntry ? m_catalogueEntry->figure : QString();
}

QString MapExt::subtitle() const
{
    return m_catalogueEntry ? m_catalogueEntry->subtitle : QString();
}

QString MapExt::subTopic() const
{
    return m_catalogueEntry ? m_catalogueEntry->subTopic : QString();
}

QString MapExt::baseMap() const
{
    return m_catalogueEntry ? m_catalogueEntry->baseMap : QString();
}

QString MapExt::doublePageId() const
{
    return m_catalogueEntry ? m_catalogueEntry->doublePageId : QString();
}

int MapExt::massstab() const
{
    return m_catalogueEntry ? m_catalogueEntry->scaleNumber : -1;
}

QString MapExt::projektion() const
{
    return m_catalogueEntry ? m_catalogueEntry->projection : QString();
}

QString MapExt::linkText() const
{
    return m_catalogueEntry ? m_catalogueEntry->link : QString();
}

QString MapExt::coachLink() const
{
    return m_catalogueEntry ? m_catalogueEntry->coachLink : QString();
}

int MapExt::vzTopicNumber() const
{
    return m_catalogueEntry ? m_catalogueEntry->indexTopicNumber : -1;
}

QString MapExt::starterSzenePath() const
{
    return m_catalogueEntry ? m_catalogueEntry->starterScenePath : QString();
}

bool MapExt::starterSzeneExists() const
{
    return m_catalogueEntry && fileExists(m_catalogueEntry->starterScenePath);
}

// With several bits given, one that is set is enough for true.
bool MapExt::flag(unsigned bits) const
{
    return m_catalogueEntry && m_catalogueEntry->hasFlag(bits);
}

bool MapExt::has3D() const
{
    return flag(MapEntry::Flag3D);
}

bool MapExt::isOnlineAllowed() const
{
    return flag(MapEntry::FlagOnline);
}

bool MapExt::isInGlobeOnline() const
{
    return flag(MapEntry::FlagGlobe);
}

bool MapExt::isBlendable() const
{
    return flag(MapEntry::FlagBlendGroup);
}

// The pointer is borrowed from the entry's shared_ptr and can be null even with the flag set, so
// callers test it.
const Ueberblendgruppe *MapExt::group() const
{
    if (!flag(MapEntry::FlagBlendGroup))
        return nullptr;
    return m_catalogueEntry->blendGroup.get();
}

int MapExt::blendCount() const
{
    const Ueberblendgruppe *g = group();
    return g ? g->memberKeys.size() : 0;
}

// value() returns an empty string for an index outside the list, so i needs no range check here.
QString MapExt::blendMapId(int i) const
{
    const Ueberblendgruppe *g = group();
    return g ? g->memberKeys.value(i) : QString();
}

QString MapExt::blendLegendPath(int i) const
{
    const Ueberblendgruppe *g = group();
    return g ? g->legendArchivePaths.value(i) : QString();
}

QString MapExt::blendLayerPath(int i) const
{
    const Ueberblendgruppe *g = group();
    return g ? g->layerFilePaths.value(i) : QString();
}

QStringList MapExt::blendMemberList() const
{
    const Ueberblendgruppe *g = group();
    return g ? g->idxPaths : QStringList();
}

QStringList MapExt::blendSliderLabels() const
{
    const Ueberblendgruppe *g = group();
    return g ? g->sliderLabels : QStringList();
}

QList<int> MapExt::blendSliderMarks() const
{
    const Ueberblendgruppe *g = group();
    return g ? g->memberNumbers : QList<int>();
}

QList<int> MapExt::blendKinds() const
{
    const Ueberblendgruppe *g = group();
    return g ? g->kinds : QList<int>();
}

// A map without a group is reported as a list of one, its own id.
QStringList MapExt::blendMapIds() const
{
    const Ueberblendgruppe *g = group();
    return g ? g->memberKeys : QStringList(mapId());
}

// Zero-based position from the number after the last underscore: an id ending in "_03" gives 2. A
// last part that is no number converts to 0 and stays 0.
int MapExt::blendIndex() const
{
    if (!group())
        return 0;
    const int n = mapId().split(QLatin1Char('_')).last().toInt();
    return n > 0 ? n - 1 : n;
}

// "Europa" on page 12 with figure 3 becomes "Europa (Seite 12, Karte 3)" in German. A language
// without a label format gets the bare title.
QString MapExt::titleWithPage() const
{
    const ZRMapManager *catalogue = ZRMapManager::current();
    const QString format
        = pageFigureLabel(catalogue ? catalogue->language() : QStringLiteral("de"));
    if (format.isEmpty())
        return title();
    // Both values go into one arg() call, so a percent sign in the first is not taken for a
    // placeholder when the second is filled in.
    return title()
        + format.arg(pageLabel(m_catalogueEntry ? m_catalogueEntry->pageNumber : -1),
            m_catalogueEntry ? m_catalogueEntry->figure : QString());
}
