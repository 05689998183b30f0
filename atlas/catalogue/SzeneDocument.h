// Reading scene documents (".zr") from disk.
//
// A scene document is UTF-8 XML: root "zr" (attributes "produkt", "version") holding one or more
// "scene" elements. The first "scene" child of the root carries the header ("titel",
// "description", "preview" with a Base64 PNG in "source") and the view section: "manager"
// elements, the one with id "map" holding one "view" per map view whose first child element
// names the map in "mapId". Further content (view state, drawings) is read by the view control.
//
// Real scenes stay far below kMaxSzeneBytes even with pictures in their notes; anything larger
// is refused before it is read, so a crafted file cannot hold the program for minutes or claim
// gigabytes for its DOM.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

constexpr qint64 kMaxSzeneBytes = qint64(32) * 1024 * 1024;
// A scene has one or two map views, each with a "view" record in its map information; this
// lies far above any real scene, and below it the view section reads quickly.
constexpr int kMaxSzeneViews = 1000;

// How reading a scene file went.
enum class SzeneFileStatus { Read, Missing, Unreadable, TooLarge };

// The bytes of the scene file at `path`, refusing one above kMaxSzeneBytes before reading it.
SzeneFileStatus readSzeneFile(const QString &path, QByteArray *data);

// Whether the document holds at most maxViews elements named "view", counted from the markup
// outside character data and comments before any DOM is built.
bool szeneViewsWithin(const QByteArray &data, int maxViews = kMaxSzeneViews);

// What the scenes page and the start-up need of a document, gathered in one pass without a DOM.
struct SzeneHeader
{
    QString produkt;
    QString version;
    QString titel;
    QString description;
    // Base64 text of the first scene's preview; null when it has no "preview" element.
    QByteArray previewBase64;
    bool hasPreview = false;
    int sceneCount = 0;
    // Map ids of the "map" manager's views below the first "scene" child of the root, or below
    // the root itself when it has none; empty as soon as one view names no map.
    QStringList mapIds;
};

// Reads the header of well-formed document bytes nesting at most kMaxXmlDepth levels; false
// (and `header` undefined) otherwise.
bool readSzeneHeader(const QByteArray &data, SzeneHeader *header);
// The same for the file at `path`; false also when it is missing, unreadable or too large.
bool readSzeneHeaderFile(const QString &path, SzeneHeader *header);
