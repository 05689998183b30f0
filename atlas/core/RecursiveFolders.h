#ifndef RECURSIVEFOLDERS_H
#define RECURSIVEFOLDERS_H

#include <QString>

// Copies a file or a folder tree; refuses an existing destination folder or file.
bool copyRecursively(const QString &source, const QString &destination);
// Removes a folder tree; a missing path counts as removed.
bool removeRecursively(const QString &path);

#endif // RECURSIVEFOLDERS_H
