/*
 * Turns the pictures named in a piece of HTML into data URLs inside the text. start() scans the
 * text: local pictures are embedded on the spot, while remote ones are queued in `downloads`,
 * fetched one after another by way of signalNextGrabList, and embedded together by registerFiles
 * at the end. finishRun then clears the state of the run and emits signalLoadedFlush. Callers use
 * setHtml, then start, then wait for that signal before they read html(). The members position,
 * file, reply, written and abandoned describe the one download under way.
 */
#include "annotation/MyHtmlLoader.h"

#include "annotation/NoteTextWidgets.h"
#include "core/FileHelpers.h"
#include "imagelib/PictureLimit.h"
#include "products/ProxyAuthentication.h"
#include "products/ZRNetworkManager.h"

#include <QAuthenticator>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QMetaEnum>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QRegExp>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>

namespace {

// A picture from a local or downloaded file, within the picture cap; `format` gets the
// format its content shows ("PNG", "JPEG", ...).
QImage readLocalPicture(const QString &path, QString *format)
{
    // A file that cannot be opened gives a null image and leaves `format` untouched, so callers
    // test the image first. The format is read from the content because downloads are stored under
    // names without a suffix.
    QImage image;
    QFile file(path);
    if (!openRegularFile(file))
        return image;
    *format = QString::fromLatin1(QImageReader::imageFormat(&file)).toUpper();
    PictureLimit::readImage(&file, &image);
    return image;
}

// Puts the picture in place of a source as an attribute value only (between its quotes): the
// same address written as text, or a longer address that begins with it, stays as it is.
void replaceQuotedSource(QString &html, const QString &source, const QString &replacement)
{
    // One call replaces every place where the source stands in quotes, so a picture used by
    // several tags is handled once. `source` has to be the text exactly as the HTML writes it,
    // entities included.
    const QString quote = QStringLiteral("\"");
    html.replace(quote + source + quote, quote + replacement + quote);
}

// The address an attribute's text stands for: pasted HTML writes "&" in addresses as "&amp;".
QString attributeText(QString text)
{
    // The ampersand entities come last: "&amp;lt;" becomes "&lt;" and stops there. Decoded first,
    // it would go on to become "<", which the address never contained.
    static const char *const entities[][2] = {{"&quot;", "\""}, {"&#34;", "\""}, {"&apos;", "'"},
        {"&#39;", "'"}, {"&lt;", "<"}, {"&gt;", ">"}, {"&#38;", "&"}, {"&amp;", "&"}};
    for (const auto &entity : entities)
        text.replace(QLatin1String(entity[0]), QLatin1String(entity[1]));
    return text;
}

} // namespace

// --- BaseModul

BaseModul::BaseModul()
    : workingFolder(QDir::currentPath())
{
}

// True for folders as well, so a caller that needs a plain file has to check that itself.
bool BaseModul::fileExists(const QString &path)
{
    return QFile::exists(path);
}

bool BaseModul::removeFile(const QString &path)
{
    if (path.isEmpty() || !QFile::exists(path))
        return false;
    return QFile::remove(path);
}

// Creates the target's folder when the path has one: "a/b/c.txt" makes "a/b/", while "c.txt" makes
// nothing. The source is checked before the old target is removed, so a missing source costs no
// existing file. The removal is needed because QFile::copy does not overwrite.
bool BaseModul::copyFile(const QString &source, const QString &target)
{
    const int slash = target.lastIndexOf(QLatin1Char('/'));
    if (slash >= 0 && !QDir().mkpath(target.left(slash) + QLatin1Char('/')))
        return false;
    if (!QFile::exists(source))
        return false;
    if (QFile::exists(target))
        QFile::remove(target);
    return QFile::copy(source, target);
}

// Compares in lower case only, which is how QUrl reports a scheme.
bool BaseModul::isNetworkScheme(const QString &scheme)
{
    return scheme == QLatin1String("http") || scheme == QLatin1String("ftp")
        || scheme == QLatin1String("https");
}

// --- MyHtmlLoader

MyHtmlLoader::MyHtmlLoader()
{
    // The signal drives the queue: each finished download emits the next position, and
    // slotLoadPosition starts that one or ends the run.
    connect(this, &MyHtmlLoader::signalNextGrabList, this, &MyHtmlLoader::slotLoadPosition);
}

MyHtmlLoader::~MyHtmlLoader()
{
    abortReply();
}

void MyHtmlLoader::setHtml(const QString &html)
{
    // The running run works on its own text.
    if (running)
        return;
    m_html = html;
}

QString MyHtmlLoader::temporaryFolder() const
{
    return tempDir ? tempDir->path() : QString();
}

// Local pictures are already embedded when this returns; downloads begin from the event loop.
// `running` stays set until finishRun, and setHtml and start refuse to work until then.
bool MyHtmlLoader::start()
{
    if (running) {
        qDebug() << "'htmlloader' busy, run refused";
        return false;
    }
    running = true;
    downloads.clear();
    position = -1;
    tempDir = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/notes-XXXXXX"));
    // Without the folder the run still goes on: local pictures are embedded, and addImageSource
    // leaves remote sources as they are.
    if (!tempDir->isValid()) {
        qWarning() << "'htmlloader' no temporary folder:" << tempDir->errorString();
        tempDir.reset();
    }
    loadImageConnector();
    // Queued even when there is nothing to fetch, so that signalLoadedFlush reaches the caller
    // after start() has returned.
    QTimer::singleShot(0, this, &MyHtmlLoader::slotGetRemoteFile);
    return true;
}

// Builds text that goes behind the data URL, inside the quotes of the src attribute. It therefore
// begins with the quote that closes src and leaves its own last quote open. For 40 x 30 it gives
// `" width="40" height="30`, and the quote already in the HTML closes the height.
QString MyHtmlLoader::sizeSuffix(int width, int height)
{
    QString text = QStringLiteral("\"");
    if (width > 0)
        text += QStringLiteral(" width=\"%1").arg(width) + QLatin1Char('"');
    if (height > 0)
        text += QStringLiteral(" height=\"%1").arg(height);
    // The source attribute's own closing quote follows in the HTML.
    else if (width > 0)
        text.chop(1);
    return text;
}

void MyHtmlLoader::loadImageConnector()
{
    qDebug() << "'htmlloader' loadImageConnector";
    QRegExp rx(QStringLiteral("<img.*src=\"(.*)\".*>"), Qt::CaseInsensitive, QRegExp::RegExp);
    // Minimal matching ends each match at the nearest ">"; a greedy one would run from the first
    // img tag to the last ">" of the text.
    rx.setMinimal(true);
    // Sources in order of their first tag, with every tag that names them.
    QStringList order;
    QMap<QString, QStringList> tags;
    QMap<QString, QPair<int, int>> sizes;
    int offset = 0;
    while ((offset = rx.indexIn(m_html, offset)) >= 0) {
        const QString tag = rx.cap(0);
        const QString captured = rx.cap(1);
        // Continues behind the match; the step of at least 1 guarantees that the loop moves on.
        offset += qMax(1, rx.matchedLength());
        qDebug() << "'htmloader' image tag" << tag;
        qDebug() << "'htmloader' url" << captured;
        if (captured.isEmpty())
            continue;
        QStringList pieces = captured.split(QLatin1Char('"'));
        int width = -1;
        int height = -1;
        for (int i = 0; i < pieces.size(); ++i) {
            QString piece = pieces.at(i);
            if (piece.startsWith(QLatin1Char(' ')))
                piece.remove(QLatin1Char(' '));
            if (i + 1 >= pieces.size())
                continue;
            if (piece.contains(QLatin1String("width=")))
                width = pieces.at(i + 1).toInt();
            else if (piece.contains(QLatin1String("height=")))
                height = pieces.at(i + 1).toInt();
        }
        const QString source = pieces.constFirst();
        // The size is taken from the first tag of a source; later tags with the same source are
        // only collected, so the picture is read or fetched once.
        if (!tags.contains(source)) {
            order.append(source);
            sizes.insert(source, qMakePair(width, height));
        }
        tags[source].append(tag);
    }
    // A second pass, because addImageSource changes m_html and would shift the offsets the scan
    // above works with.
    for (const QString &source : qAsConst(order))
        addImageSource(
            source, tags.value(source), sizes.value(source).first, sizes.value(source).second);
}

// Decides what becomes of one source: an existing path or a file URL is embedded now, a network
// address is queued, and the rest is left alone. An existing path is tried first, so it wins over
// any reading of the text as a URL.
void MyHtmlLoader::addImageSource(
    const QString &source, const QStringList &sourceTags, int width, int height)
{
    // The decoded address serves the lookup only. `source` stays raw, since replaceQuotedSource
    // has to find it in the HTML again.
    const QString address = attributeText(source);
    const QUrl url(address, QUrl::TolerantMode);
    QString localPath;
    if (fileExists(address))
        localPath = address;
    else if (url.isLocalFile())
        localPath = url.toLocalFile();

    if (localPath.isEmpty() && url.isValid() && isNetworkScheme(url.scheme())) {
        if (!tempDir)
            return;
        Download d;
        d.source = source;
        // The index at the time of adding makes the name unique within the run: picture-0,
        // picture-1 and so on.
        d.localPath = tempDir->filePath(QStringLiteral("picture-%1").arg(downloads.size()));
        d.width = width;
        d.height = height;
        downloads.append(d);
        return;
    }
    if (localPath.isEmpty())
        return; // data URLs and everything else stay as they are

    qDebug() << "'htmlloader' use locale file";
    // Only pictures are taken from local files, and never by their path: the HTML gets the
    // picture itself. Tags naming anything else are left out.
    QImage image;
    // The path can also name a folder, which fileExists accepts; isFile keeps it from being read,
    // and the null image then removes its tags.
    QString format;
    if (QFileInfo(localPath).isFile())
        image = readLocalPicture(localPath, &format);
    if (image.isNull()) {
        qWarning().noquote() << "'htmlloader' not a picture, left out:" << localPath;
        for (const QString &tag : sourceTags)
            m_html.remove(tag);
        return;
    }
    QString dataUrl = imageDataUrl(image, format);
    if (width < 0 || height < 0)
        dataUrl += sizeSuffix(image.width(), image.height());
    replaceQuotedSource(m_html, source, dataUrl);
}

void MyHtmlLoader::slotGetRemoteFile()
{
    if (downloads.isEmpty()) {
        finishRun();
        return;
    }
    slotLoadPosition(0);
}

// With two downloads the positions run 0, 1, 2; position 2 lies past the end and leads to
// registerFiles.
void MyHtmlLoader::slotLoadPosition(int now)
{
    if (now >= downloads.size()) {
        registerFiles();
        return;
    }
    startDownload(now);
}

// Starts the download at `pos`, which has to be a valid index. Manager and timer are made on first
// use, belong to this object and serve later downloads too, whereas file and reply are new each
// time.
void MyHtmlLoader::startDownload(int pos)
{
    position = pos;
    const Download &d = downloads.at(pos);
    removeFile(d.localPath);
    if (!manager) {
        manager = new QNetworkAccessManager(this);
        if (ZRNetworkManager *net = ZRNetworkManager::instance())
            connect(manager, &QNetworkAccessManager::proxyAuthenticationRequired,
                net->proxyAuthentication(), &ProxyAuthentication::slotProxyAuthenticationRequired);
    }
    if (!timer) {
        timer = new QTimer(this);
        timer->setSingleShot(true);
        connect(timer, &QTimer::timeout, this, &MyHtmlLoader::slotTimeout);
    }
    file = new QFile(d.localPath);
    // A file that cannot be opened skips this picture, so one failure does not stall the queue.
    if (!file->open(QIODevice::ReadWrite)) {
        delete file;
        file = nullptr;
        emit signalNextGrabList(pos + 1);
        return;
    }
    written = 0;
    abandoned = false;
    QNetworkRequest request(QUrl(attributeText(d.source), QUrl::TolerantMode));
    request.setAttribute(
        QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    reply = manager->get(request);
    connect(reply, &QNetworkReply::downloadProgress, this, &MyHtmlLoader::slotDownloadProgress);
    connect(reply, &QNetworkReply::finished, this, &MyHtmlLoader::slotFinished);
    connect(reply, &QNetworkReply::errorOccurred, this, &MyHtmlLoader::slotError);
    // Started once per download and not renewed by progress, so it limits the whole transfer
    // rather than a pause in it.
    timer->start(timeoutMs);
}

// Moves what has arrived from the reply into the file. The signal's numbers are not used, which
// lets slotFinished call this with zeros to fetch the rest.
void MyHtmlLoader::slotDownloadProgress(qint64, qint64)
{
    if (!file || !reply || abandoned)
        return;
    const QByteArray bytes = reply->readAll();
    // Checked before writing, so the file does not grow past the cap; a picture of exactly
    // maxBytes still passes.
    if (written + bytes.size() > maxBytes) {
        qWarning() << "'htmlloader' picture larger than" << maxBytes << "bytes, left out";
        // Set before abort(), because abort() makes the reply emit finished and slotFinished reads
        // the flag to discard the file.
        abandoned = true;
        reply->abort();
        return;
    }
    written += bytes.size();
    file->write(bytes);
}

void MyHtmlLoader::slotError(QNetworkReply::NetworkError code)
{
    qDebug().noquote() << "'htmlloader' error:"
                       << QMetaEnum::fromType<QNetworkReply::NetworkError>().valueToKey(code);
}

void MyHtmlLoader::slotTimeout()
{
    if (!reply)
        return;
    qWarning() << "'htmlloader' download timed out after" << timeoutMs << "ms";
    abandoned = true;
    reply->abort();
}

// Runs after success, error and abort alike and moves the queue on. A signal from any reply but
// the current one is ignored.
void MyHtmlLoader::slotFinished()
{
    auto *finished = qobject_cast<QNetworkReply *>(sender());
    if (!finished || finished != reply)
        return;
    if (timer)
        timer->stop();
    // The remaining bytes are fetched first, and that step can itself hit the cap; this is why
    // `abandoned` is tested a second time after closing.
    if (file) {
        if (!abandoned)
            slotDownloadProgress(0, 0);
        qDebug().noquote() << "'htmlloader' download finished:" << file->fileName();
        file->close();
        if (abandoned)
            file->remove();
        delete file;
        file = nullptr;
    }
    reply->disconnect(this);
    // The reply is the sender of the signal being handled, so it may not be deleted directly here.
    reply->deleteLater();
    reply = nullptr;
    if (position >= 0) {
        const int next = position + 1;
        // Started from the event loop, so that a reply that finishes at once does not nest.
        QTimer::singleShot(0, this, [this, next] { emit signalNextGrabList(next); });
    } else {
        position = -1;
    }
}

// Embeds the fetched pictures after the last download. Abandoned ones have no file and are
// skipped; an error page is found out here because it does not decode as a picture. In both cases
// the source stays in the HTML.
void MyHtmlLoader::registerFiles()
{
    qDebug() << "'htmlloader register files";
    for (const Download &d : qAsConst(downloads)) {
        if (!fileExists(d.localPath))
            continue;
        QString format;
        const QImage image = readLocalPicture(d.localPath, &format);
        if (!image.isNull()) {
            QString dataUrl = imageDataUrl(image, format);
            if (d.width < 0 || d.height < 0)
                dataUrl += sizeSuffix(image.width(), image.height());
            replaceQuotedSource(m_html, d.source, dataUrl);
        } else {
            qWarning().noquote() << "'htmlloader' download is no picture:" << d.source;
        }
        removeFile(d.localPath);
    }
    finishRun();
}

// Resetting tempDir deletes the private folder. `running` is cleared before the signal, so a
// listener can set new HTML; m_html is kept for it to read.
void MyHtmlLoader::finishRun()
{
    position = -1;
    downloads.clear();
    tempDir.reset();
    running = false;
    emit signalLoadedFlush();
}

void MyHtmlLoader::abortReply()
{
    if (reply) {
        // Disconnected first, since abort() emits finished and slotFinished would otherwise run
        // and queue the next download while this object is being destroyed.
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
        reply = nullptr;
    }
    delete file;
    file = nullptr;
}
