/*
 * Runs a modal save dialog and hands back the first selected path.
 */
#include "mainwindow/kit/FileDialog.h"

#include <QFileDialog>
#include <QStringList>

QString askSaveFileName(QWidget *parent, const QString &caption, const QString &folder,
    const QString &filter, const QString &defaultSuffix)
{
    QFileDialog dialog(parent, caption, folder, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(defaultSuffix);
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    // value(0) gives an empty string instead of failing on an empty list.
    return dialog.selectedFiles().value(0);
}
