/*
 * Holds one decoded PSD in memory and answers lookups by layer name for pixels, id and bounds.
 * load replaces whatever is held, while open keeps a document that is already there; both store
 * the new document only when decoding returns status 0. Only load fills the bounds map and sets
 * the loaded flag. The rest turns layers into PNG files and compares their names with an expected
 * list.
 */
#include "mainwindow/skin/PsdFile.h"

#include "mainwindow/skin/PsdDocument.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QSet>
#include <QTextStream>

PsdFile::PsdFile() = default;

// Defined here, where PsdDocument is a complete type, because the header only forward-declares it
// and unique_ptr needs the full type to delete it.
PsdFile::~PsdFile()
{
    close();
}

void PsdFile::close()
{
    if (context) {
        context.reset();
        loaded = false;
    }
}

void PsdFile::load(const QByteArray &path)
{
    if (context)
        close();
    auto document = std::make_unique<PsdDocument>();
    // The status is kept even on failure, so status() can tell the caller why nothing is held.
    loadStatus = document->load(QFile::decodeName(path));
    if (loadStatus != 0)
        return;
    context = std::move(document);
    bounds.clear();
    for (const PsdLayer &layer : context->layers()) {
        // The first layer of a given name wins, which matches the front-to-back search in
        // layerImage and layerId.
        if (!bounds.contains(layer.name))
            bounds.insert(
                layer.name, PsdLayerBounds {layer.top, layer.bottom, layer.left, layer.right});
    }
    loaded = true;
}

bool PsdFile::open(const QByteArray &path)
{
    // A held document is kept and path is ignored; call close first to switch to another file.
    if (context)
        return loadStatus == 0;
    auto document = std::make_unique<PsdDocument>();
    loadStatus = document->load(QFile::decodeName(path));
    if (loadStatus == 0)
        context = std::move(document);
    return loadStatus == 0;
}

// The result points into the held document, so it dies with the next close or load. Rows are width
// * 4 bytes long with no padding. When nullptr comes back, width and height are left untouched.
const uchar *PsdFile::layerImage(const QByteArray &name, int &width, int &height) const
{
    if (!context)
        return nullptr;
    for (const PsdLayer &layer : context->layers()) {
        if (layer.name == name) {
            width = layer.width;
            height = layer.height;
            return reinterpret_cast<const uchar *>(layer.pixels.constData());
        }
    }
    return nullptr;
}

int PsdFile::layerId(const QByteArray &name) const
{
    if (!context)
        return -1;
    for (const PsdLayer &layer : context->layers()) {
        if (layer.name == name)
            return layer.layerId;
    }
    return -1;
}

// An unknown name yields four zeros, because value() falls back to a default-constructed entry.
PsdLayerBounds PsdFile::layerBounds(const QByteArray &name) const
{
    return bounds.value(name);
}

bool PsdFile::isPsdName(const QByteArray &name)
{
    return name.contains("psd");
}

// Works character by character, then deals with the start of the name: "..\a:b" first becomes
// ".._a_b" and then "_._a_b". An empty name becomes "_", so the result is never empty.
QString PsdFile::plainFileName(const QString &layerName)
{
    QString name;
    for (const QChar ch : layerName) {
        const bool bad = ch == QLatin1Char('/') || ch == QLatin1Char('\\') || ch == QLatin1Char(':')
            || ch.unicode() < 0x20;
        name += bad ? QLatin1Char('_') : ch;
    }
    // Leading dots would make hidden files or "..".
    while (name.startsWith(QLatin1Char('.')))
        name[0] = QLatin1Char('_');
    if (name.isEmpty())
        name = QStringLiteral("_");
    return name;
}

// Appends to lines without clearing it first.
bool PsdFile::readLines(const QString &path, QStringList &lines)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    QTextStream in(&file);
    in.setCodec("UTF-8");
    while (!in.atEnd())
        lines << in.readLine();
    return true;
}

namespace {
bool writeLines(const QString &path, const QStringList &lines)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        return false;
    QTextStream out(&file);
    out.setCodec("UTF-8");
    for (const QString &line : lines)
        out << line << '\n';
    return true;
}
} // namespace

void PsdFile::exportLayers(const QString &folder) const
{
    if (!context)
        return;
    const QString dir = QDir::toNativeSeparators(folder.isEmpty()
            ? QCoreApplication::applicationDirPath() + QDir::separator() + QStringLiteral("icons")
            : folder);
    // The folder must already exist, since a failed open here ends the export before a single
    // image is written.
    const QString namesPath = QDir::toNativeSeparators(dir + QStringLiteral("/layernames.txt"));
    QFile namesFile(namesPath);
    if (!namesFile.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        return;
    {
        QTextStream names(&namesFile);
        names.setCodec("UTF-8");
        for (const PsdLayer &layer : context->layers()) {
            const QString name = QString::fromLatin1(layer.name);
            const QString path = QDir::toNativeSeparators(
                dir + QLatin1Char('/') + QStringLiteral("%1.png").arg(plainFileName(name)));
            // QImage wraps the layer's pixels without copying them, which works because 0xAARRGGBB
            // values are the layout of Format_ARGB32 and the document outlives the image.
            const QImage image(reinterpret_cast<const uchar *>(layer.pixels.constData()),
                layer.width, layer.height, QImage::Format_ARGB32);
            if (!image.save(path))
                qDebug() << "layer image save failed:" << path;
            else
                names << name << '\n';
        }
        // The text must reach the file before it is closed, because readLines opens the same path
        // again below.
        names.flush();
    }
    namesFile.close();

    QStringList a;
    QStringList b;
    if (!readLines(namesPath, a) || !readLines(QDir::toNativeSeparators(dir + "/psdlayers.txt"), b))
        return;
    QStringList onlyA, onlyB;
    for (const QString &line : a)
        if (!b.contains(line))
            onlyA << line;
    for (const QString &line : b)
        if (!a.contains(line))
            onlyB << line;
    // Names found only in the document go here; names found only in psdlayers.txt go to the second
    // file.
    if (!writeLines(QDir::toNativeSeparators(dir + "/ignoreLayers.txt"), onlyA))
        return;
    writeLines(QDir::toNativeSeparators(dir + "/IgnorePsdLayers.txt"), onlyB);
}
