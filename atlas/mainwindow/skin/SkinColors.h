#pragma once

#include <QColor>
#include <QString>

// The skin colour table: colours by index, filled from the theme's colour files.
void loadSkinColors(const QString &path, bool replace);
QColor skinColor(int index);
