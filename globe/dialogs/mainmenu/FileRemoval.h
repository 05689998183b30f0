// Removal of outdated cache files and folder contents after the server's version info.
#pragma once

#include <string>
#include <vector>

// Removes one file (a link is removed as a link); true when it was removed.
bool RemoveFile(const std::string &path);

// Removes everything inside the folder and, at depth above 0, the folder itself. Subfolders
// go first, hidden entries included; a link is removed as a link, never followed. The first
// entry that cannot be removed stops the walk with false. A missing folder gives true.
// Works only at or below one of the removal roots (the user cache and maps folders unless
// set otherwise); any other folder is left alone and gives false.
bool RemoveFolderTree(const std::string &path, int depth);

// The folders below which RemoveFolderTree may remove; empty restores the user folders.
void SetRemovalRoots(const std::vector<std::string> &roots);
