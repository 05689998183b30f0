#include "core/Settings.h"

#include "core/SafeSave.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QDataStream>
#include <QDebug>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QMetaObject>
#include <QMutex>
#include <QRecursiveMutex>
#include <QSet>
#include <QStandardPaths>

#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {
QString &storedFilePath()
{
    static QString path;
    return path;
}

// The program's settings hold the proxy password, so only the owner may read the file.
// Before the first write the file is made empty with mode 600, since QSettings writes it
// through QSaveFile, which keeps the mode of the file it replaces; after a write a file that
// others may read (one of an older release) is narrowed.
void createOwnerOnly(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    const int fd
        = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0)
        ::close(fd);
}

struct FileIdentity
{
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
};

FileIdentity identityOf(const QString &path)
{
    FileIdentity id;
    struct stat info = {};
    if (::stat(QFile::encodeName(path).constData(), &info) == 0) {
        id.exists = true;
        id.device = info.st_dev;
        id.inode = info.st_ino;
    }
    return id;
}

bool sameFile(const FileIdentity &a, const FileIdentity &b)
{
    return a.exists == b.exists && a.device == b.device && a.inode == b.inode;
}

// Qt writes the file through QSaveFile, whose commit misses a failed last write on a full
// disk and puts an empty or cut file in place of the old one. So the old file is kept under a
// second name while Qt writes, and put back when the new one does not hold what was written.
class KeptFile
{
public:
    explicit KeptFile(const QString &path)
        : m_path(path)
        , m_keptName(path + QStringLiteral(".previous"))
    {
        const QByteArray kept = QFile::encodeName(m_keptName);
        ::unlink(kept.constData());
        // A second name for the same file costs no room; where the file system has none, a
        // copy does, and failing that the bytes are kept in memory.
        if (::link(QFile::encodeName(path).constData(), kept.constData()) == 0) {
            m_onDisk = true;
            return;
        }
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return;
        m_bytes = file.readAll();
        m_inMemory = true;
        if (saveFileContents(m_keptName, m_bytes))
            m_onDisk = true;
    }
    ~KeptFile()
    {
        if (m_onDisk)
            ::unlink(QFile::encodeName(m_keptName).constData());
    }
    KeptFile(const KeptFile &) = delete;
    KeptFile &operator=(const KeptFile &) = delete;

    // Puts the old file back in place of the new one.
    bool restore()
    {
        if (m_onDisk
            && ::rename(
                   QFile::encodeName(m_keptName).constData(), QFile::encodeName(m_path).constData())
                == 0) {
            m_onDisk = false;
            return true;
        }
        return m_inMemory && saveFileContents(m_path, m_bytes);
    }

private:
    QString m_path;
    QString m_keptName;
    QByteArray m_bytes;
    bool m_onDisk = false;
    bool m_inMemory = false;
};

// A value as text, the same whether it is the value Qt was given or the one it reads back
// from the file (numbers and flags come back as text, a list of one as that one, an empty
// list as nothing).
QStringList comparableText(const QVariant &value)
{
    QVariantList items;
    if (value.type() == QVariant::StringList || value.type() == QVariant::List)
        items = value.toList();
    else if (value.isValid())
        items << value;
    QStringList texts;
    for (const QVariant &item : qAsConst(items)) {
        if (item.type() == QVariant::String || item.type() == QVariant::ByteArray
            || (item.type() < QVariant::UserType && item.canConvert<QString>()
                && !item.toString().isEmpty())) {
            texts << item.toString();
            continue;
        }
        QByteArray bytes;
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out << item;
        texts << QString::fromLatin1(bytes.toHex());
    }
    return texts;
}

// A reader of Qt's cache of the file, kept for the run: a new one would read the whole file
// again, and every store opened while it lives shares the cache instead of reading it anew.
QSettings &cacheReader(const QString &path)
{
    // Never destroyed: the readers live as long as the program, and ending them at exit would
    // have each one sync its file once more after the program has let go of it.
    static auto *readers = new QHash<QString, QSettings *>;
    QSettings *&reader = (*readers)[path];
    if (!reader) {
        reader = new QSettings(path, QSettings::IniFormat);
        reader->setIniCodec("UTF-8");
    }
    return *reader;
}

// Whether the file read anew holds what Qt meant to write (what it keeps in its shared cache
// of the file after a write). Qt writes one line per key and ends every line, so a file cut
// short by a full disk has fewer key lines or an unended last one; the keys changed since the
// last write are compared by value. Reading back every value cost seconds per write with a
// file of a few hundred thousand keys or one of many megabytes.
bool fileHoldsTheCache(const QString &path, const QSet<QString> &changedKeys, bool compareChanged)
{
    static QAtomicInt counter;
    // Opened under a name of its own, so the file is read from disk and not from the cache.
    const QString checkName = QStringLiteral("%1.check-%2-%3")
                                  .arg(path)
                                  .arg(QCoreApplication::applicationPid())
                                  .arg(counter.fetchAndAddRelaxed(1));
    const QByteArray check = QFile::encodeName(checkName);
    if (::link(QFile::encodeName(path).constData(), check.constData()) != 0) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly) || !saveFileContents(checkName, file.readAll())) {
            qWarning() << "the written settings could not be checked:" << path;
            return true;
        }
    }
    bool same = false;
    QFile file(checkName);
    if (file.open(QIODevice::ReadOnly)) {
        const QByteArray bytes = file.readAll();
        file.close();
        QSettings &cached = cacheReader(path);
        // Section headers start with '[', which Qt escapes in keys; blank lines part sections.
        int keyLines = 0;
        bool whole = !bytes.contains('\0') && (bytes.isEmpty() || bytes.endsWith('\n'));
        for (int at = 0; whole && at < bytes.size();) {
            int end = bytes.indexOf('\n', at);
            if (end < 0)
                end = bytes.size();
            if (end > at && bytes.at(at) != '[' && bytes.at(at) != '\r')
                ++keyLines;
            at = end + 1;
        }
        same = whole && keyLines == cached.allKeys().size();
        if (same && compareChanged && !changedKeys.isEmpty()) {
            QSettings written(checkName, QSettings::IniFormat);
            written.setIniCodec("UTF-8");
            for (const QString &key : changedKeys) {
                const QVariant a = cached.value(key);
                const QVariant b = written.value(key);
                if (a.isValid() != b.isValid()
                    || (a != b && comparableText(a) != comparableText(b))) {
                    same = false;
                    break;
                }
            }
        }
    }
    ::unlink(check.constData());
    return same;
}

// Qt keeps one cache per file, shared by every store on it, and writes all of its pending
// changes whenever any store on the file syncs or a new one is opened. So changes, writes and
// openings go through one lock, and the stores with changes not yet on disk are known by file:
// a store that opens writes them first, with the care of writeKeepingOldFile, instead of
// leaving them to Qt's own write.
QRecursiveMutex &storeLock()
{
    static QRecursiveMutex lock;
    return lock;
}

QHash<QString, QSet<Settings *>> &pendingStores()
{
    static QHash<QString, QSet<Settings *>> stores;
    return stores;
}

// The keys changed since the last write, by file, with their groups.
QHash<QString, QSet<QString>> &changedKeys()
{
    static QHash<QString, QSet<QString>> keys;
    return keys;
}

Settings::WriteFailureReport &writeFailureReport()
{
    static Settings::WriteFailureReport report = nullptr;
    return report;
}

QAtomicInt &writeFailureTold()
{
    static QAtomicInt told;
    return told;
}

void narrowToOwner(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat info = {};
    if (::lstat(name.constData(), &info) == 0 && S_ISREG(info.st_mode) && (info.st_mode & 077) != 0)
        ::chmod(name.constData(), info.st_mode & 0700);
}
} // namespace

void Settings::setSettingsFilePath(const QString &path)
{
    storedFilePath() = path;
}

QString Settings::settingsFilePath()
{
    if (!storedFilePath().isEmpty())
        return storedFilePath();
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    return QDir(folder).filePath(QCoreApplication::applicationName() + QStringLiteral(".conf"));
}

QString Settings::openingStore(const QString &path)
{
    // Unlocked by the constructor once Qt has opened the file.
    storeLock().lock();
    const QSet<Settings *> pending = pendingStores().value(QFileInfo(path).absoluteFilePath());
    if (!pending.isEmpty())
        (*pending.begin())->writeKeepingOldFile();
    return path;
}

Settings::Settings(const QString &group, QObject *parent)
    : QSettings(openingStore(settingsFilePath()), QSettings::IniFormat, parent)
    , ownerOnly(true)
{
    storeLock().unlock();
    setIniCodec("UTF-8");
    if (!group.isEmpty())
        beginGroup(group);
}

Settings::Settings(
    const QString &filePath, QSettings::Format, const QString &group, QObject *parent)
    : QSettings(openingStore(filePath), QSettings::IniFormat, parent)
    , ownerOnly(filePath == settingsFilePath())
{
    storeLock().unlock();
    setIniCodec("UTF-8");
    if (!group.isEmpty())
        beginGroup(group);
}

Settings::~Settings()
{
    // QSettings writes what is left in its destructor, after this one has run, without the
    // care of writeKeepingOldFile; written here, nothing is left for it.
    const QMutexLocker locker(&storeLock());
    sync();
    const auto pending = pendingStores().find(fileName());
    if (pending != pendingStores().end())
        pending->remove(this);
}

void Settings::sync()
{
    writeKeepingOldFile();
}

bool Settings::syncChecked()
{
    return writeKeepingOldFile();
}

bool Settings::writeKeepingOldFile()
{
    // One write at a time in the process: stores of worker threads share Qt's cache and the
    // kept file's name.
    const QMutexLocker locker(&storeLock());
    const QString path = fileName();
    const FileIdentity before = identityOf(path);
    // Only a store that is written creates the file: an empty one would count as settings of
    // an earlier run.
    bool created = false;
    if (ownerOnly && changed && !before.exists && QDir().mkpath(QFileInfo(path).path())) {
        createOwnerOnly(path);
        created = true;
    }
    std::unique_ptr<KeptFile> kept;
    if (before.exists || created)
        kept = std::make_unique<KeptFile>(path);
    const FileIdentity start = identityOf(path);
    const QSet<QString> keys = changedKeys().take(path);
    QSettings::sync();
    const FileIdentity after = identityOf(path);
    bool written = true;
    if (!sameFile(start, after)) {
        // Qt put a new file in place from its cache: it counts only when it is whole.
        if (fileHoldsTheCache(path, keys, false)) {
            // With room again, a later failure is worth telling anew.
            writeFailureTold().storeRelease(0);
        } else {
            written = false;
            if (created) {
                // The empty file made above goes again, as if nothing had been written.
                kept.reset();
                QFile::remove(path);
            } else if (!kept || !kept->restore()) {
                qWarning() << "the settings file could not be put back:" << path;
            }
            // Qt's cache takes the old file as it is on disk again.
            QSettings reread(path, QSettings::IniFormat);
            reread.setIniCodec("UTF-8");
        }
    } else if (changed && !fileHoldsTheCache(path, keys, true)) {
        // Changes were due, but Qt wrote nothing (no lock file, no temporary file). Nothing to
        // write is no failure: a change back to what the file holds, or changes another
        // store's write took along.
        written = false;
        if (created && QFileInfo(path).size() == 0)
            QFile::remove(path);
    }
    // A write with nothing in it (only defaults, keys removed that were never there) leaves
    // no file where there was none: an empty one would count as an earlier run's settings.
    if (created && written && QFileInfo(path).size() == 0) {
        kept.reset();
        QFile::remove(path);
    }
    if (ownerOnly)
        narrowToOwner(path);
    // What failed is not kept as pending: the cache reads the old file again, and the parts
    // of the program write their state anew at their next save. One write takes the changes
    // of every store on the file.
    changed = false;
    const QSet<Settings *> others = pendingStores().take(path);
    for (Settings *other : others)
        other->changed = false;
    if (!written) {
        qWarning() << "the settings could not be written:" << path;
        if (!writeFailureTold().loadAcquire() && writeFailureReport()
            && QCoreApplication::instance())
            QMetaObject::invokeMethod(
                QCoreApplication::instance(), [] { Settings::reportWriteFailure(); },
                Qt::QueuedConnection);
    }
    return written;
}

void Settings::noteChange(const QString &key)
{
    changed = true;
    pendingStores()[fileName()].insert(this);
    const QString prefix = group();
    changedKeys()[fileName()].insert(prefix.isEmpty() ? key : prefix + QLatin1Char('/') + key);
}

void Settings::setWriteFailureReport(WriteFailureReport report)
{
    writeFailureReport() = report;
    writeFailureTold().storeRelease(0);
}

void Settings::reportWriteFailure()
{
    // Told once: a full disk fails every later write as well.
    if (!writeFailureTold().testAndSetOrdered(0, 1))
        return;
    if (WriteFailureReport report = writeFailureReport())
        report();
}

bool Settings::event(QEvent *event)
{
    // QSettings writes on its own in reply to this event.
    if (event->type() == QEvent::UpdateRequest) {
        sync();
        return true;
    }
    return QSettings::event(event);
}

void Settings::setDefault(const QString &key, const QVariant &value)
{
    defaults.insert(key, value);
}

QVariant Settings::defaultValue(const QString &key) const
{
    return defaults.value(key);
}

QVariant Settings::value(const QString &key, const QVariant &defaultValue) const
{
    const QVariant fallback = defaultValue.isNull() ? defaults.value(key) : defaultValue;
    return QSettings::value(key, fallback);
}

void Settings::setValue(const QString &key, const QVariant &value)
{
    const QMutexLocker locker(&storeLock());
    const QVariant d = defaultValue(key);
    if (value == d) {
        QSettings::remove(key);
        noteChange(key);
        return;
    }
    const QVariant current = this->value(key);
    if (value == current)
        return;
    QSettings::setValue(key, value);
    noteChange(key);
}

void Settings::remove(const QString &key)
{
    const QMutexLocker locker(&storeLock());
    QSettings::remove(key);
    noteChange(key);
}

QMap<QString, QVariant> Settings::allValues() const
{
    QMap<QString, QVariant> result;
    for (const QString &key : allKeys())
        result.insert(key, value(key));
    return result;
}

void Settings::clearAll()
{
    QSettings s(settingsFilePath(), QSettings::IniFormat);
    s.clear();
}

void Settings::clearFile(const QString &filePath)
{
    QSettings s(filePath, QSettings::IniFormat);
    s.clear();
}
