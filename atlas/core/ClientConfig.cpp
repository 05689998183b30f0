/*
 * Reads the client configuration line by line into a data block made on the first successful open.
 * The path is shared by all objects and must be set before load(); until then the getters answer
 * with false and an empty path.
 */
#include "core/ClientConfig.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTextStream>

namespace {
QString &storedPath()
{
    static QString path;
    return path;
}
} // namespace

ClientConfig::ClientConfig() = default;
ClientConfig::~ClientConfig() = default;

void ClientConfig::setFilePath(const QString &path)
{
    storedPath() = path;
}

QString ClientConfig::filePath()
{
    return storedPath();
}

bool ClientConfig::exists()
{
    return !storedPath().isEmpty() && QFileInfo::exists(storedPath());
}

void ClientConfig::clear()
{
    loaded = false;
    if (data) {
        data->clientModeFlag = false;
        data->materialPathValue.clear();
    }
}

// A failed open leaves the earlier values readable, but isLoaded() is then false. A key missing
// from the file also keeps its earlier value unless clear() ran before.
bool ClientConfig::load()
{
    loaded = false;
    QFile file(storedPath());
    if (storedPath().isEmpty() || !file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    if (!data)
        data = std::make_unique<Data>();
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QStringList fields = in.readLine().split(QLatin1Char('\t'));
        if (fields.size() < 2)
            continue;
        const QString &key = fields.at(0);
        // The key only has to contain the word. A value of "1" switches client mode on; "0" or
        // text that is no number switches it off.
        if (key.contains(QLatin1String("CLIENTMODE")))
            data->clientModeFlag = fields.at(1).toInt() != 0;
        else if (key.contains(QLatin1String("MATERIALPATH")))
            data->materialPathValue = QString(fields.at(1)).remove(QLatin1Char('"'));
    }
    loaded = true;
    return true;
}

bool ClientConfig::clientMode() const
{
    return data ? data->clientModeFlag : false;
}

QString ClientConfig::materialPath() const
{
    return data ? data->materialPathValue : QString();
}
