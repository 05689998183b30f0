// The desktop's files that decide which program opens a downloaded installer: the input is
// read as a desktop entry (its command line for a file whose name needs quoting) and as the
// associations list that names programs for the installer's type. Nothing is started.
#include "FuzzSupport.h"
#include "core/ShellOpen.h"

#include <QDir>
#include <QFile>
#include <QStringList>

namespace {

void writeInput(const QString &path, const uint8_t *data, size_t size)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(reinterpret_cast<const char *>(data), qint64(size));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const QString folder = [] {
        const QString f = QString::fromStdString(fuzz::inputFolder()) + QStringLiteral("/xdg");
        QDir().mkpath(f + QStringLiteral("/config"));
        QDir().mkpath(f + QStringLiteral("/data/applications"));
        qputenv("XDG_CONFIG_HOME", (f + QStringLiteral("/config")).toLocal8Bit());
        qputenv("XDG_CONFIG_DIRS", (f + QStringLiteral("/config")).toLocal8Bit());
        qputenv("XDG_DATA_HOME", (f + QStringLiteral("/data")).toLocal8Bit());
        qputenv("XDG_DATA_DIRS", (f + QStringLiteral("/data")).toLocal8Bit());
        qunsetenv("XDG_CURRENT_DESKTOP");
        return f;
    }();
    const QString entry = folder + QStringLiteral("/data/applications/installer.desktop");
    writeInput(entry, data, size);
    ShellOpen::commandLine(entry, QStringLiteral("/tmp/Ordner mit Łódź/setup \"99\".exe"));
    writeInput(folder + QStringLiteral("/config/mimeapps.list"), data, size);
    writeInput(folder + QStringLiteral("/data/applications/mimeinfo.cache"), data, size);
    ShellOpen::handlersFor({QStringLiteral("application/x-ms-dos-executable"),
        QStringLiteral("application/x-msdownload")});
    return 0;
}
