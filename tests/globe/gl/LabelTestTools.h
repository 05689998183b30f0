// Helpers of the label tests: the font atlas of tools/fontatlas, label lists written by the
// independent tools/labellist, and the label fonts of a data folder of our own.
#pragma once

#include "../../TestFolders.h"
#include "../../TestTools.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

namespace labeltest {

const QString kLabelListTool = testtools::sourcePath("tools/labellist/labellist.py");
const QString kFontAtlasTool = testtools::buildPath("bin/fontatlas");

// A label whose characters stand 0.5 degrees apart eastwards; extra adds fields or replaces
// them (font 0 unless given).
inline QJsonObject label(const QString &text, double lon, double lat, QJsonObject extra = {})
{
    QJsonArray chars;
    for (int i = 0; i < text.size(); ++i)
        chars.append(QJsonArray {lon + 0.5 * i, lat, 0.0});
    extra.insert("text", text);
    extra.insert("chars", chars);
    if (!extra.contains("font"))
        extra.insert("font", 0);
    return extra;
}

// The labels written by the independent writer as a list of the version; the JSON it is
// made from stays beside it.
inline bool writeLabelList(const QString &path, const QJsonArray &labels, int version)
{
    const QString json = path + ".json";
    return testtools::writeFile(json, QJsonDocument(labels).toJson())
        && testtools::runPython(
               kLabelListTool, {"write", json, path, "--version", QString::number(version)})
               .exitCode
        == 0;
}

// DejaVu Sans at 22 pixels: the atlas picture and its rectangle file.
inline testtools::SToolResult makeFontAtlas(const QString &png, const QString &rects)
{
    return testtools::runWithoutLeakCheck(
        kFontAtlasTool, {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "22", png, rects});
}

// The eight label fonts and three rectangle files of the data folder base (ending in "/"),
// all copies of one atlas.
inline bool installLabelFonts(const QString &base, const QString &png, const QString &rects)
{
    const QString folder = base + "Resource1x/Fonts-Layout/";
    if (!QDir().mkpath(folder))
        return false;
    for (const char *name : {"font_phys_03.png", "normal_weiss_schatten.png",
             "font_meeresboden_phys.png", "font_meeresboden_sat.png", "Arial-italic.png",
             "kursiv_weiss_schatten.png", "font_rivers.png", "font_gewaesser_sat.png"})
        if (!QFile::copy(png, folder + name))
            return false;
    for (const char *name : {"Rect-Arial.bin", "Rect-Arial-0-italic.bin", "Rect-Font-Rivers.bin"})
        if (!QFile::copy(rects, folder + name))
            return false;
    return true;
}

} // namespace labeltest
