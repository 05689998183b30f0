// Fixture pyramids for the map view tests: indexes of any geometry written with the image
// library's own index writer, their tiles borrowed from one real tile made by make-pyramid.
#pragma once

#include "../../TestTools.h"

#include "../../TestFolders.h"
#include "imagelib/ImagePyramid.h"
#include "mainwindow/skin/SkinColors.h"
#include "mapview/MainGraphicsView.h"
#include "mapview/OpenGLWidget.h"
#include "mapview/ViewScene2.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QSignalSpy>
#include <QString>
#include <QSurfaceFormat>
#include <QTest>
#include <QtEndian>

#include <vector>

namespace mapviewtest {

// OpenGL as the program sets it up before its application object: shared contexts and the
// compatibility profile.
inline void useProgramOpenGL()
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts, true);
    QCoreApplication::setAttribute(Qt::AA_UseDesktopOpenGL, true);
    QSurfaceFormat format;
    format.setVersion(1, 0);
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    format.setDepthBufferSize(24);
    QSurfaceFormat::setDefaultFormat(format);
}

// Reads back the frame the GL viewport drew last, without asking for a new one: what the
// user sees while nothing makes the view repaint.
inline QImage lastDrawnPixels(MainGraphicsView &view)
{
    OpenGLWidget *gl = view.glViewport();
    gl->makeCurrent();
    const QSize size = gl->size() * gl->devicePixelRatioF();
    QImage image(size, QImage::Format_RGBA8888);
    gl->context()->functions()->glReadPixels(
        0, 0, size.width(), size.height(), GL_RGBA, GL_UNSIGNED_BYTE, image.bits());
    gl->doneCurrent();
    return image.mirrored().convertToFormat(QImage::Format_RGB32);
}

// Repaints the view and reads back what its GL viewport drew; null when no frame came.
inline QImage drawnPixels(MainGraphicsView &view)
{
    OpenGLWidget *gl = view.glViewport();
    QSignalSpy swapped(gl, &QOpenGLWidget::frameSwapped);
    view.viewport()->update();
    // A software renderer on a busy machine can take seconds for one frame.
    if (!swapped.wait(30000))
        return QImage();
    return lastDrawnPixels(view);
}

// The sample map 900100_010_01_01 fitted in an 800 x 600 view, in the sample edition's skin
// colours and drawn once every tile is in: the screenshot programs' common start. False
// when the sample edition or the window is missing.
inline bool showSampleMap(ViewScene2 &scene, MainGraphicsView &view)
{
    const QString idx
        = testtools::buildPath("sampledata/Material/900100_010_01_01/K_900100_010_01_01.idx");
    if (!QFile::exists(idx)) {
        qWarning("missing %s", qPrintable(idx));
        return false;
    }
    loadSkinColors(testtools::buildPath("sampledata/Theme/Plattform/colors.txt"), true);
    loadSkinColors(testtools::buildPath("sampledata/Theme/900100/colors.txt"), true);
    view.setScene(&scene);
    view.setFrameShape(QFrame::NoFrame);
    view.resize(800, 600);
    view.show();
    if (!QTest::qWaitForWindowExposed(&view))
        return false;
    scene.setMap(idx, false);
    scene.setFitFlag(true);
    for (int i = 0; i < 400 && (scene.hasPendingTiles() || drawnPixels(view).isNull()); ++i)
        QTest::qWait(5);
    return true;
}

inline QString makePyramidTool()
{
    return testtools::buildPath("tools/pyramid/make-pyramid");
}

// Grid of level L for an image side: tiles of 256 << L map pixels.
inline int tilesFor(int side, int level)
{
    const int k = 256 << level;
    return (side + k - 1) / k;
}

// Writes an index of `levels` levels for a width x height image. Every tile points at the
// same bytes of `dat` (offset, length): geometry tests need no picture of that size.
inline void writeGridIndex(const QString &indexPath, int width, int height, int levels = 4,
    int type = IDX_TYPE_TGA32, int32_t offset = 0, int32_t length = 0)
{
    std::vector<IdxLevelRecord> records;
    std::vector<IdxTileRecord> tiles;
    for (int level = 0; level < levels; ++level) {
        IdxLevelRecord r;
        r.columns = tilesFor(width, level);
        r.rows = tilesFor(height, level);
        records.push_back(r);
        for (int i = 0; i < r.columns * r.rows; ++i)
            tiles.push_back(IdxTileRecord {offset, length});
    }
    IdxWriteIndex(
        QFile::encodeName(indexPath).constData(), tiles, records, type, width, height, 256, 256);
}

// The (offset, length) of tile (x, y) of a level, read from the index bytes.
inline std::pair<int32_t, int32_t> tileRecord(const QString &indexPath, int x, int y, int level)
{
    const QByteArray idx = testtools::readFile(indexPath);
    auto le = [&](int pos) { return qFromLittleEndian<int32_t>(idx.constData() + pos); };
    const int count = le(12);
    const int levelAt = 96 + 12 * level;
    const int first = le(levelAt);
    const int columns = le(levelAt + 4);
    const int entry = 96 + 12 * count + 8 * (first + x + y * columns);
    return {le(entry), le(entry + 4)};
}

// Runs make-pyramid on a picture; the files are <folder>/K_<id>.idx and .dat.
inline bool makePyramid(const QImage &picture, const QString &folder, const QString &id,
    const QString &type = QStringLiteral("tga"))
{
    const QString png = folder + "/" + id + "-source.png";
    if (!picture.save(png))
        return false;
    return testtools::run(makePyramidTool(), {png, folder, id, type}).exitCode == 0;
}

} // namespace mapviewtest
