// The test program run again as a child process, for tests of what one run of the program
// leaves to the next: the child picks its part by variables of its environment.
#pragma once

#include "../../TestFolders.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace mapviewtest {

// How a child run is meant to end: with code 0, or killed by itself after its tests passed.
enum class ChildEnd { Exit0, Killed };

// Runs `program` once with `env`; its output goes into `output`. True when it ended as
// `expected` within four minutes.
inline bool runChild(const QString &program, const QProcessEnvironment &env, QByteArray &output,
    ChildEnd expected = ChildEnd::Exit0)
{
    QProcess child;
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(program, QStringList());
    const bool done = child.waitForStarted() && child.waitForFinished(240000);
    output = child.readAll();
    if (!done) {
        child.kill();
        child.waitForFinished();
        return false;
    }
    if (expected == ChildEnd::Killed)
        return child.exitStatus() == QProcess::CrashExit && output.contains("Totals: ")
            && !output.contains("FAIL!");
    return child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0;
}

// A portable installation in `folder`: the sample edition's files and a copy of `program`
// beside a settings file that makes it portable. The copy's path; empty when it failed.
inline QString portableCopy(const QString &folder, const QString &program)
{
    if (!QDir().mkpath(folder))
        return QString();
    const QString sample = testtools::buildPath("sampledata");
    for (const char *name : {"produkte.xml", "Theme", "Material"}) {
        if (QProcess::execute("cp", {"-r", sample + '/' + name, folder}) != 0)
            return QString();
    }
    const QString copy = folder + "/" + QFileInfo(program).fileName();
    if (!QFile::copy(program, copy) || !QFile::setPermissions(copy, QFile::permissions(program)))
        return QString();
    QFile conf(folder + "/Kartovia.conf");
    if (!conf.open(QIODevice::WriteOnly) || conf.write("[optionen]\nstandalone=1\n") < 0)
        return QString();
    return copy;
}

} // namespace mapviewtest
