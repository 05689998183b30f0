#pragma once

#include <QMap>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QDomElement;

// One downloadable entry of the starter and update lists.
struct UpdateItem
{
    QString produktId;
    QString title;
    QString version;
    QString mapId;
    QString fileName;
    QString link;
    QString description;
    QString kind;
    QString target;
    QString hash;
    int size = 0;
    bool isNew = false;
    bool isUpdate = false;

    // Empties every text but the hash and resets size and flags.
    void clear();
};

using UpdateItemPtr = std::shared_ptr<UpdateItem>;

// The item kept under the key, emptied, or a new one.
UpdateItemPtr reusedItem(const QMap<QString, UpdateItemPtr> &items, const QString &key);
// The download an element of a list offers: "link" (and the file name at its end), "size",
// "target", "title", "hash" and "description"; the element's tag becomes the kind.
void readDownloadTexts(UpdateItem &item, const QDomElement &element);
// A size text in decimal; 0 when it is not a number.
int listItemSize(const QString &text);
QString fileNameOfLink(const QString &link);

// The update manager's collections the list readers fill. A null entry under a key means
// nothing is offered for it.
struct UpdateLists
{
    QMap<QString, UpdateItemPtr> updates;
    QMap<QString, UpdateItemPtr> mapUpdates;
    QMap<QString, UpdateItemPtr> newMaps;
    QMap<QString, QStringList> topicMaps;
    // Installed versions by item key, "program" and "database".
    QMap<QString, QString> localVersions;
};

// What the readers ask of the installation. The checks run in the worker thread and must
// only look at files.
struct InstallationInfo
{
    InstallationInfo();

    bool portable = false;
    // The running program's version (CommandLine::versionString).
    QString programVersion;
    // Edition id used where a list names none.
    QString defaultEditionId = QStringLiteral("100001");
    std::function<bool(const QString &)> isEditionInstalled;
    std::function<bool(const QString &)> isThemeInstalled;
};

// The facts of this installation: portable or not (the "standalone" option), the program's
// version, and installed-file checks that only look at files, for the worker threads.
InstallationInfo installationFacts();

// Key of a list item: tag, "#" and id; an empty id becomes the default edition id.
QString itemKey(const QString &tag, QString &id, const QString &defaultEditionId);
