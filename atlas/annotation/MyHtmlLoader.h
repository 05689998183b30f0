// Prepares pasted or dropped HTML for a note: every picture of an img tag ends up inside the
// HTML as a data URL, so a note never points at outside files. Remote pictures are fetched
// one at a time into a private temporary folder under generated names and removed once
// read; local files are embedded only when they decode as pictures, and tags naming any
// other local file are dropped. Each download has a time limit and a size cap; one run at a
// time.
#pragma once

#include <QList>
#include <QMap>
#include <QNetworkReply>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

class QFile;
class QImage;
class QNetworkAccessManager;
class QTemporaryDir;
class QTimer;

class BaseModul
{
public:
    BaseModul();

    static bool fileExists(const QString &path);
    static bool removeFile(const QString &path);
    static bool copyFile(const QString &source, const QString &target);
    static bool isNetworkScheme(const QString &scheme);

    QString workingFolder;
};

class MyHtmlLoader : public QObject, public BaseModul
{
    Q_OBJECT
public:
    MyHtmlLoader();
    ~MyHtmlLoader() override;

    // Ignored while a run is going.
    void setHtml(const QString &html);
    QString html() const { return m_html; }
    // Kept for callers that name a folder; downloads always go to a private folder of the run.
    void setDownloadFolder(const QString &folder) { downloadFolder = folder; }
    // Refuses (returns false) while a run is going.
    bool start();
    bool isRunning() const { return running; }

    void setTimeout(int ms) { timeoutMs = ms; }
    int timeout() const { return timeoutMs; }
    void setMaximumDownloadSize(qint64 bytes) { maxBytes = bytes; }
    // The private folder of the running run; empty between runs.
    QString temporaryFolder() const;

    static constexpr int defaultTimeoutMs = 60000;
    static constexpr qint64 defaultMaximumSize = 32 * 1024 * 1024;

signals:
    void signalNextGrabList(int pos);
    void signalLoadedFlush();

private slots:
    void slotLoadPosition(int now);
    void slotGetRemoteFile();
    void slotDownloadProgress(qint64 r, qint64 tot);
    void slotFinished();
    void slotError(QNetworkReply::NetworkError code);
    void slotTimeout();

private:
    struct Download
    {
        QString source;
        QString localPath;
        int width = -1;
        int height = -1;
    };

    void loadImageConnector();
    void addImageSource(const QString &source, const QStringList &tags, int width, int height);
    void startDownload(int position);
    void registerFiles();
    void finishRun();
    void abortReply();
    static QString sizeSuffix(int width, int height);

    QString m_html;
    QString downloadFolder;
    QList<Download> downloads;
    QNetworkAccessManager *manager = nullptr;
    QNetworkReply *reply = nullptr;
    QFile *file = nullptr;
    QTimer *timer = nullptr;
    std::unique_ptr<QTemporaryDir> tempDir;
    int position = -1;
    int timeoutMs = defaultTimeoutMs;
    qint64 maxBytes = defaultMaximumSize;
    qint64 written = 0;
    bool running = false;
    bool abandoned = false;
};
