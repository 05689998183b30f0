#pragma once

#include <QByteArray>
#include <QFile>
#include <QPixmap>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <cstdio>
#include <map>
#include <vector>

// One loaded directory entry of an archive.
struct ContainerEntry
{
    uint32_t first = 0;
    uint16_t entryLength = 0;
    int32_t dataOffset = 0;
    uint32_t value12 = 0;
    int32_t dataSize = 0;
    uint32_t value20 = 0;
    uint32_t value24 = 0;
    QByteArray name;
};

// Reads the program's archive files: a 104-byte header, a directory of named records and the
// records' bytes. Names are looked up without regard to the case of ASCII letters. Read only.
class Container
{
public:
    Container();
    ~Container();
    Container(const Container &) = delete;
    Container &operator=(const Container &) = delete;

    bool open(const QString &path);
    void close();
    bool isOpen() const { return m_isOpen; }
    QString openPath() const { return m_openPath; }
    bool readBytes(const QString &name, QByteArray &out);
    const char *readInto(const QString &name, char *buffer, int *size);
    QPixmap pixmap(const QString &name, const QString &format);
    QStringList names() const;
    int count() const { return m_entryCount; }

    bool readDirectory(const char *path);
    void clearDirectory();
    const ContainerEntry *find(const char *name) const;
    bool contains(const char *name) const { return find(name) != nullptr; }
    int offsetOf(const char *name) const;
    bool seekRecord(const char *name, int *size);
    // With a buffer, *size gives its capacity on entry; a record that does not fit is not read.
    // Without one, a new array of the record's size is returned; the caller frees it (delete[]).
    char *readRecord(const char *name, char *buffer, int *size);
    FILE *openRecordFile(const char *name, int *size);
    bool extract(const char *name, const char *folder);
    static char *readFile(const char *path, int *size);
    void dump() const;
    void closeStream();

    int lastSize() const { return m_lastSize; }
    const std::vector<ContainerEntry> &entries() const { return m_entries; }

private:
    bool recordFits(const ContainerEntry &entry) const;

    std::vector<ContainerEntry> m_entries;
    bool m_hasDirectory = false;
    int m_entryCount = 0;
    QByteArray m_archivePath;
    qint64 m_archiveSize = 0;
    int m_lastSize = 0;
    FILE *m_recordFile = nullptr;
    QFile m_stream;
    std::map<QByteArray, int> m_index;
    bool m_isOpen = false;
    QString m_openPath;
};

// True when an archive record name may become a file name inside a folder: not empty, no
// separators, no "..", no control characters.
bool isSafeRecordName(const QByteArray &name);
