// File names of the map data: names that arrive from the servers (overlays, maps, files)
// become local file names only when they cannot leave the folder they are joined to, and the
// data file that belongs to an index file.
#pragma once

#include <string>

// True for a name that is not empty, not "." or "..", and holds no "/", "\\" or control byte.
bool IsPlainFileName(const std::string &name);

// The index path with its extension replaced by ".dat" (".dat" appended when the file name
// has no extension; dots in folder names do not count).
std::string DataFilePathOfIndex(const std::string &indexPath);
