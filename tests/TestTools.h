// Helpers shared by the tests of every program: running the real tools and our Python
// readers/writers, and reading and writing fixture files. Header only, Qt Core only.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

namespace testtools {

struct SToolResult
{
    int exitCode = -1; // -1 also when the program did not start or crashed
    QByteArray out;
    QByteArray err;
};

inline SToolResult run(const QString &program, const QStringList &args,
    const QByteArray &input = QByteArray(),
    const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment())
{
    SToolResult r;
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(program, args);
    if (!p.waitForStarted(10000))
        return r;
    if (!input.isEmpty())
        p.write(input);
    p.closeWriteChannel();
    p.waitForFinished(60000);
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    return r;
}

// For our data tools that draw on Qt's offscreen platform (the font atlas), whose screen objects
// Qt never frees: under the sanitizers that leak would fail the fixture, so the tool runs without
// the leak check, as the build runs it.
inline SToolResult runWithoutLeakCheck(const QString &program, const QStringList &args)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    const QString asan = env.value(QStringLiteral("ASAN_OPTIONS"));
    env.insert(QStringLiteral("ASAN_OPTIONS"),
        (asan.isEmpty() ? QString() : asan + QLatin1Char(':')) + QStringLiteral("detect_leaks=0"));
    return run(program, args, QByteArray(), env);
}

// The system's tool (the real ImageMagick, not a wrapper earlier in PATH); empty when missing.
inline QString toolPath(const QString &name)
{
    const QString system = "/usr/bin/" + name;
    return QFile::exists(system) ? system : QStandardPaths::findExecutable(name);
}

inline SToolResult runTool(
    const QString &name, const QStringList &args, const QByteArray &input = QByteArray())
{
    const QString exe = toolPath(name);
    return exe.isEmpty() ? SToolResult() : run(exe, args, input);
}

// The system interpreter starts fastest; any python3 will do.
inline QString python()
{
    const QString system = QStandardPaths::findExecutable("python3", {"/usr/bin"});
    return system.isEmpty() ? QStringLiteral("python3") : system;
}

inline SToolResult runPython(const QString &script, const QStringList &args)
{
    return run(python(), QStringList {script} + args);
}

inline bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Writes a fixture file, making its folders first.
inline bool writeFileWithFolders(const QString &path, const QByteArray &bytes)
{
    return QDir().mkpath(QFileInfo(path).absolutePath()) && writeFile(path, bytes);
}

// Empty when the file cannot be read.
inline QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A value of an INI file as an independent reader, Python's configparser, sees it.
inline QString iniValue(const QString &file, const QString &section, const QString &key)
{
    const SToolResult r = runPython("-c",
        {"import configparser,sys\n"
         "c=configparser.ConfigParser(interpolation=None)\n"
         "c.optionxform=str\n"
         "c.read(sys.argv[1],encoding='utf-8')\n"
         "print(c.get(sys.argv[2],sys.argv[3],fallback='<missing>'))",
            file, section, key});
    return QString::fromUtf8(r.out).trimmed();
}

// Starts one of our Python servers on 127.0.0.1 and returns its base URL, read from the
// "PORT <number>" line it prints first; empty when it did not come up.
inline QString startPythonServer(QProcess &server, const QString &script, const QStringList &args)
{
    server.start(QStringLiteral("python3"), QStringList {script} + args);
    if (!server.waitForStarted(10000))
        return QString();
    QElapsedTimer timer;
    timer.start();
    while (!server.canReadLine() && timer.elapsed() < 30000)
        server.waitForReadyRead(1000);
    const QByteArray line = server.readLine().trimmed();
    if (!line.startsWith("PORT "))
        return QString();
    return QStringLiteral("http://127.0.0.1:") + QString::fromLatin1(line.mid(5));
}

// Ends such a server by closing its standard input, killing it when it does not go.
inline void stopPythonServer(QProcess &server)
{
    server.closeWriteChannel();
    if (!server.waitForFinished(5000))
        server.kill();
    server.waitForFinished(5000);
}

} // namespace testtools
