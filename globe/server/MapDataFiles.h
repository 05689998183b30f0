// Small helpers around the map data files: safe local names for what the servers send,
// appends that leave a file as it was when they fail, length-checked reads, and the files
// of the street-map tile cache.
//
// A map data file is named by the bytes of its path as they are, whatever the locale makes of
// them (a user folder named in the ANSI code page included): every file of these caches,
// packages, containers and segments is written and read again under the same bytes.
#pragma once

#include <QIODevice>

#include <string>

class QFile;

// Names that arrive from the servers (overlays, maps, files) become local file names only
// when they cannot leave the folder they are joined to: true for a name that is not empty,
// not "." or "..", and holds no "/", "\\" or control byte.
bool IsPlainFileName(const std::string &name);

// The index path with its extension replaced by ".dat" (".dat" appended when the file name
// has no extension; dots in folder names do not count).
std::string DataFilePathOfIndex(const std::string &indexPath);

// The caches and packages pair a data file with an index, and neither may point past the
// other: a failed append puts the file back to its marked length.
struct SFileMark
{
    std::string mPath;
    long long mSize = -1; // -1: the file did not exist
};

SFileMark MarkFile(const std::string &path);
// Puts the file back to its marked length (removes it when it did not exist).
void RestoreFile(const SFileMark &mark);
// Appends the bytes, creating the file when missing; on any failure the file is restored.
bool AppendToFile(const std::string &path, const void *bytes, long long count);
// Current length of the file; 0 when it does not exist, -1 for a folder.
long long FileLength(const std::string &path);

// Opens the file at the path's bytes for QFile's reading and writing (ReadOnly, WriteOnly with
// Append, or ReadWrite of an existing file); false when it cannot be opened.
bool OpenMapDataFile(QFile &file, const std::string &path, QIODevice::OpenMode mode);
// Replaces the file as a whole: the bytes go to a new file beside it, which then takes its
// name; on any failure the old file stays as it was and false is returned.
bool ReplaceFileBytes(const std::string &path, const char *bytes, long long count);
// Deletes the file; false when there was none or it could not be removed.
bool RemoveMapDataFile(const std::string &path);

// The next count bytes of the device in a new array with a 0 after them (owned by the
// caller); nullptr when fewer than count bytes could be read.
char *ReadTerminatedBytes(QIODevice &device, int count);

// Deletes "osmcache.idx" and "osmcache.dat" in the folder; errors are ignored.
void DeleteOsmCacheFiles(const char *folder);
