// The start-up cases as child processes of the test program, against our content server on
// the sample edition; shared by the start-up's and its first screens' tests.
#pragma once

#include "../../TestFolders.h"
#include "../../TestTools.h"
#include "../products/ContentServer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QtTest>

struct ChildResult
{
    QStringList lines;
    QStringList boxes;
    int exitCode = -1000;
    QString pidFile;

    QString field(const QString &tag) const
    {
        for (const QString &line : lines) {
            if (line.startsWith(tag + QLatin1Char('\t')))
                return line.mid(tag.size() + 1);
        }
        return QString();
    }
};

inline bool copyTree(const QString &from, const QString &to)
{
    return QProcess::execute(QStringLiteral("cp"), {"-r", from + "/.", to}) == 0;
}

class StartupFixture : public QObject
{
protected:
    QProcess server;
    QString base;

    // Folders of one case; the data folder holds a copy of the sample edition.
    QProcessEnvironment environment(const QString &dir, bool withEdition)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char *sub : {"home", "config", "data", "shared/Kartovia", "runtime", "tmp"})
            QDir().mkpath(dir + QLatin1Char('/') + QLatin1String(sub));
        QFile::setPermissions(dir + "/runtime",
            QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        if (withEdition)
            copyTree(testtools::buildPath("sampledata"), dir + "/shared/Kartovia");
        else
            copyTree(testtools::buildPath("sampledata/Theme"), dir + "/shared/Kartovia/Theme");
        env.insert("HOME", dir + "/home");
        env.insert("XDG_CONFIG_HOME", dir + "/config");
        env.insert("XDG_DATA_HOME", dir + "/data");
        env.insert("XDG_DATA_DIRS", dir + "/shared");
        env.insert("XDG_RUNTIME_DIR", dir + "/runtime");
        env.insert("TMPDIR", dir + "/tmp");
        env.insert("CHILD_MODE", "1");
        env.insert("QT_FONT_DPI", "96");
        env.remove("LANGUAGE");
        env.insert("LC_ALL", "de_DE.UTF-8");
        return env;
    }

    // The settings of a start into the sample edition with a federal state chosen.
    QString editionSettings() const
    {
        return "optionen/contentserver=" + base
            + ";produktmanager/id=900100;optionen/plattform/bundesland=Berlin";
    }

    // One case: its folders, the script the child runs, its answers to the boxes in turn and
    // the settings written before the start ("key=value;…").
    QProcessEnvironment childEnvironment(const QString &dir, const QString &script,
        const QString &answers, const QString &settings, bool withEdition = true)
    {
        QProcessEnvironment env = environment(dir, withEdition);
        if (!script.isEmpty())
            env.insert("CHILD_SCRIPT", script);
        if (!answers.isEmpty())
            env.insert("CHILD_ANSWERS", answers);
        if (!settings.isEmpty())
            env.insert("CHILD_SETTINGS", settings);
        return env;
    }

    ChildResult runChild(
        const QProcessEnvironment &env, const QStringList &arguments = {}, int limitMs = 120000)
    {
        QProcess child;
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(), arguments);
        ChildResult result;
        if (!child.waitForFinished(limitMs)) {
            child.kill();
            child.waitForFinished();
        }
        const QString output = QString::fromUtf8(child.readAllStandardOutput());
        for (const QString &line : output.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            result.lines.append(line);
            const QStringList f = line.split(QLatin1Char('\t'));
            if (f.value(0) == "BOX")
                result.boxes.append(f.value(1) + " | " + f.mid(2).join("\t"));
            else if (f.value(0) == "EXIT")
                result.exitCode = f.value(1).toInt();
            else if (f.value(0) == "PIDFILE")
                result.pidFile = f.value(1);
            else if (f.value(0) == "WAITED")
                QTest::qFail(
                    qPrintable("the child waited in vain for " + f.value(1)), __FILE__, __LINE__);
        }
        return result;
    }

    // For initTestCase: the sample edition is there and the content server serves it.
    void startServer()
    {
        QVERIFY2(QFile::exists(testtools::buildPath("sampledata/produkte.xml")),
            "no sample edition: run the sampledata_generate test or build the sampledata target");
        QTemporaryDir root;
        base
            = testtools::startContentServer(server, {"--root", testtools::buildPath("sampledata")});
        QVERIFY(!base.isEmpty());
    }
};
