/*
 * Connects the core layer to the running program and answers questions about its options. The
 * constructor installs two callbacks through which core finds the top window and the platform, and
 * the destructor withdraws them before the members go. The option methods work directly on the
 * shared commandLineOptions map, so a change made here is seen by its other readers at once.
 */
#include "shell/BasisApplication.h"

#include "core/CommandLine.h"
#include "core/PlatformHost.h"
#include "core/ShellHooks.h"
#include "mainwindow/skin/IconStore.h"
#include "products/Unzip2.h"
#include "shell/ZRApplication.h"
#include "shell/ZRPlattform2.h"

namespace {

// Core's dialogs go over the platform's top window and ask through the program's message box.
QWidget *shellTopWidget()
{
    auto *app = ZRApplication::instance();
    return app ? app->plattform()->topWidget() : nullptr;
}

PlatformHost *shellPlatform()
{
    auto *app = ZRApplication::instance();
    return app ? app->plattform() : nullptr;
}

} // namespace

BasisApplication::BasisApplication(const QStringList &arguments, int &argc, char **argv)
    : Application(arguments, argc, argv)
    , m_startIconStore(std::make_unique<IconStore>())
{
    // Functions are handed over, not their results: the application is looked up at each call, and
    // null comes back while there is none.
    ShellHooks::install(&shellTopWidget);
    PlatformHost::install(&shellPlatform);
}

BasisApplication::~BasisApplication()
{
    ShellHooks::clear();
    PlatformHost::install(nullptr);
}

void BasisApplication::saveState() { }

Unzip2 *BasisApplication::unzipper()
{
    if (!m_unzipper)
        m_unzipper = std::make_unique<Unzip2>();
    return m_unzipper.get();
}

QString BasisApplication::versionString()
{
    return CommandLine::versionString();
}

QString BasisApplication::shortName()
{
    return ShellHooks::shortName();
}

bool BasisApplication::hasLoadFile()
{
    return commandLineOptions.contains(QStringLiteral("loadfile"));
}

bool BasisApplication::isTutorMode()
{
    return CommandLine::isTutorMode();
}

bool BasisApplication::isAutorMode()
{
    return commandLineOptions.contains(QStringLiteral("autor"));
}

// Empty both for a missing option and for one without a value; hasLoadFile() tells them apart.
QString BasisApplication::loadFile()
{
    return commandLineOptions.value(QStringLiteral("loadfile"));
}

void BasisApplication::setLoadFile(const QString &path)
{
    // An empty path leaves the earlier entry in place; clearLoadFile() removes it.
    if (!path.isEmpty())
        commandLineOptions.insert(QStringLiteral("loadfile"), path);
}

void BasisApplication::clearLoadFile()
{
    commandLineOptions.remove(QStringLiteral("loadfile"));
}

void BasisApplication::setOption(const QString &key, const QString &value)
{
    // The key is stored as given, so it must already be lower-case and without dashes to match the
    // lookups.
    commandLineOptions.insert(key, value);
}
