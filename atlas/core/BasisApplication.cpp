/*
 * Provides the application object's basic services: the start icons, made with the object, the
 * unpack front, made on first request, and the version. The remaining methods read and change the
 * shared map commandLineOptions, so a change made here is seen by the other readers of that map.
 */
#include "core/BasisApplication.h"

#include "mainwindow/IconStore.h"
#include "products/Unzip2.h"

BasisApplication::BasisApplication(const QStringList &arguments, int &argc, char **argv)
    : Application(arguments, argc, argv)
    , m_startIconStore(std::make_unique<IconStore>())
{
}

BasisApplication::~BasisApplication() = default;

void BasisApplication::saveState() { }

Unzip2 *BasisApplication::unzipper()
{
    if (!m_unzipper)
        m_unzipper = std::make_unique<Unzip2>();
    return m_unzipper.get();
}

// Gives "2.6.1.10047". CommandLine::versionString() holds the same numbers separately, so both
// must change together.
QString BasisApplication::versionString()
{
    return QStringLiteral("%1.%2.%3.%4").arg(2).arg(6).arg(1).arg(10047);
}

QString BasisApplication::shortName()
{
    return QStringLiteral("zr");
}

bool BasisApplication::hasLoadFile()
{
    return commandLineOptions.contains(QStringLiteral("loadfile"));
}

bool BasisApplication::isTutorMode()
{
    return commandLineOptions.contains(QStringLiteral("tutor"));
}

bool BasisApplication::isAutorMode()
{
    return commandLineOptions.contains(QStringLiteral("autor"));
}

// Empty when the option is absent; hasLoadFile() tells that apart from an option without a value.
QString BasisApplication::loadFile()
{
    return commandLineOptions.value(QStringLiteral("loadfile"));
}

void BasisApplication::setLoadFile(const QString &path)
{
    // An empty path leaves an earlier one in place; clearLoadFile() is the way to drop it.
    if (!path.isEmpty())
        commandLineOptions.insert(QStringLiteral("loadfile"), path);
}

void BasisApplication::clearLoadFile()
{
    commandLineOptions.remove(QStringLiteral("loadfile"));
}

void BasisApplication::setOption(const QString &key, const QString &value)
{
    commandLineOptions.insert(key, value);
}
