// Helpers of the in-GL interface tests: resource files written into a temporary folder and
// read by a fresh resource list, the error text of a failed read, a window record, and a font
// whose glyph rectangles are set by hand (sizes without a glyph sheet).
#pragma once

#include "glui/CG3DResource.h"
#include "glui/CG3DResourceList.h"
#include "glui/CG3DResourceString.h"
#include "util/GlobalValues.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <memory>
#include <string>

namespace gluitest {

// Lines joined with CR LF, as the resource files are written.
inline QByteArray crlf(const QByteArray &text)
{
    QByteArray out = text;
    out.replace("\n", "\r\n");
    return out;
}

inline bool writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    QFile f(dir.filePath(name));
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// A window record installed for the resources; uninstalled again when dropped.
struct SWindow
{
    SInterfaceWindow mRecord;

    SWindow(int width, int height)
    {
        mRecord.mWidth = width;
        mRecord.mHeight = height;
        SetInterfaceWindow(&mRecord);
        GlobalSetDevicePixelRatio(1);
    }
    ~SWindow()
    {
        if (InstalledInterfaceWindow() == &mRecord)
            SetInterfaceWindow(nullptr);
    }
};

// Reads the file into the list; the report text of the error, empty on success.
inline QString readError(CG3DResourceList &list, const QString &path)
{
    try {
        list.Read(path.toStdString());
    } catch (const CErrorMessage &e) {
        return QString::fromStdString(e.Text());
    }
    return QString();
}

// A font whose every glyph is w x h pixels: text width = characters x w.
inline void setFixedGlyphs(CG3DResourceFont &font, int w, int h)
{
    for (int c = 0; c < 256; ++c)
        font.SetCharRect(c, 0, 0, w, h);
}

} // namespace gluitest
