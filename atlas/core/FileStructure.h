#pragma once

#include <QMap>
#include <QString>

// One named file of a path table: its name and the kind of base folder it lies in.
struct PathEntry
{
    QString name;
    int base = 0;
};

// Base of every path table: files are named by id, never by literal names at the call site.
class FileStructure
{
public:
    FileStructure() = default;
    virtual ~FileStructure() = default;

    virtual int fillTable() { return 1; }

protected:
    QMap<int, PathEntry> table;
};
