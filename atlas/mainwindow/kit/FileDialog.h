// Asks for a file to save in the program's skin: the file dialog's own labels ("Look in",
// "File name", "Files of type") would otherwise take the program-wide white label text and
// stand white on the dialog's light ground.
#pragma once

class QString;
class QWidget;

// The path chosen in a save dialog, empty when it was cancelled. With a default suffix a
// name typed without one gets it before the dialog asks about replacing an existing file.
QString askSaveFileName(QWidget *parent, const QString &caption, const QString &folder,
    const QString &filter, const QString &defaultSuffix = QString());
