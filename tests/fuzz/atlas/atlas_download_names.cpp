// What a download takes from the server: the file name in a link's path and the start of a
// "Content-Range" answer. Input: 8 bytes of offset, then the link, a newline, the header.
#include "FuzzSupport.h"
#include "products/SimpleDownloadManager.h"

#include <QByteArray>
#include <QUrl>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::Bytes input(data, size);
    const auto offset = input.take<qint64>();
    const size_t used = size < sizeof offset ? size : sizeof offset;
    const QByteArray rest(reinterpret_cast<const char *>(data + used), int(size - used));
    const int newline = rest.indexOf('\n');
    const QByteArray link = newline < 0 ? rest : rest.left(newline);
    const QByteArray range = newline < 0 ? QByteArray() : rest.mid(newline + 1);

    for (const QUrl &url : {QUrl::fromEncoded(link), QUrl(QString::fromUtf8(link))}) {
        const QString name = SimpleDownloadManager::plainFileName(url);
        fuzz::touch(name.constData(), size_t(name.size()) * sizeof(QChar));
        // A name we accept never leaves the download folder.
        if (!name.isEmpty()
            && (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\'))
                || name == QLatin1String("..") || name == QLatin1String(".")))
            std::abort();
    }
    SimpleDownloadManager::rangeStartsAt(range, offset);
    return 0;
}
