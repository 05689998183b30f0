// A desktop of our own for tests of opening files: the XDG folders point into a temporary folder
// (the system's type database is linked in, its programs are not), where a program can be
// registered for a file's type as the desktop's choice. That program is a script in a folder
// with a blank in its name; it writes the file it was started with to `startedWith()`.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QTemporaryDir>
#include <QtGlobal>

class TestDesktop
{
public:
    TestDesktop()
    {
        for (const char *name :
            {"XDG_CONFIG_HOME", "XDG_CONFIG_DIRS", "XDG_DATA_HOME", "XDG_DATA_DIRS"}) {
            m_saved << qMakePair(QByteArray(name), qgetenv(name));
            m_wasSet << qEnvironmentVariableIsSet(name);
        }
        QDir().mkpath(path("config"));
        QDir().mkpath(path("data/applications"));
        QDir().mkpath(path("bin dir"));
        QFile::link(QStringLiteral("/usr/share/mime"), path("data/mime"));
        qputenv("XDG_CONFIG_HOME", path("config").toLocal8Bit());
        qputenv("XDG_CONFIG_DIRS", path("config").toLocal8Bit());
        qputenv("XDG_DATA_HOME", path("data").toLocal8Bit());
        qputenv("XDG_DATA_DIRS", path("data").toLocal8Bit());
    }
    ~TestDesktop()
    {
        for (int i = 0; i < m_saved.size(); ++i) {
            if (m_wasSet.at(i))
                qputenv(m_saved.at(i).first, m_saved.at(i).second);
            else
                qunsetenv(m_saved.at(i).first);
        }
    }

    // Makes the script the desktop's program for files of the type of `fileName`.
    bool registerHandler(const QString &fileName)
    {
        const QString script = path("bin dir/open-installer");
        const QString type
            = QMimeDatabase().mimeTypeForFile(fileName, QMimeDatabase::MatchExtension).name();
        return write(script,
                   "#!/bin/sh\nprintf '%s' \"$1\" > \"" + startedWithFile().toLocal8Bit()
                       + ".new\"\nmv \"" + startedWithFile().toLocal8Bit() + ".new\" \""
                       + startedWithFile().toLocal8Bit() + "\"\n")
            && QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner)
            && write(path("data/applications/open-installer.desktop"),
                "[Desktop Entry]\nType=Application\nName=Installer\nExec=\"" + script.toLocal8Bit()
                    + "\" %f\n")
            && write(path("config/mimeapps.list"),
                "[Default Applications]\n" + type.toLatin1() + "=open-installer.desktop;\n");
    }
    // The file the program was started with, empty while it was not.
    QString startedWith() const
    {
        QFile file(startedWithFile());
        return file.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(file.readAll()) : QString();
    }

private:
    QString path(const QString &name) const { return m_dir.filePath(name); }
    QString startedWithFile() const { return m_dir.filePath(QStringLiteral("started-with")); }
    static bool write(const QString &name, const QByteArray &bytes)
    {
        QFile file(name);
        return file.open(QIODevice::WriteOnly | QIODevice::Truncate)
            && file.write(bytes) == bytes.size();
    }

    QTemporaryDir m_dir;
    QList<QPair<QByteArray, QByteArray>> m_saved;
    QList<bool> m_wasSet;
};
