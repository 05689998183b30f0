#include "server/MapDataFiles.h"

#include "util/FileUtil.h"

#include <QFile>
#include <QFileInfo>
#include <QIODevice>

#include <cstddef>
#include <cstdio>

bool IsPlainFileName(const std::string &name)
{
    if (name.empty() || name == "." || name == "..")
        return false;
    for (const char c : name) {
        const unsigned char b = static_cast<unsigned char>(c);
        if (c == '/' || c == '\\' || b < 0x20 || b == 0x7F)
            return false;
    }
    return true;
}

std::string DataFilePathOfIndex(const std::string &indexPath)
{
    const size_t dot = indexPath.rfind('.');
    const size_t slash = indexPath.find_last_of("/\\");
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return indexPath + ".dat";
    return indexPath.substr(0, dot) + ".dat";
}

namespace {

QString dataLocalName(const std::string &path)
{
    return QFile::decodeName(QByteArray::fromStdString(path));
}

} // namespace

SFileMark MarkFile(const std::string &path)
{
    SFileMark mark;
    mark.mPath = path;
    const QFileInfo info(dataLocalName(path));
    mark.mSize = info.exists() ? info.size() : -1;
    return mark;
}

void RestoreFile(const SFileMark &mark)
{
    if (mark.mSize < 0)
        QFile::remove(dataLocalName(mark.mPath));
    else
        QFile::resize(dataLocalName(mark.mPath), mark.mSize);
}

bool AppendToFile(const std::string &path, const void *bytes, long long count)
{
    if (count < 0 || (count > 0 && !bytes))
        return false;
    const SFileMark mark = MarkFile(path);
    QFile file(dataLocalName(path));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return false;
    bool ok = count == 0 || file.write(static_cast<const char *>(bytes), count) == count;
    ok = file.flush() && ok;
    file.close();
    ok = ok && file.error() == QFileDevice::NoError;
    if (!ok)
        RestoreFile(mark);
    return ok;
}

long long FileLength(const std::string &path)
{
    const QFileInfo info(dataLocalName(path));
    if (!info.exists())
        return 0;
    return info.isDir() ? -1 : info.size();
}

char *ReadTerminatedBytes(QIODevice &device, int count)
{
    if (count < 0)
        return nullptr;
    char *buffer = new char[size_t(count) + 1];
    if (device.read(buffer, count) != count) {
        delete[] buffer;
        return nullptr;
    }
    buffer[count] = 0;
    return buffer;
}

void DeleteOsmCacheFiles(const char *folder)
{
    const std::string base = std::string(folder ? folder : "") + kPathSeparator;
    std::remove((base + "osmcache.idx").c_str());
    std::remove((base + "osmcache.dat").c_str());
}
