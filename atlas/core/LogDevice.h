#ifndef LOGDEVICE_H
#define LOGDEVICE_H

#include <QAtomicInt>
#include <QFile>
#include <QMutex>
#include <QString>
#include <QStringList>

#include <cstdio>

// Level thresholds of the log; a line is written when its level is at least the device's.
enum LogLevel {
    LogDebug = 0,
    LogInfo = 1,
    LogNotice = 2,
    LogWarn = 3,
    LogError = 4,
    LogOff = 5,
    LogUnknown = 6
};

int logLevelFromName(const QString &name);
QStringList logLevelNames();
QString logLevelName(int level);

class LogDevice
{
public:
    LogDevice();
    ~LogDevice();

    int level() const { return m_level.loadAcquire(); }
    void setLevel(int level);

    void openFile(const QString &path);
    void openStream(FILE *stream);
    void close();

    bool isOpen() const;
    bool isWritable() const;
    QString errorString() const;

    // Writes one finished line; lines from several threads never interleave.
    void writeLine(int level, const QString &text);

private:
    void closeLocked();

    QAtomicInt m_level;
    QFile m_file;
    mutable QMutex m_mutex;
};

extern LogDevice logDevice;

// A handle to one shared log line; the line is written when the last handle goes.
class LogLine
{
public:
    LogLine(int level, const QString &text, LogDevice *device = &logDevice);
    LogLine(const LogLine &other);
    LogLine &operator=(const LogLine &other);
    ~LogLine();

    QString &text();
    int level() const;
    bool hasTarget() const;

private:
    struct Record;
    void release();

    Record *d;
};

LogLine logLine(int level, const QString &text);

#endif // LOGDEVICE_H
