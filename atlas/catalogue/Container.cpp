/*
 * Reads named records out of an archive file. open reads the whole directory into memory; the
 * record methods look a name up there and open the archive afresh for the bytes, so the file is
 * not held open between reads. readBytes, readInto and pixmap also need a successful open, while
 * the char-based methods need only a directory. Arrays that readRecord and readFile allocate
 * belong to the caller, who frees them with delete[].
 */
#include "catalogue/Container.h"
#include "core/SafeSave.h"
#include "imagelib/PictureLimit.h"

#include <QBuffer>
#include <QImage>
#include <QSaveFile>
#include <QTextCodec>
#include <QtEndian>
#include <memory>

namespace {

// The archive starts with a header of 104 bytes; the directory entries follow, each with 28 fixed
// bytes and then its name.
const int HeaderSize = 104;
const int EntryFixedSize = 28;

// Used both for the index and for lookups, which makes names match whatever their ASCII case.
// Bytes outside a to z stay, so accented letters still differ by case.
QByteArray upperAscii(QByteArray name)
{
    for (char &c : name) {
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    }
    return name;
}

// Record names are stored in Windows-1252, whatever the locale of the machine.
QTextCodec *nameCodec()
{
    static QTextCodec *const codec = QTextCodec::codecForName("Windows-1252");
    return codec;
}

QByteArray localName(const QString &text)
{
    return nameCodec()->fromUnicode(text);
}

QString nameText(const QByteArray &name)
{
    return nameCodec()->toUnicode(name);
}

} // namespace

bool isSafeRecordName(const QByteArray &name)
{
    // ".." is refused anywhere in the name, so "A..B" fails too.
    if (name.isEmpty() || name == "." || name.contains(".."))
        return false;
    for (const char c : name) {
        // As a signed char, a byte above 0x7f would be negative and count as a control character.
        const uchar u = uchar(c);
        if (u < 0x20 || u == 0x7f || c == '/' || c == '\\' || c == ':')
            return false;
    }
    return true;
}

Container::Container() = default;

Container::~Container()
{
    clearDirectory();
    closeStream();
}

bool Container::open(const QString &path)
{
    if (path.isEmpty())
        return false;
    if (m_isOpen && path != m_openPath)
        clearDirectory();
    m_openPath = path;
    // Set again only after the directory was read whole, so after a failed reopening readBytes,
    // readInto and pixmap refuse.
    m_isOpen = false;
    if (!readDirectory(QFile::encodeName(path).constData()))
        return false;
    m_isOpen = true;
    return true;
}

void Container::close()
{
    clearDirectory();
    m_isOpen = false;
}

bool Container::readDirectory(const char *path)
{
    QFile file(QFile::decodeName(path));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const qint64 fileSize = file.size();

    // Everything is read into locals first: an archive cut short or with impossible lengths
    // fails as a whole and never hands out bytes that are not in the file.
    const QByteArray header = file.read(HeaderSize);
    if (header.size() != HeaderSize)
        return false;
    const uint32_t recordCount = qFromLittleEndian<uint32_t>(header.constData() + 92);
    // Each entry takes at least 28 bytes, so a count the file cannot hold fails before memory is
    // reserved for it. A file of 384 bytes leaves 280 after the header, room for 10 entries; a
    // count of 11 fails. The product is taken in 64 bits so that it cannot overflow.
    if (qint64(recordCount) * EntryFixedSize > fileSize - HeaderSize)
        return false;

    std::vector<ContainerEntry> entries;
    entries.reserve(recordCount);
    std::map<QByteArray, int> index;
    for (uint32_t k = 0; k < recordCount; ++k) {
        const QByteArray fixed = file.read(EntryFixedSize);
        if (fixed.size() != EntryFixedSize)
            return false;
        const char *p = fixed.constData();
        ContainerEntry entry;
        entry.first = qFromLittleEndian<uint32_t>(p);
        entry.entryLength = qFromLittleEndian<uint16_t>(p + 4);
        entry.dataOffset = qFromLittleEndian<int32_t>(p + 8);
        entry.value12 = qFromLittleEndian<uint32_t>(p + 12);
        entry.dataSize = qFromLittleEndian<int32_t>(p + 16);
        entry.value20 = qFromLittleEndian<uint32_t>(p + 20);
        entry.value24 = qFromLittleEndian<uint32_t>(p + 24);
        // The stored length includes the fixed part: 40 means a name field of 12 bytes. A smaller
        // value than 28 would make the name length negative.
        if (entry.entryLength < EntryFixedSize)
            return false;
        const int nameLength = entry.entryLength - EntryFixedSize;
        QByteArray name = file.read(nameLength);
        if (name.size() != nameLength)
            return false;
        // The name ends at its first zero byte; the rest of the field is dropped.
        const int zero = name.indexOf('\0');
        if (zero >= 0)
            name.truncate(zero);
        entry.name = upperAscii(name);
        // emplace keeps the first of several equal names. Later ones stay in m_entries and are
        // listed, but cannot be found by name.
        index.emplace(entry.name, int(entries.size()));
        entries.push_back(std::move(entry));
    }
    file.close();

    // The old directory is replaced only here, after every check, so a failed read leaves it as it
    // was.
    clearDirectory();
    m_entries = std::move(entries);
    m_index = std::move(index);
    m_entryCount = int(m_entries.size());
    m_archivePath = path;
    m_archiveSize = fileSize;
    m_hasDirectory = true;
    return true;
}

void Container::clearDirectory()
{
    m_entries.clear();
    m_index.clear();
    m_entryCount = 0;
    m_hasDirectory = false;
}

// The pointer leads into m_entries and is valid only until the directory is cleared or read again.
const ContainerEntry *Container::find(const char *name) const
{
    if (!m_hasDirectory || !name)
        return nullptr;
    const auto it = m_index.find(upperAscii(QByteArray(name)));
    return it == m_index.end() ? nullptr : &m_entries[size_t(it->second)];
}

int Container::offsetOf(const char *name) const
{
    const ContainerEntry *entry = find(name);
    return entry ? entry->dataOffset : -1;
}

bool Container::recordFits(const ContainerEntry &entry) const
{
    // Offset and size are read as signed numbers, so large stored values turn up negative. The sum
    // is taken in 64 bits: 2000000000 + 500000000 would not fit an int.
    return entry.dataOffset >= 0 && entry.dataSize >= 0
        && qint64(entry.dataOffset) + entry.dataSize <= m_archiveSize;
}

// On success m_stream stays open at the record's first byte, and the caller must close it; while
// it is open, the next call fails.
bool Container::seekRecord(const char *name, int *size)
{
    const ContainerEntry *entry = find(name);
    if (!entry || m_stream.isOpen())
        return false;
    m_stream.setFileName(QFile::decodeName(m_archivePath));
    if (!m_stream.open(QIODevice::ReadOnly)) {
        if (size)
            *size = 0;
        return false;
    }
    // Checked against the size of the file as opened now as well, since it may have changed after
    // the directory was read.
    if (!recordFits(*entry) || entry->dataOffset + qint64(entry->dataSize) > m_stream.size()
        || !m_stream.seek(entry->dataOffset)) {
        m_stream.close();
        return false;
    }
    m_lastSize = entry->dataSize;
    if (size)
        *size = entry->dataSize;
    return true;
}

// With a buffer, size carries its capacity in and the record's size out. If the capacity is too
// small, the result is null and size tells what is needed: 100 for a record of 250 bytes comes
// back as 250. Without a buffer, a new array is returned.
char *Container::readRecord(const char *name, char *buffer, int *size)
{
    const ContainerEntry *entry = find(name);
    if (!entry)
        return nullptr;
    if (buffer && (!size || *size < entry->dataSize)) {
        if (size)
            *size = entry->dataSize;
        return nullptr;
    }
    int recordSize = 0;
    if (!seekRecord(name, &recordSize))
        return nullptr;
    // The extra byte is not set to zero, so the caller must go by size and not look for a
    // terminator.
    char *target = buffer ? buffer : new char[size_t(recordSize) + 1];
    // An empty record gives a non-null pointer and size 0, which tells it apart from a missing
    // one.
    const qint64 got = recordSize > 0 ? m_stream.read(target, recordSize) : 0;
    // Closed before the result is checked, so that a short read does not block the next
    // seekRecord.
    m_stream.close();
    if (got != recordSize) {
        if (!buffer)
            delete[] target;
        return nullptr;
    }
    if (size)
        *size = recordSize;
    return target;
}

// The returned file stands at the record's first byte but runs on to the end of the archive, so
// the caller must stop after size bytes.
FILE *Container::openRecordFile(const char *name, int *size)
{
    const ContainerEntry *entry = find(name);
    if (!entry || !recordFits(*entry))
        return nullptr;
    m_recordFile = std::fopen(m_archivePath.constData(), "rb");
    if (!m_recordFile) {
        if (size)
            *size = 0;
        return nullptr;
    }
    if (std::fseek(m_recordFile, entry->dataOffset, SEEK_SET) != 0) {
        std::fclose(m_recordFile);
        m_recordFile = nullptr;
        return nullptr;
    }
    m_lastSize = entry->dataSize;
    if (size)
        *size = entry->dataSize;
    return m_recordFile;
}

bool Container::extract(const char *name, const char *folder)
{
    int size = 0;
    std::unique_ptr<char[]> data(name ? readRecord(name, nullptr, &size) : nullptr);
    if (!data) {
        std::printf("***** file %s not found in container %s\n", name ? name : "",
            m_archivePath.constData());
        std::fflush(stdout);
        return false;
    }
    // The name becomes a file name: it must stay inside the target folder.
    if (!isSafeRecordName(QByteArray(name)))
        return false;
    const QString path = folder && *folder
        ? QFile::decodeName(folder) + QLatin1Char('/') + nameText(QByteArray(name))
        : nameText(QByteArray(name));
    // QSaveFile writes to a temporary file until it is committed, so a failed write leaves an
    // existing file of that name untouched.
    QSaveFile out(path);
    // A file that could not be written is no extracted record.
    if (!out.open(QIODevice::WriteOnly))
        return false;
    if (out.write(data.get(), size) != size) {
        out.cancelWriting();
        return false;
    }
    return commitSaveFile(out);
}

char *Container::readFile(const char *path, int *size)
{
    if (size)
        *size = 0;
    QFile file(QFile::decodeName(path));
    // The length is handed out as an int, so larger files are refused; size then stays 0.
    if (!file.open(QIODevice::ReadOnly) || file.size() > INT32_MAX)
        return nullptr;
    const int length = int(file.size());
    char *data = new char[size_t(length) + 1];
    if (file.read(data, length) != length) {
        delete[] data;
        return nullptr;
    }
    if (size)
        *size = length;
    return data;
}

void Container::dump() const
{
    std::printf("*** Container Info ***\n");
    std::fflush(stdout);
    if (!m_hasDirectory) {
        std::printf("  Container is empty!\n");
        std::fflush(stdout);
        return;
    }
    std::printf("  Name : %s\n", m_archivePath.constData());
    std::printf("  Records : %d\n", m_entryCount);
    for (const ContainerEntry &entry : m_entries)
        std::printf(
            "%s Size=%d Offs=%d\n", entry.name.constData(), entry.dataSize, entry.dataOffset);
    std::fflush(stdout);
}

void Container::closeStream()
{
    m_stream.close();
}

bool Container::readBytes(const QString &name, QByteArray &out)
{
    if (!m_isOpen)
        return false;
    int size = 0;
    std::unique_ptr<char[]> data(readRecord(localName(name).constData(), nullptr, &size));
    if (!data)
        return false;
    // The record is taken as text up to its first zero byte and added to what out already holds:
    // the bytes A, B, 0, C append "AB".
    int length = 0;
    while (length < size && data[size_t(length)] != '\0')
        ++length;
    out.append(data.get(), length);
    return true;
}

// A null buffer makes readRecord allocate, and the caller then owns the returned array despite the
// const.
const char *Container::readInto(const QString &name, char *buffer, int *size)
{
    if (!m_isOpen)
        return nullptr;
    return readRecord(localName(name).constData(), buffer, size);
}

QPixmap Container::pixmap(const QString &name, const QString &format)
{
    QPixmap result;
    if (!m_isOpen)
        return result;
    int size = 0;
    std::unique_ptr<char[]> data(readRecord(localName(name).constData(), nullptr, &size));
    if (!data)
        return result;
    const QByteArray fmt = localName(format);
    // fromRawData does not copy, so data must outlive bytes and the buffer; it is declared before
    // them and so destroyed after them.
    QByteArray bytes = QByteArray::fromRawData(data.get(), size);
    QBuffer buffer(&bytes);
    QImage image;
    if (PictureLimit::readImage(&buffer, &image, fmt.isEmpty() ? nullptr : fmt.constData()))
        result = QPixmap::fromImage(image);
    return result;
}

QStringList Container::names() const
{
    QStringList list;
    // Names come in directory order and in upper case, as they were stored when read.
    for (const ContainerEntry &entry : m_entries)
        list << nameText(entry.name);
    return list;
}
