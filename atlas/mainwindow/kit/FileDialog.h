// Asks for a file to save (the application's filter gives the dialog the system's colours).
#pragma once

class QString;
class QWidget;

// The path chosen in a save dialog, empty when it was cancelled. With a default suffix a
// name typed without one gets it before the dialog asks about replacing an existing file.
QString askSaveFileName(QWidget *parent, const QString &caption, const QString &folder,
    const QString &filter, const QString &defaultSuffix = QString());
