/*
 * Writes time-stamped log lines to a file or stream that threads can share. A LogLine gathers text
 * in a counted record, and when its last handle goes, release() passes the text to the device's
 * writeLine(). The level is checked when the line is created, not in writeLine(). The device's
 * mutex guards the file, while the level is atomic and can be read without it.
 */
#include "core/LogDevice.h"

#include <QDateTime>
#include <QLocale>
#include <QMutexLocker>
#include <QTextStream>

LogDevice logDevice;

int logLevelFromName(const QString &name)
{
    const QString lower = name.toLower();
    // The order must follow the LogLevel values, since the index is the result: "Warn" gives 3.
    static const char *const names[] = {"debug", "info", "notice", "warn", "error", "off"};
    for (int i = 0; i < 6; ++i) {
        if (lower == QLatin1String(names[i]))
            return i;
    }
    return LogUnknown;
}

QStringList logLevelNames()
{
    return {QStringLiteral("debug"), QStringLiteral("info"), QStringLiteral("notice"),
        QStringLiteral("warn"), QStringLiteral("error")};
}

QString logLevelName(int level)
{
    switch (level) {
    case LogDebug: return QStringLiteral("debug");
    case LogInfo: return QStringLiteral("info");
    case LogNotice: return QStringLiteral("notice");
    case LogWarn: return QStringLiteral("warn");
    case LogError: return QStringLiteral("error");
    case LogOff: return QStringLiteral("off");
    default: return QStringLiteral("unknown");
    }
}

LogDevice::LogDevice()
    : m_level(LogNotice)
{
}

LogDevice::~LogDevice()
{
    close();
}

// Values outside the range are ignored. LogOff also closes the file, and a later lower level does
// not reopen it.
void LogDevice::setLevel(int level)
{
    if (level < LogDebug || level > LogOff)
        return;
    QMutexLocker lock(&m_mutex);
    m_level.storeRelease(level);
    if (level == LogOff)
        closeLocked();
}

void LogDevice::openFile(const QString &path)
{
    QMutexLocker lock(&m_mutex);
    // QFile must not be given a new name while it is open. A failed open is not reported here;
    // isOpen() and errorString() tell.
    closeLocked();
    m_file.setFileName(path);
    m_file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text);
}

void LogDevice::openStream(FILE *stream)
{
    QMutexLocker lock(&m_mutex);
    closeLocked();
    // The stream belongs to the caller: closing the device leaves its handle open.
    m_file.open(stream, QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text,
        QFileDevice::DontCloseHandle);
}

void LogDevice::close()
{
    QMutexLocker lock(&m_mutex);
    closeLocked();
}

// The caller must hold m_mutex. It is not recursive, so calling close() from a locked method would
// block forever.
void LogDevice::closeLocked()
{
    if (m_file.isOpen()) {
        m_file.flush();
        m_file.close();
    }
}

bool LogDevice::isOpen() const
{
    QMutexLocker lock(&m_mutex);
    return m_file.isOpen();
}

bool LogDevice::isWritable() const
{
    QMutexLocker lock(&m_mutex);
    return m_file.isWritable();
}

QString LogDevice::errorString() const
{
    QMutexLocker lock(&m_mutex);
    return m_file.errorString();
}

void LogDevice::writeLine(int level, const QString &text)
{
    const QString stamp = QLocale::system().toString(
        QDateTime::currentDateTime(), QStringLiteral("MMM dd HH:mm:ss.zzz"));
    QMutexLocker lock(&m_mutex);
    if (!m_file.isOpen())
        return;
    QTextStream out(&m_file);
    out << stamp << " [" << logLevelName(level) << "] " << text << '\n';
    // The first flush moves the text into the file object, the second on to the system, so a later
    // crash of the program does not lose the line.
    out.flush();
    m_file.flush();
}

struct LogLine::Record
{
    int level;
    LogDevice *target;
    QAtomicInt refs;
    QString text;
};

LogLine::LogLine(int level, const QString &text, LogDevice *device)
    : d(new Record {level, nullptr, 1, QString()})
{
    // Decided once here: a later change of the device's level does not matter.
    if (device && level >= device->level())
        d->target = device;
    d->text.append(text);
}

LogLine::LogLine(const LogLine &other)
    : d(other.d)
{
    d->refs.ref();
}

// Dropping the old record can write its line at once, if this was the last handle.
LogLine &LogLine::operator=(const LogLine &other)
{
    if (d != other.d) {
        other.d->refs.ref();
        release();
        d = other.d;
    }
    return *this;
}

LogLine::~LogLine()
{
    release();
}

void LogLine::release()
{
    // deref() is false only for the handle that brings the count to zero, so the line is written
    // once. Empty text is dropped.
    if (!d->refs.deref()) {
        if (d->target && !d->text.isEmpty())
            d->target->writeLine(d->level, d->text);
        delete d;
    }
    d = nullptr;
}

QString &LogLine::text()
{
    return d->text;
}

int LogLine::level() const
{
    return d->level;
}

bool LogLine::hasTarget() const
{
    return d->target != nullptr;
}

LogLine logLine(int level, const QString &text)
{
    return LogLine(level, text, &logDevice);
}
