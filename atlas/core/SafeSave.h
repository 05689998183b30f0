// Replacing a file so that a full disk loses nothing. QSaveFile::commit() of Qt 5.15 misses a
// write error of its final flush and then renames an empty or cut file over the old one,
// reporting success; these helpers flush and check first, and drop the new file on failure.
#pragma once

class QByteArray;
class QSaveFile;
class QString;

// Flushes and checks the open file, then commits it; on any write error the old file stays
// and the answer is false.
bool commitSaveFile(QSaveFile &file);
// Writes data as the new contents of path (atomically); false and the old file unchanged on
// failure.
bool saveFileContents(const QString &path, const QByteArray &data);
