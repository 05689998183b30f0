// The hand-off file ".tpxfile" through which the atlas names its shown map to the globe
// program. Layout, 44 bytes, little-endian int32: the characters "mTPX", 1, 1, then the
// record of eight values: 32 (record size), 1 (record version), atlas number, part number,
// page, map number, time slice, blend count.
#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

// Number of int32 values of the record.
constexpr int globeHandoffRecordValues = 8;
// Length of the whole file.
constexpr int globeHandoffFileSize = 44;

// Builds the record (32 and 1 in front of the six values) and writes it with
// writeGlobeHandoffFile. Returns the file name used.
QByteArray makeGlobeHandoffRecord(const QByteArray &fileName, int atlas, int part, int page,
    int map, int timeSlice, int blendCount, bool *written = nullptr);

// Writes the header and the 32-byte record, replacing an existing file. Without a name the
// file is "tpx_<atlas>_<part>_<page>_<map>.tpxfile" in the working folder. The name is
// returned in any case; written tells whether the new file is in place (on a failure an
// older file of that name stays as it was).
QByteArray writeGlobeHandoffFile(const QByteArray &fileName,
    const qint32 (&record)[globeHandoffRecordValues], bool *written = nullptr);

// The numbers a map id hands to the globe: its first four "_" sections (atlas, page, map,
// time slice); a section that is not a number counts 0. False for an id of fewer than four
// sections, which names no map the globe can show.
bool globeHandoffSections(const QString &mapId, int (&sections)[4]);

// A folder of the temporary location that only the current user may enter (mode 700),
// created when missing; empty when it cannot be made private (another owner, a link, or
// wider rights that cannot be narrowed).
QString privateHandoffFolder();
// Where that folder is, whether or not it exists.
QString privateHandoffFolderPath();
