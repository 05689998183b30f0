#pragma once

#include <QNetworkReply>
#include <QNetworkRequest>
#include <QObject>
#include <QString>
#include <QUrl>
#include <memory>

class QFile;
class QNetworkAccessManager;

// Downloads one file at a time into "<download folder>/<name>.part", with pause, resume by
// range request and cancel, and moves the finished file to its name in the target folder (or
// the download folder). The owner learns the end from signalDownloadComplete, which carries the
// server's "Content-Hash", and reads the error record then. A failed download leaves neither a
// part file nor a finished file behind.
//
// Calling order: setDownloadFolder (the folder must exist), optionally setTargetFolder, then
// slotDownload; the next slotDownload only after the completion signal or cancel. slotResume
// is valid only after slotPause.
class SimpleDownloadManager : public QObject
{
    Q_OBJECT
public:
    explicit SimpleDownloadManager(QObject *parent = nullptr);
    ~SimpleDownloadManager() override;

    void setDownloadFolder(const QString &folder);
    // An empty text, or a folder that does not exist when the download ends, means the
    // download folder.
    void setTargetFolder(const QString &folder);
    // Stops the running download and deletes its part file; returns its index, or -1 when no
    // reply runs (a paused download keeps its part file). Sends no signal.
    int cancel();

    // The error record of the download that ended last.
    bool hasError() const { return m_error; }
    QNetworkReply::NetworkError errorCode() const { return m_errorCode; }
    QString errorText() const { return m_errorText; }
    // Native path of the finished file; empty when the download failed.
    QString finishedPath() const { return m_finishedPath; }
    int index() const { return m_index; }
    bool isRunning() const { return m_reply != nullptr; }

    // The file name the server gives in the last segment of the URL path, or an empty text
    // when it is not a plain name that stays inside the download folder.
    static QString plainFileName(const QUrl &url);
    // Whether a "Content-Range" value ("bytes <first>-<last>/<size>") starts at the offset.
    static bool rangeStartsAt(const QByteArray &contentRange, qint64 offset);

public slots:
    void slotDownload(const QUrl &url, int index = 0);
    void slotPause();
    void slotResume();

signals:
    // The download has ended; on success its file has its final name.
    void signalDownloadComplete(int index, const QByteArray &hash);
    // Percent of the whole file, a resumed part included.
    void signalProgress(int percentage, int index);
    // The reply's own counts; after a resume they start again from 0.
    void signalBytesReceived(qint64 bytesReceived, qint64 bytesTotal, int index);

private slots:
    void slotFinished();
    void slotReadyRead();
    void slotDownloadProgress(qint64 bytesReceived, qint64 bytesTotal);
    void slotError(QNetworkReply::NetworkError code);
    void slotMetaDataChanged();

private:
    void reportProgress(qint64 bytesReceived, qint64 bytesTotal);
    void failBeforeStart(QNetworkReply::NetworkError code, const QString &text);
    void sendRequest(const QNetworkRequest &request);
    bool acceptResumeAnswer();
    bool appendFromReply();
    void dropReply();
    void setError(QNetworkReply::NetworkError code, const QString &text);
    void failLocally(QNetworkReply::NetworkError code, const QString &text);
    void complete(const QByteArray &hash);
    void removePartFile();
    QString partFilePath() const;

    QUrl m_url;
    QNetworkAccessManager *m_networkAccessManager = nullptr;
    QNetworkRequest m_request;
    QNetworkReply *m_reply = nullptr;
    std::unique_ptr<QFile> m_partFile;
    qint64 m_resumeOffset = 0;
    // The counts last reported for the running reply.
    qint64 m_reportedReceived = -1;
    qint64 m_reportedTotal = -1;
    bool m_checkResume = false;
    int m_index = -1;
    QString m_fileName;
    QString m_downloadFolder;
    QString m_targetFolder;
    QString m_finishedPath;
    bool m_error = false;
    QNetworkReply::NetworkError m_errorCode = QNetworkReply::NoError;
    QString m_errorText;
};
