// What the whole-program tests share: the files written before the globe starts against the
// stand-in ("config3.txt" naming the stand-in for every server, "settings3.txt" with the view
// centre, "start.txt", "vars.txt" with the automatic login and the main menu left closed, and
// the account file of the user "lehrer"), the program's environment, the stand-in's requests
// and the view the program wrote when it ended. Include after GlobeServerProcess.h.
#pragma once

#include "dialogs/base/AccountSettings.h"

#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QMap>
#include <QProcessEnvironment>
#include <QRect>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTest>

namespace globerun {

// Empty when the whole program can be started from here: the program and its data built in
// programDir and, where the test drives its windows, xdotool installed; else what is missing.
inline QString missingForLaunch(const QString &programDir, bool drivesWindows = true)
{
    if (!QFile::exists(programDir + "/sphaerix") || !QFile::exists(programDir + "/daten"))
        return "build the program and its data first (cmake --build build --target globedata)";
    if (drivesWindows && QStandardPaths::findExecutable("xdotool").isEmpty())
        return "xdotool is missing: run tools/install-deps.sh";
    return QString();
}

inline QString userDir(const QString &home)
{
    return home + "/Documents/Sphaerix 4";
}

inline bool writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// The view centre at lon, lat: "Longitude" holds the latitude angle -lat, "Latitude" the
// longitude angle -lon - 90. extraConfig is appended to "config3.txt". Sets HOME and
// XDG_CONFIG_HOME of this process, where the account file is looked for.
inline bool writeStartFiles(GlobeServerProcess &server, const QString &home, int atlas, double lon,
    double lat, const QByteArray &extraConfig = QByteArray())
{
    const QString user = userDir(home);
    const QByteArray host = server.Host().toLatin1();
    QByteArray config = "ATLASCODE\tINT\t" + QByteArray::number(atlas)
        + "\r\nLANGUAGE\tSTR\tGER\r\nLOCALMAPS\tINT\t0\r\n" + extraConfig;
    for (const char *key : {"SERVER_DATA", "SERVER_MAPS", "SERVER_CATALOGUE", "SERVER_OVERLAY",
             "SERVER_ACCOUNT", "SERVER_HELP", "SERVER_AERIAL"})
        config += QByteArray(key) + "\tSTR\t" + host + "\r\n";
    config += "LOGIN_CA_FILE\tSTR\t" + server.Certificate().toLocal8Bit() + "\r\n";
    if (!writeFile(user + "/settings/config3.txt", config)
        || !writeFile(user + "/settings/settings3.txt",
            "Landscape\tINT\t1\r\nLatitude\tDBL\t" + QByteArray::number(-lon - 90)
                + "\r\nLongitude\tDBL\t" + QByteArray::number(-lat) + "\r\n")
        || !writeFile(user + "/settings/start.txt", "test=1")
        || !writeFile(user + "/settings/vars.txt", "RARADUZAZEZ\t0\r\nMENU_DIALOG_VISIBLE\t0\r\n"))
        return false;
    qputenv("HOME", home.toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home + "/.config").toLocal8Bit());
    SAccountSettings account;
    account.mUser = "lehrer";
    account.mPassword = "tafel42";
    return WriteAccountFile(GetSettingsFilePath("account.txt"), account);
}

// The program's environment with home as its home: the runtime folder (pipe, single-instance
// lock) and the temp folder are its own, so that a globe of another run on this machine does
// not take this start for its second one.
inline QProcessEnvironment programEnvironment(const QString &home)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", home);
    env.insert("XDG_CONFIG_HOME", home + "/.config");
    const QString runtime = home + "/run";
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    env.insert("XDG_RUNTIME_DIR", runtime);
    QDir().mkpath(home + "/tmp");
    env.insert("TMPDIR", home + "/tmp");
    env.insert("QT_FONT_DPI", "96");
    return env;
}

// The environment without any display: a program that makes its application object there ends
// at once (the X11 platform finds no server).
inline QProcessEnvironment withoutDisplay(QProcessEnvironment env)
{
    env.remove("DISPLAY");
    env.remove("WAYLAND_DISPLAY");
    env.insert("QT_QPA_PLATFORM", "xcb");
    return env;
}

// A square of 2 * half + 1 pixels around the centre of the globe's view in the main window w
// (the view starts below the 62-pixel panel): where the globe shows, away from the panel's and
// the search entry's text cursors.
inline QRect viewCentre(const QRect &w, int half = 200)
{
    const QPoint c(w.left() + w.width() / 2, w.top() + 62 + (w.height() - 62) / 2);
    return QRect(c.x() - half, c.y() - half, 2 * half + 1, 2 * half + 1);
}

// Waits until value() has stayed the same for quiet ms (polled as events run), up to timeout
// ms; true when it did. For what the program does in a burst of unknown length (tile requests,
// cache writes).
template <typename Value> bool waitUntilSteady(Value value, int quiet, int timeout)
{
    auto last = value();
    QElapsedTimer since;
    since.start();
    return QTest::qWaitFor(
        [&] {
            const auto now = value();
            if (now != last) {
                last = now;
                since.restart();
            }
            return since.elapsed() >= quiet;
        },
        timeout);
}

// Targets (path and query) of the requests the stand-in saw that contain part.
inline QStringList requestTargets(GlobeServerProcess &server, const QString &part)
{
    QStringList out;
    for (const QJsonValue &r : server.Requests()) {
        const QString target = r.toObject()["target"].toString();
        if (target.contains(part))
            out << target;
    }
    return out;
}

// Values of the "settings3.txt" the program writes when it ends, by name.
inline QMap<QByteArray, double> readViewSettings(const QString &home)
{
    QMap<QByteArray, double> out;
    QFile settings(userDir(home) + "/settings/settings3.txt");
    if (settings.open(QIODevice::ReadOnly))
        for (const QByteArray &line : settings.readAll().split('\n')) {
            const QList<QByteArray> f = line.trimmed().split('\t');
            if (f.size() == 3)
                out[f[0]] = f[2].toDouble();
        }
    return out;
}

} // namespace globerun
