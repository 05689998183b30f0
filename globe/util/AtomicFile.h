#pragma once
// Replacing a file as a whole: the old file stays until the new one is complete on disk.
// Qt 5.15's QSaveFile::commit() misses a write error of its final flush (a full disk), which
// would replace the file with an empty one and report success; these helpers check it.

#include <QtGlobal>

class QSaveFile;
class QString;

// Flushes, checks every write of the file and commits it; on any failure the temporary file
// is dropped, the old file is left as it was and false is returned.
bool CommitSaveFile(QSaveFile &file);

// Replaces the file at path with the bytes; false (old file untouched) on any failure.
bool WriteFileAtomically(const QString &path, const char *bytes, qint64 size);
