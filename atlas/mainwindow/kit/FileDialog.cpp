#include "mainwindow/kit/FileDialog.h"

#include "mainwindow/skin/StyleSheets.h"

#include <QFileDialog>
#include <QStringList>

QString askSaveFileName(QWidget *parent, const QString &caption, const QString &folder,
    const QString &filter, const QString &defaultSuffix)
{
    QFileDialog dialog(parent, caption, folder, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(defaultSuffix);
    dialog.setStyleSheet(QStringLiteral("QLabel { ") + colorStyle(120) + QStringLiteral("; }"));
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    return dialog.selectedFiles().value(0);
}
