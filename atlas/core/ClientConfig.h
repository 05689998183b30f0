#pragma once

#include <QString>
#include <memory>

// The administrator's client configuration "index.dat" in the data folder: client mode and a
// shared material folder, one tab-separated key and value per line.
class ClientConfig
{
public:
    ClientConfig();
    ~ClientConfig();

    // Path of the file; the application object gives its path table's entry.
    static void setFilePath(const QString &path);
    static QString filePath();

    static bool exists();
    void clear();
    bool load();

    bool clientMode() const;
    QString materialPath() const;
    bool isLoaded() const { return loaded; }

private:
    struct Data
    {
        bool clientModeFlag = false;
        QString materialPathValue;
    };

    bool loaded = false;
    std::unique_ptr<Data> data;
};
