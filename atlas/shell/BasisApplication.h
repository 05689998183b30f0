#pragma once

#include "shell/Application.h"

#include <memory>

class IconStore;
class Unzip2;

// What the atlas program shares between its editions: the start icon store, client mode,
// the exit flags, the version and the queries on the command-line options.
class BasisApplication : public Application
{
    Q_OBJECT
public:
    BasisApplication(const QStringList &arguments, int &argc, char **argv);
    ~BasisApplication() override;

    virtual void saveState();

    bool isClientMode() const { return clientMode; }
    static QString versionString();
    static QString shortName();

    static bool hasLoadFile();
    static bool isTutorMode();
    static bool isAutorMode();
    static QString loadFile();
    static void setLoadFile(const QString &path);
    static void clearLoadFile();
    static void setOption(const QString &key, const QString &value);

    IconStore *startIconStore() const { return m_startIconStore.get(); }
    // The program's one unpack front, created on first use.
    Unzip2 *unzipper();

    bool clientMode = false;
    bool closing = false;
    bool exitWithoutQuestion = false;

private:
    std::unique_ptr<IconStore> m_startIconStore;
    std::unique_ptr<Unzip2> m_unzipper;
};
