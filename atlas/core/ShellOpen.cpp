/*
 * Opens a file with the program the desktop associates with its MIME type, working from the
 * desktop's own text files. openFile() finds the type and its aliases, handlersFor() turns them
 * into an ordered list of entry ids, desktopFile() finds the file of an id and commandLine()
 * builds the arguments from its Exec line. An id that lacks a file or a usable command line is
 * passed over, and the first that has both is started. The lists and entries are read from disk
 * again at each call. On Windows the system's own handler does all of this.
 */
#include "core/ShellOpen.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QTextStream>
#include <QUrl>

namespace {

using Groups = QMap<QString, QMap<QString, QString>>;

// The groups and keys of a desktop entry or an associations list (no localised keys needed).
Groups readKeyFile(const QString &path)
{
    Groups groups;
    QFile file(path);
    // A missing file reads as one without groups, so callers can pass paths that may not exist.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return groups;
    QTextStream in(&file);
    in.setCodec("UTF-8");
    QString group;
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            group = line.mid(1, line.size() - 2);
            continue;
        }
        const int equals = line.indexOf(QLatin1Char('='));
        // The first value of a key wins, even when its group header comes twice. Only the first
        // "=" splits: "Exec=env A=1 app" gives the value "env A=1 app".
        if (equals > 0 && !groups[group].contains(line.left(equals).trimmed()))
            groups[group].insert(line.left(equals).trimmed(), line.mid(equals + 1).trimmed());
    }
    return groups;
}

QStringList desktopIds(const QString &value)
{
    return value.split(QLatin1Char(';'), Qt::SkipEmptyParts);
}

// Associations lists, most important first.
QStringList associationLists()
{
    QStringList lists;
    const QStringList desktops = QString::fromLocal8Bit(qgetenv("XDG_CURRENT_DESKTOP"))
                                     .toLower()
                                     .split(QLatin1Char(':'), Qt::SkipEmptyParts);
    // With XDG_CURRENT_DESKTOP "Foo:GNOME" each folder gives foo-mimeapps.list,
    // gnome-mimeapps.list and mimeapps.list, in that order, before the next folder has its turn.
    auto addFolder = [&](const QString &folder) {
        for (const QString &desktop : desktops)
            lists << folder + QLatin1Char('/') + desktop + QStringLiteral("-mimeapps.list");
        lists << folder + QStringLiteral("/mimeapps.list");
    };
    for (const QString &folder :
        QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation))
        addFolder(folder);
    for (const QString &folder :
        QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation))
        addFolder(folder);
    return lists;
}

// The file of a desktop entry id: "vendor-app.desktop" may also lie in "vendor/app.desktop".
QString desktopFile(const QString &id)
{
    QString path = QStandardPaths::locate(QStandardPaths::ApplicationsLocation, id);
    // Only the first dash becomes a slash: "kde-a-b.desktop" is also sought as "kde/a-b.desktop".
    // A dash at the start is left alone, as it would turn the id into an absolute path.
    const int dash = id.indexOf(QLatin1Char('-'));
    if (path.isEmpty() && dash > 0) {
        QString nested = id;
        nested[dash] = QLatin1Char('/');
        path = QStandardPaths::locate(QStandardPaths::ApplicationsLocation, nested);
    }
    return path;
}

// The general escapes of a desktop entry value (\s, \n, \t, \r, \\).
QString unescapeValue(const QString &value)
{
    QString out;
    for (int i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        if (c != QLatin1Char('\\') || i + 1 == value.size()) {
            out += c;
            continue;
        }
        // An unknown escape keeps its backslash, because splitExec() still needs the one in \"
        // after this step.
        const QChar next = value.at(++i);
        if (next == QLatin1Char('s'))
            out += QLatin1Char(' ');
        else if (next == QLatin1Char('n'))
            out += QLatin1Char('\n');
        else if (next == QLatin1Char('t'))
            out += QLatin1Char('\t');
        else if (next == QLatin1Char('r'))
            out += QLatin1Char('\r');
        else if (next == QLatin1Char('\\'))
            out += QLatin1Char('\\');
        else
            out += QLatin1Char('\\') + QString(next);
    }
    return out;
}

// Splits an Exec line into arguments: blanks separate, double quotes group, and inside them
// a backslash takes the next character literally. Empty on unbalanced quotes.
QStringList splitExec(const QString &exec)
{
    QStringList args;
    QString current;
    bool quoted = false;
    // Tells an empty quoted argument from a run of blanks: app "" x gives three arguments, while
    // extra blanks add none.
    bool inArg = false;
    for (int i = 0; i < exec.size(); ++i) {
        const QChar c = exec.at(i);
        if (quoted) {
            if (c == QLatin1Char('"'))
                quoted = false;
            else if (c == QLatin1Char('\\') && i + 1 < exec.size())
                current += exec.at(++i);
            else
                current += c;
        } else if (c == QLatin1Char('"')) {
            quoted = true;
            inArg = true;
        } else if (c == QLatin1Char(' ') || c == QLatin1Char('\t')) {
            if (inArg)
                args << current;
            current.clear();
            inArg = false;
        } else {
            current += c;
            inArg = true;
        }
    }
    if (quoted)
        return QStringList();
    if (inArg)
        args << current;
    return args;
}

// The command line of the entry for the file; empty when the entry cannot run.
QStringList entryCommandLine(const QString &entryPath, const QString &path)
{
    const auto entry = readKeyFile(entryPath).value(QStringLiteral("Desktop Entry"));
    if (entry.value(QStringLiteral("Hidden")) == QLatin1String("true"))
        return QStringList();
    const QString tryExec = unescapeValue(entry.value(QStringLiteral("TryExec")));
    // An entry whose TryExec program is neither found on the search path nor an executable file
    // counts as not installed.
    if (!tryExec.isEmpty() && QStandardPaths::findExecutable(tryExec).isEmpty()
        && !QFileInfo(tryExec).isExecutable())
        return QStringList();
    // Unescaping must come before splitting, as each takes one level of backslashes away: four of
    // them inside quotes become two here and one in the argument.
    const QStringList parts = splitExec(unescapeValue(entry.value(QStringLiteral("Exec"))));
    QStringList args;
    bool fileGiven = false;
    // Codes are replaced after the split, so a path with blanks stays one argument: "app
    // --open=%f" with "/tmp/a b" gives "app" and "--open=/tmp/a b".
    for (const QString &part : parts) {
        // These are dropped whole, since an empty argument in their place would still reach the
        // program.
        if (part == QLatin1String("%i") || part == QLatin1String("%c")
            || part == QLatin1String("%k"))
            continue;
        QString arg;
        for (int i = 0; i < part.size(); ++i) {
            if (part.at(i) != QLatin1Char('%') || i + 1 == part.size()) {
                arg += part.at(i);
                continue;
            }
            const QChar code = part.at(++i);
            // The capital codes stand for a list of files; here the list is the one file.
            if (code == QLatin1Char('f') || code == QLatin1Char('F')) {
                arg += path;
                fileGiven = true;
            } else if (code == QLatin1Char('u') || code == QLatin1Char('U')) {
                arg += QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded);
                fileGiven = true;
            } else if (code == QLatin1Char('%')) {
                arg += QLatin1Char('%');
            }
            // other codes stand for nothing here
        }
        args << arg;
    }
    // A missing Exec key, an unreadable entry and unbalanced quotes all end up here, and
    // openFile() goes on to the next id.
    if (args.isEmpty() || args.first().isEmpty())
        return QStringList();
    // An Exec line without a file code still gets the file, as its last argument: "app -n" becomes
    // "app -n /tmp/a".
    if (!fileGiven)
        args << path;
    return args;
}

// Entries named for the type, in the order the associations give them.
QStringList associatedHandlers(const QStringList &types)
{
    const QStringList lists = associationLists();
    QStringList handlers;
    QStringList removed;
    // Defaults need a pass of their own: a default in the least important list still comes before
    // an added association in the most important one.
    for (const QString &list : lists) {
        const Groups groups = readKeyFile(list);
        for (const QString &type : types)
            handlers
                += desktopIds(groups.value(QStringLiteral("Default Applications")).value(type));
    }
    for (const QString &list : lists) {
        const Groups groups = readKeyFile(list);
        for (const QString &type : types) {
            // Removals gather while the lists are walked, so one hides additions read after it but
            // not an id that a more important list has already added.
            removed += desktopIds(groups.value(QStringLiteral("Removed Associations")).value(type));
            for (const QString &id :
                desktopIds(groups.value(QStringLiteral("Added Associations")).value(type))) {
                if (!removed.contains(id))
                    handlers << id;
            }
        }
    }
    // The caches come last, after the choices in the lists, but respect the removals gathered
    // above. An id may appear more than once, which does not matter to a caller that stops at the
    // first usable one.
    for (const QString &folder :
        QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation)) {
        const Groups cache = readKeyFile(folder + QStringLiteral("/mimeinfo.cache"));
        for (const QString &type : types) {
            for (const QString &id :
                desktopIds(cache.value(QStringLiteral("MIME Cache")).value(type))) {
                if (!removed.contains(id))
                    handlers << id;
            }
        }
    }
    return handlers;
}

} // namespace

namespace ShellOpen {

QStringList commandLine(const QString &entryPath, const QString &path)
{
    return entryCommandLine(entryPath, path);
}

QStringList handlersFor(const QStringList &types)
{
    return associatedHandlers(types);
}

bool openFile(const QString &path)
{
#ifdef Q_OS_WIN
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
#else
    const QFileInfo info(path);
    // Folders and missing paths are refused before a handler is sought.
    if (!info.isFile())
        return false;
    // Made absolute so that %u gives a full file URL and a file name beginning with a dash does
    // not look like an option.
    const QString file = info.absoluteFilePath();
    const QMimeType type = QMimeDatabase().mimeTypeForFile(file);
    QStringList types {type.name()};
    // The lists may name the type by one of its aliases, so those are looked up as well.
    types += type.aliases();
    for (const QString &id : handlersFor(types)) {
        const QString entry = desktopFile(id);
        if (entry.isEmpty())
            continue;
        QStringList args = commandLine(entry, file);
        if (args.isEmpty())
            continue;
        // The first usable entry is the desktop's choice; when its program does not start,
        // the file is not opened by another one behind the user's back.
        const QString program = args.takeFirst();
        // True says that the program was started, not that it could read the file.
        return QProcess::startDetached(program, args);
    }
    return false;
#endif
}

} // namespace ShellOpen
