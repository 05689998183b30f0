#pragma once

#include "products/Unzipper.h"

#include <QList>
#include <QString>

// Archive names from lists and links become file names in the download folder: plain names
// only (not empty, no separators, no "..", no control characters).
bool isPlainArchiveName(const QString &name);

// The unpack job of a downloaded archive "<downloadFolder>/<name>.zip" into the staging
// folders below the download folder: maps and material into "Material", themes into "Theme",
// scenes into "Material/VeltmarSzenen", an empty target into "Material/Ressourcen" (or the
// download folder itself for a program). False for a target we do not know.
bool stagingUnpackJob(const QString &downloadFolder, const QString &name, bool isMap,
    const QString &target, bool program, UnzipInfo &job);

// Appends the job unless an equal one (all six fields) is there.
void appendUnpackJob(QList<UnzipInfo> &jobs, const UnzipInfo &job);

// A run that unpacks into the staging folders below the download folder ("Material",
// "Theme") marks the folder before the unpack batch starts and clears the mark when the batch
// has ended. A mark found when the next run starts means that unpacking was cut short (the
// program was killed): what lies in the staging folders is incomplete, so it is discarded
// and the run unpacks afresh. Call the discard only while holding the download folder's lock.
// False when the mark cannot be written (a full disk): the unpack must not start unmarked.
bool markStagingUnfinished(const QString &downloadFolder);
void markStagingFinished(const QString &downloadFolder);
// True while a mark is there.
bool isStagingUnfinished(const QString &downloadFolder);
// True when a mark was found and the staging folders were removed.
bool discardUnfinishedStaging(const QString &downloadFolder);
// Removes the staging folders, marked or not.
void discardStaging(const QString &downloadFolder);

// Files of the staged "Material/Ressourcen" that the program reads at every start, checked
// before they replace the installed ones: the edition's catalogue (named like the edition's
// list file) must be a "tpx" document that holds maps, its register database (the same name
// with ".db") an SQLite file. Each staged file that does not read as its kind is removed, so
// the installed one stays; the names of the removed files are returned.
QStringList dropUnreadableStartFiles(const QString &stagedResources, const QString &listFileName);
