// bench_settings [keys] [value MB]: the program's end with a large settings file. A file of
// `keys` keys (300,000 by default) and one of a single value of `value MB` megabytes (64 by
// default) are made; then, as the end of a run does, ten stores each change one key and write.
// Prints the wall time of the ten writes for each file.
#include "core/Settings.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSettings>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

namespace {

double tenWrites(const QString &file)
{
    Settings::setSettingsFilePath(file);
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < 10; ++i) {
        Settings store(QStringLiteral("ende%1").arg(i));
        store.setValue(QStringLiteral("wert"), i + 1);
        if (!store.syncChecked())
            std::fprintf(stderr, "write %d failed\n", i);
    }
    return clock.nsecsElapsed() / 1e9;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int keys = argc > 1 ? std::atoi(argv[1]) : 300000;
    const int megabytes = argc > 2 ? std::atoi(argv[2]) : 64;
    QTemporaryDir dir;
    const QString many = dir.filePath(QStringLiteral("viele.conf"));
    {
        QSettings ini(many, QSettings::IniFormat);
        ini.setIniCodec("UTF-8");
        for (int i = 0; i < keys; ++i)
            ini.setValue(QStringLiteral("maps/history/%1").arg(i),
                QStringLiteral("900100_%1_01_01 Karte").arg(i));
    }
    const QString large = dir.filePath(QStringLiteral("gross.conf"));
    {
        QSettings ini(large, QSettings::IniFormat);
        ini.setIniCodec("UTF-8");
        ini.setValue(
            QStringLiteral("maps/gross"), QString(megabytes * 1024 * 1024, QLatin1Char('x')));
    }
    std::printf("%d keys: ten stores written in %.2f s\n", keys, tenWrites(many));
    std::printf("one value of %d MB: ten stores written in %.2f s\n", megabytes, tenWrites(large));
    return 0;
}
