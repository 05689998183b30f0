#pragma once

#include <QPixmap>
#include <QString>
#include <QStringList>

// One legend row: text, picture, layer names, heading level and group flags.
struct PsdLayerInfoQt
{
    QString text;
    // What the row stands for when its text is translated (a lesson category's own name).
    QString key;
    bool visible = true;
    QPixmap picture;
    QPixmap readyPicture;
    bool hasPicture = true;
    bool isGraphic = false;
    bool pictureMissing = false;
    QString pictureName;
    QStringList layers;
    bool level0 = false;
    bool level1 = false;
    bool level2 = false;
    bool groupStart = false;
    bool firstHeading = false;
    bool lastBeforeH = false;
    bool groupEnd = false;
    QString code;
    double x = 0.0;
    double y = 0.0;
    int signatureCode = -1;
};
