// Fixtures of the cover-flow tests: an OpenGL 2.1 compatibility context drawing into a
// framebuffer of known size under Xvfb, and theme folders with pictures of known colours.
#pragma once

#include "browser/imagewheel/TSVK_CDataRect.h"
#include "browser/imagewheel/TSVK_CGraflibAlpha.h"

#include <QColor>
#include <QDir>
#include <QImage>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QOpenGLFunctions>
#include <QString>

#include <memory>

// Gives drawing tests an off-screen target and pictures whose colours they can predict. create
// makes the context current on an offscreen surface, then resize binds a framebuffer, and pixel
// and image read back what was drawn into it, so create has to succeed before anything else is
// called. The free functions write the input pictures, and nearColour compares what was read with
// what was written.
class WheelGlContext
{
public:
    bool create(int width, int height)
    {
        // Surface and context ask for the same format, set on each before its create call, so that
        // makeCurrent can pair them.
        QSurfaceFormat format;
        format.setVersion(2, 1);
        format.setProfile(QSurfaceFormat::CompatibilityProfile);
        format.setDepthBufferSize(24);
        surface.setFormat(format);
        surface.create();
        context.setFormat(format);
        if (!context.create() || !context.makeCurrent(&surface))
            return false;
        return resize(width, height);
    }

    bool resize(int width, int height)
    {
        // The new framebuffer is built before the assignment destroys the previous one, and needs
        // the context to be current.
        fbo = std::make_unique<QOpenGLFramebufferObject>(
            width, height, QOpenGLFramebufferObject::CombinedDepthStencil);
        if (!fbo->isValid() || !fbo->bind())
            return false;
        // Binding a framebuffer leaves the viewport as it was, so it is set to the new size here.
        context.functions()->glViewport(0, 0, width, height);
        return true;
    }

    // RGB at window coordinates (origin bottom left).
    QColor pixel(int x, int y)
    {
        unsigned char p[4] = {};
        context.functions()->glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
        return QColor(p[0], p[1], p[2]);
    }

    // toImage flips the rows: row y of pixel() is row height - 1 - y here.
    QImage image() { return fbo->toImage(); }

    QOffscreenSurface surface;
    QOpenGLContext context;
    std::unique_ptr<QOpenGLFramebufferObject> fbo;
};

inline bool nearColour(const QColor &a, const QColor &b, int tolerance = 12)
{
    return qAbs(a.red() - b.red()) <= tolerance && qAbs(a.green() - b.green()) <= tolerance
        && qAbs(a.blue() - b.blue()) <= tolerance;
}

// A distinct colour per list entry, never near black (black keys out in JPEG pictures).
inline QColor entryColour(int entry)
{
    // Entry 6 gets hue 402 % 360 = 42 and value 120 + 174 % 120 = 174; the value stays within 120
    // to 239.
    return QColor::fromHsv((entry * 67) % 360, 220, 120 + (entry * 29) % 120);
}

inline bool writeSolidIalpha(const QString &path, const QColor &colour, int w = 256, int h = 256)
{
    TSVK_CDataRect image;
    image.width = w;
    image.height = h;
    image.bits = 32;
    image.data = new unsigned char[size_t(w) * h * 4];
    for (int i = 0; i < w * h; ++i) {
        image.data[i * 4] = static_cast<unsigned char>(colour.red());
        image.data[i * 4 + 1] = static_cast<unsigned char>(colour.green());
        image.data[i * 4 + 2] = static_cast<unsigned char>(colour.blue());
        image.data[i * 4 + 3] = 255;
    }
    const bool ok = TSVK_CGraflibAlpha::Write(image, path.toLocal8Bit().constData());
    image.Free();
    return ok;
}

const QColor kPlaceholderColour(230, 200, 40);
const QColor kBarColour(20, 160, 60);
const QColor kArrowColour(200, 40, 200);
const QColor kPressedArrowColour(40, 200, 230);

// A theme folder with the control bar (bar and arrows in solid colours) and the placeholder.
inline bool writeTheme(const QString &folder)
{
    QDir().mkpath(folder);
    QImage tableau(1024, 256, QImage::Format_RGBA8888);
    tableau.fill(Qt::transparent);
    for (int y = 115; y < 229; ++y)
        for (int x = 0; x < 1024; ++x)
            tableau.setPixelColor(x, y, kBarColour);
    // Fills rows 0 to 90 of the columns from x0 up to, but not including, x1.
    auto fill = [&tableau](int x0, int x1, const QColor &c) {
        for (int y = 0; y < 91; ++y)
            for (int x = x0; x < x1; ++x)
                tableau.setPixelColor(x, y, c);
    };
    fill(0, 25, kArrowColour);
    fill(28, 55, kPressedArrowColour);
    fill(998, 1024, kArrowColour);
    fill(969, 995, kPressedArrowColour);
    // JPEG is lossy, so the colour read back may differ slightly from kPlaceholderColour.
    QImage placeholder(256, 256, QImage::Format_RGB888);
    placeholder.fill(kPlaceholderColour);
    return tableau.save(folder + "/tableau.png", "PNG")
        && placeholder.save(folder + "/platzhalter_thumbnail.jpg", "JPG", 95);
}
