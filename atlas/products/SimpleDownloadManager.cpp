#include "products/SimpleDownloadManager.h"

#include "products/ProxyAuthentication.h"
#include "products/TransferGuard.h"
#include "products/ZRNetworkManager.h"

#include <QAuthenticator>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QTimer>

namespace {

const int HttpOk = 200;
const int HttpPartialContent = 206;
// What the network layer may hold for us before it stops reading from the server: the body
// goes to disk as it comes, so memory stays this small whatever the file's size.
const qint64 ReadBufferBytes = 512 * 1024;

} // namespace

QString SimpleDownloadManager::plainFileName(const QUrl &url)
{
    const QByteArray encoded = url.path(QUrl::FullyEncoded).toLatin1();
    const QString name = QUrl::fromPercentEncoding(encoded.mid(encoded.lastIndexOf('/') + 1));
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")
        || name.startsWith(QLatin1Char('-')))
        return QString();
    for (const QChar c : name) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.unicode() < 0x20
            || c.unicode() == 0x7f)
            return QString();
    }
    return name;
}

bool SimpleDownloadManager::rangeStartsAt(const QByteArray &contentRange, qint64 offset)
{
    const QByteArray prefix = "bytes " + QByteArray::number(offset) + '-';
    return contentRange.trimmed().startsWith(prefix);
}

SimpleDownloadManager::SimpleDownloadManager(QObject *parent)
    : QObject(parent)
    , m_networkAccessManager(new QNetworkAccessManager(this))
{
    // The idle time of the download does not run while the user answers a proxy login; the
    // slots run in the order of these connections.
    connect(
        m_networkAccessManager, &QNetworkAccessManager::proxyAuthenticationRequired, this, [this] {
            if (TransferGuard *guard = TransferGuard::of(m_reply))
                guard->suspend();
        });
    if (ZRNetworkManager *manager = ZRNetworkManager::instance()) {
        connect(m_networkAccessManager, &QNetworkAccessManager::proxyAuthenticationRequired,
            manager->proxyAuthentication(), &ProxyAuthentication::slotProxyAuthenticationRequired);
    }
    connect(
        m_networkAccessManager, &QNetworkAccessManager::proxyAuthenticationRequired, this, [this] {
            if (TransferGuard *guard = TransferGuard::of(m_reply))
                guard->resume();
        });
}

SimpleDownloadManager::~SimpleDownloadManager()
{
    // The part file stays on disk; the reply must not report into a half-destroyed object.
    m_partFile.reset();
    dropReply();
    delete m_networkAccessManager;
}

void SimpleDownloadManager::setDownloadFolder(const QString &folder)
{
    m_downloadFolder = folder;
}

void SimpleDownloadManager::setTargetFolder(const QString &folder)
{
    m_targetFolder = folder;
}

QString SimpleDownloadManager::partFilePath() const
{
    return QDir::toNativeSeparators(
        m_downloadFolder + QLatin1Char('/') + m_fileName + QLatin1String(".part"));
}

void SimpleDownloadManager::slotDownload(const QUrl &url, int index)
{
    // One download at a time: a reply still running must not write into the new part file.
    dropReply();
    m_error = false;
    m_errorCode = QNetworkReply::NoError;
    m_errorText.clear();
    m_finishedPath.clear();
    m_index = index;
    m_url = url;
    m_resumeOffset = 0;
    m_checkResume = false;
    m_request = QNetworkRequest(url);
    m_partFile.reset();

    m_fileName = plainFileName(url);
    if (m_fileName.isEmpty()) {
        failBeforeStart(QNetworkReply::ProtocolFailure,
            tr("Die Adresse \"%1\" nennt keinen gültigen Dateinamen.").arg(url.toDisplayString()));
        return;
    }

    // A part file of an earlier start is never continued.
    const QString path = partFilePath();
    if (QFile::exists(path))
        QFile::remove(path);
    m_partFile = std::make_unique<QFile>(path);
    if (!m_partFile->open(QIODevice::ReadWrite)) {
        const QString reason = m_partFile->errorString();
        m_partFile.reset();
        failBeforeStart(QNetworkReply::UnknownContentError,
            tr("Die Datei \"%1\" kann nicht geschrieben werden: %2").arg(path, reason));
        return;
    }
    sendRequest(m_request);
}

void SimpleDownloadManager::failBeforeStart(QNetworkReply::NetworkError code, const QString &text)
{
    setError(code, text);
    // The owner hears of the end after slotDownload has returned, as for any download.
    const int index = m_index;
    QTimer::singleShot(0, this, [this, index] {
        if (m_index == index && !m_reply && !m_partFile)
            emit signalDownloadComplete(index, QByteArray());
    });
}

void SimpleDownloadManager::sendRequest(const QNetworkRequest &request)
{
    m_reportedReceived = -1;
    m_reportedTotal = -1;
    m_reply = m_networkAccessManager->get(request);
    m_reply->setReadBufferSize(ReadBufferBytes);
    // A server that stops sending ends the download instead of holding it open for ever.
    TransferGuard::watch(m_reply, ZRNetworkManager::transferIdleTimeout(), 0);
    // Progress signals are spaced out by the network library; data is kept as it comes.
    connect(m_reply, &QNetworkReply::readyRead, this, &SimpleDownloadManager::slotReadyRead);
    connect(m_reply, &QNetworkReply::downloadProgress, this,
        &SimpleDownloadManager::slotDownloadProgress);
    connect(m_reply, &QNetworkReply::finished, this, &SimpleDownloadManager::slotFinished);
    connect(m_reply, &QNetworkReply::errorOccurred, this, &SimpleDownloadManager::slotError);
    connect(m_reply, &QNetworkReply::metaDataChanged, this,
        &SimpleDownloadManager::slotMetaDataChanged);
}

void SimpleDownloadManager::slotMetaDataChanged()
{
    acceptResumeAnswer();
}

// After a resume only a partial answer that starts at our offset continues the part file. A
// full answer replaces it; a partial answer from elsewhere restarts the download at byte 0.
// Returns false when the reply was replaced.
bool SimpleDownloadManager::acceptResumeAnswer()
{
    if (!m_checkResume || !m_reply)
        return true;
    const QVariant status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid())
        return true;
    m_checkResume = false;
    const int code = status.toInt();
    if (code == HttpPartialContent
        && rangeStartsAt(m_reply->rawHeader("Content-Range"), m_resumeOffset))
        return true;
    if (code != HttpPartialContent && code != HttpOk)
        return true; // an error answer ends the download through slotError
    m_resumeOffset = 0;
    if (m_partFile) {
        m_partFile->resize(0);
        m_partFile->seek(0);
    }
    if (code == HttpOk)
        return true;
    dropReply();
    m_request = QNetworkRequest(m_url);
    sendRequest(m_request);
    return false;
}

bool SimpleDownloadManager::appendFromReply()
{
    if (!m_reply || !m_partFile || !m_partFile->isOpen())
        return true;
    const QByteArray data = m_reply->readAll();
    if (data.isEmpty() || (m_partFile->write(data) == data.size() && m_partFile->flush()))
        return true;
    failLocally(QNetworkReply::UnknownContentError,
        tr("Die Datei \"%1\" kann nicht geschrieben werden: %2")
            .arg(partFilePath(), m_partFile->errorString()));
    return false;
}

void SimpleDownloadManager::slotReadyRead()
{
    if (!acceptResumeAnswer() || !appendFromReply() || !m_reply || !m_partFile)
        return;
    // The network library spaces its progress signals out and may send none for the last
    // bytes before a pause in the transfer: what is on disk counts as well.
    bool known = false;
    const qint64 total = m_reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&known);
    const bool plain = known && m_reply->rawHeader("Content-Encoding").isEmpty();
    reportProgress(m_partFile->size() - m_resumeOffset, plain ? total : -1);
}

void SimpleDownloadManager::slotDownloadProgress(qint64 bytesReceived, qint64 bytesTotal)
{
    if (!acceptResumeAnswer())
        return;
    if (!appendFromReply())
        return;
    reportProgress(bytesReceived, bytesTotal);
}

void SimpleDownloadManager::reportProgress(qint64 bytesReceived, qint64 bytesTotal)
{
    if (bytesReceived == m_reportedReceived && bytesTotal == m_reportedTotal)
        return;
    m_reportedReceived = bytesReceived;
    m_reportedTotal = bytesTotal;
    const int index = m_index;
    const qint64 whole = m_resumeOffset + bytesTotal;
    // An unknown total (-1) gives no percentage.
    const qint64 percentage
        = (bytesTotal < 0 || whole <= 0) ? 0 : (m_resumeOffset + bytesReceived) * 100 / whole;
    emit signalProgress(int(percentage), index);
    emit signalBytesReceived(bytesReceived, bytesTotal, index);
}

void SimpleDownloadManager::slotError(QNetworkReply::NetworkError code)
{
    if (const TransferGuard *guard = TransferGuard::of(m_reply)) {
        if (guard->failure() != TransferGuard::NoFailure) {
            setError(TransferGuard::errorCode(guard->failure()),
                TransferGuard::errorText(guard->failure(), guard->sizeLimit()));
            return;
        }
    }
    setError(code, m_reply ? m_reply->errorString() : QString());
}

void SimpleDownloadManager::setError(QNetworkReply::NetworkError code, const QString &text)
{
    m_error = true;
    m_errorCode = code;
    m_errorText = text;
}

void SimpleDownloadManager::slotPause()
{
    if (!m_reply)
        return;
    // What has arrived stays in the part file, which stays open for the resume.
    appendFromReply();
    dropReply();
}

void SimpleDownloadManager::slotResume()
{
    if (m_reply || !m_partFile || !m_partFile->isOpen())
        return;
    m_partFile->flush();
    m_resumeOffset = m_partFile->size();
    m_partFile->seek(m_resumeOffset);
    m_request.setRawHeader("Range", "bytes=" + QByteArray::number(m_resumeOffset) + '-');
    m_checkResume = true;
    sendRequest(m_request);
}

int SimpleDownloadManager::cancel()
{
    if (!m_reply)
        return -1;
    dropReply();
    removePartFile();
    return m_index;
}

void SimpleDownloadManager::slotFinished()
{
    if (!m_reply)
        return;
    if (!acceptResumeAnswer())
        return;
    if (!m_error && !appendFromReply())
        return;
    // A connection closed before the announced length can end without an error from the
    // network library; half a file must not pass for the download.
    const QVariant announced = m_reply->header(QNetworkRequest::ContentLengthHeader);
    if (!m_error && m_partFile && announced.isValid()
        && m_reply->rawHeader("Content-Encoding").isEmpty()
        && m_partFile->size() - m_resumeOffset < announced.toLongLong()) {
        failLocally(QNetworkReply::RemoteHostClosedError,
            tr("Die Verbindung zum Server wurde vor dem Ende der Datei \"%1\" getrennt.")
                .arg(m_fileName));
        return;
    }
    const QByteArray hash = m_reply->rawHeader("Content-Hash");
    dropReply();
    complete(hash);
}

void SimpleDownloadManager::failLocally(QNetworkReply::NetworkError code, const QString &text)
{
    const QByteArray hash = m_reply ? m_reply->rawHeader("Content-Hash") : QByteArray();
    dropReply();
    setError(code, text);
    complete(hash);
}

void SimpleDownloadManager::complete(const QByteArray &hash)
{
    if (m_error) {
        // An error page or half a file must not pass for the download.
        removePartFile();
    } else if (m_partFile) {
        m_partFile->close();
        const QString target = (!m_targetFolder.isEmpty() && QFileInfo(m_targetFolder).isDir())
            ? m_targetFolder
            : m_downloadFolder;
        const QString finished = QDir::toNativeSeparators(target + QLatin1Char('/') + m_fileName);
        // The older file is removed where the new one goes, the target folder included: a
        // rename onto it would fail and leave the fresh download behind as a part file.
        if (QFileInfo::exists(finished))
            QFile::remove(finished);
        if (m_partFile->rename(finished)) {
            m_finishedPath = finished;
        } else {
            // The complete part file stays for another try.
            setError(QNetworkReply::UnknownContentError,
                tr("Die Datei \"%1\" kann nicht nach \"%2\" umbenannt werden: %3")
                    .arg(partFilePath(), finished, m_partFile->errorString()));
        }
        m_partFile.reset();
    }
    emit signalDownloadComplete(m_index, hash);
}

void SimpleDownloadManager::dropReply()
{
    if (!m_reply)
        return;
    QNetworkReply *reply = m_reply;
    m_reply = nullptr;
    disconnect(reply, nullptr, this, nullptr);
    reply->abort();
    reply->deleteLater();
}

void SimpleDownloadManager::removePartFile()
{
    if (!m_partFile)
        return;
    m_partFile->close();
    m_partFile->remove();
    m_partFile.reset();
}
