/*
 * Loads scene files under a size cap and pulls their header out with a streaming XML reader.
 * readSzeneHeaderFile chains the two steps: readSzeneFile delivers the bytes, readSzeneHeader
 * walks them while a stack of frames records what the open elements mean. A child's role follows
 * from its parent's role, so the same tag counts in one place and is ignored in another.
 * szeneViewsWithin stands apart: it scans the raw bytes without parsing them.
 */
#include "catalogue/SzeneDocument.h"

#include "core/FileHelpers.h"
#include "core/XmlContent.h"

#include <QFile>
#include <QFileInfo>
#include <QVector>
#include <QXmlStreamReader>

#include <cstring>

namespace {

// What an open element means for the header, fixed when it starts. A "titel" inside a
// "description" stays Other, because just FirstScene hands out the Titel role.
enum class Role {
    Other,
    Root,
    FirstScene,
    Titel,
    Description,
    SceneMapManager,
    RootMapManager,
    SceneView,
    RootView
};

struct Frame
{
    Role role = Role::Other;
    bool hasChildElement = false;
};

// Map ids below one candidate element; a view without a map id ends the walk with none.
struct MapIdWalk
{
    QStringList ids;
    bool ended = false;

    // Ids a, b and then an empty one leave an empty list, and a later c is ignored because ended
    // stays set.
    void add(const QString &id)
    {
        if (ended)
            return;
        if (id.isEmpty()) {
            stop();
            return;
        }
        ids.append(id);
    }
    void stop()
    {
        ids.clear();
        ended = true;
    }
};

bool isMapManager(const QXmlStreamReader &reader)
{
    return reader.qualifiedName() == QLatin1String("manager")
        && reader.attributes().value(QLatin1String("id")) == QLatin1String("map");
}

} // namespace

// With maxViews 2 the third view ends the scan with false. Closing tags do not count, since a
// slash follows their bracket.
bool szeneViewsWithin(const QByteArray &data, int maxViews)
{
    auto startsWith = [&data](int at, const char *token) {
        const int length = int(qstrlen(token));
        return at + length <= data.size() && memcmp(data.constData() + at, token, length) == 0;
    };
    int views = 0;
    int at = 0;
    while ((at = data.indexOf('<', at)) >= 0) {
        ++at;
        if (startsWith(at, "![CDATA[")) {
            at = data.indexOf("]]>", at);
        } else if (startsWith(at, "!--")) {
            at = data.indexOf("-->", at);
        } else if (startsWith(at, "view")) {
            // The byte after "view" must end the name, so "view/" and "view id" count while
            // "viewer" does not.
            const char next = at + 4 < data.size() ? data.at(at + 4) : '\0';
            if ((next == '>' || next == '/' || next == ' ' || next == '\t' || next == '\n'
                    || next == '\r')
                && ++views > maxViews)
                return false;
        }
        if (at < 0)
            break;
    }
    return true;
}

SzeneFileStatus readSzeneFile(const QString &path, QByteArray *data)
{
    QFile file(path);
    if (path.isEmpty() || !file.exists())
        return SzeneFileStatus::Missing;
    if (QFileInfo(file).size() > kMaxSzeneBytes)
        return SzeneFileStatus::TooLarge;
    if (!openRegularFile(file))
        return SzeneFileStatus::Unreadable;
    // Read no more than the cap, whatever the file grew to since it was measured.
    *data = file.read(kMaxSzeneBytes + 1);
    // The one byte read beyond the cap tells the cases apart: 33554432 bytes pass, 33554433 are
    // refused.
    if (data->size() > kMaxSzeneBytes) {
        data->clear();
        return SzeneFileStatus::TooLarge;
    }
    return SzeneFileStatus::Read;
}

bool readSzeneHeader(const QByteArray &data, SzeneHeader *header)
{
    *header = SzeneHeader();
    QXmlStreamReader reader(data);
    // Names are then compared as written, prefix included, and an undeclared prefix is no error.
    reader.setNamespaceProcessing(false);
    QVector<Frame> open;
    bool sawScene = false;
    bool sawTitel = false;
    bool sawDescription = false;
    MapIdWalk inScene;
    MapIdWalk inRoot;
    // Text of "titel" or "description" with their descendants. Blank-only runs of plain text
    // are dropped, as the DOM reader the applier uses drops them.
    QString *textTarget = nullptr;
    int textDepth = 0;
    QString run;
    bool runKeeps = false;
    // A run collects adjacent character tokens and is judged as a whole: " a " is kept with its
    // blanks, while blanks alone are dropped unless part of the run was CDATA.
    auto flushRun = [&] {
        if (textTarget && (runKeeps || !run.trimmed().isEmpty()))
            textTarget->append(run);
        run.clear();
        runKeeps = false;
    };

    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::Characters) {
            if (textTarget) {
                run += reader.text();
                runKeeps = runKeeps || reader.isCDATA();
            }
            continue;
        }
        // Must run before the end tag is handled, or the last text of a title would lose its
        // target.
        flushRun();
        if (token == QXmlStreamReader::EndElement) {
            if (open.isEmpty())
                return false;
            const Frame frame = open.takeLast();
            // A view closed without a child element names no map, so it ends the walk as an empty
            // id does.
            if (!frame.hasChildElement && frame.role == Role::SceneView)
                inScene.stop();
            else if (!frame.hasChildElement && frame.role == Role::RootView)
                inRoot.stop();
            // With root, scene and titel open, textDepth is 3: closing a nested element leaves 3
            // and the text goes on, closing titel leaves 2 and stops it.
            if (textTarget && open.size() < textDepth)
                textTarget = nullptr;
            continue;
        }
        if (token != QXmlStreamReader::StartElement)
            continue;
        if (open.size() >= kMaxXmlDepth)
            return false;
        const QStringRef name = reader.qualifiedName();
        // Counts scenes at any depth, whereas the header comes from the first one directly below
        // the root.
        if (name == QLatin1String("scene"))
            ++header->sceneCount;
        Frame frame;
        if (open.isEmpty()) {
            frame.role = Role::Root;
            header->produkt = reader.attributes().value(QLatin1String("produkt")).toString();
            header->version = reader.attributes().value(QLatin1String("version")).toString();
        } else {
            Frame &parent = open.last();
            // Taken before the flag is set, as a view is asked for its map id at its first child
            // only.
            const bool first = !parent.hasChildElement;
            parent.hasChildElement = true;
            switch (parent.role) {
            case Role::Root:
                if (name == QLatin1String("scene") && !sawScene) {
                    frame.role = Role::FirstScene;
                    sawScene = true;
                } else if (isMapManager(reader)) {
                    frame.role = Role::RootMapManager;
                }
                break;
            case Role::FirstScene:
                if (name == QLatin1String("titel") && !sawTitel) {
                    frame.role = Role::Titel;
                    sawTitel = true;
                } else if (name == QLatin1String("description") && !sawDescription) {
                    frame.role = Role::Description;
                    sawDescription = true;
                } else if (name == QLatin1String("preview") && !header->hasPreview) {
                    header->hasPreview = true;
                    header->previewBase64
                        = reader.attributes().value(QLatin1String("source")).toLatin1();
                } else if (isMapManager(reader)) {
                    frame.role = Role::SceneMapManager;
                }
                break;
            case Role::SceneMapManager:
            case Role::RootMapManager:
                if (name == QLatin1String("view"))
                    frame.role
                        = parent.role == Role::SceneMapManager ? Role::SceneView : Role::RootView;
                break;
            case Role::SceneView:
            case Role::RootView:
                if (first)
                    (parent.role == Role::SceneView ? inScene : inRoot)
                        .add(reader.attributes().value(QLatin1String("mapId")).toString());
                break;
            default: break;
            }
        }
        open.append(frame);
        if (frame.role == Role::Titel || frame.role == Role::Description) {
            textTarget = frame.role == Role::Titel ? &header->titel : &header->description;
            textDepth = open.size();
        }
    }
    if (reader.hasError())
        return false;
    // A scene below the root settles the source: its list is used even when empty, and the root's
    // views are then ignored.
    header->mapIds = sawScene ? inScene.ids : inRoot.ids;
    return true;
}

// When reading the file fails, the header is left untouched, as the parser that resets it is not
// reached.
bool readSzeneHeaderFile(const QString &path, SzeneHeader *header)
{
    QByteArray data;
    return readSzeneFile(path, &data) == SzeneFileStatus::Read && readSzeneHeader(data, header);
}
