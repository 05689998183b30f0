#pragma once

#include <QByteArray>
#include <QMap>
#include <memory>

class PsdDocument;
class QString;
class QStringList;

struct PsdLayerBounds
{
    int top = 0;
    int bottom = 0;
    int left = 0;
    int right = 0;
};

// One open skin file: the decoded layers stay in memory until the next load.
class PsdFile
{
public:
    PsdFile();
    ~PsdFile();

    void load(const QByteArray &path);
    void close();
    bool open(const QByteArray &path);

    bool isLoaded() const { return loaded; }
    int status() const { return loadStatus; }

    const uchar *layerImage(const QByteArray &name, int &width, int &height) const;
    int layerId(const QByteArray &name) const;
    PsdLayerBounds layerBounds(const QByteArray &name) const;

    static bool isPsdName(const QByteArray &name);

    // Developer aid: writes every layer as PNG into folder (default: "icons" beside the
    // program) and compares the names with "psdlayers.txt" there.
    void exportLayers(const QString &folder = QString()) const;

    // The lines of a UTF-8 text file such as "psdlayers.txt"; false when it cannot be opened.
    static bool readLines(const QString &path, QStringList &lines);

    // Layer names become file names; anything that could leave the folder is replaced.
    static QString plainFileName(const QString &layerName);

private:
    std::unique_ptr<PsdDocument> context;
    int loadStatus = 0;
    bool loaded = false;
    QMap<QByteArray, PsdLayerBounds> bounds;
};
