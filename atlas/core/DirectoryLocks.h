#ifndef DIRECTORYLOCKS_H
#define DIRECTORYLOCKS_H

#include <QCoreApplication>
#include <QMap>
#include <QString>

#include <functional>

class QLockFile;

// Keeps two running copies of the program from writing into the same target folders at
// once: one lock file in the download, platform data and material folder each.
class DirectoryLocks
{
    Q_DECLARE_TR_FUNCTIONS(DirectoryLocks)

public:
    enum Kind { DownloadFolder = 123, DataFolder = 124, MaterialFolder = 125 };

    // Maps a product id to the material folder of that edition.
    using MaterialFolderOf = std::function<QString(const QString &productId)>;
    // Shows the "folder blocked" message to the user.
    using Notifier = std::function<void(const QString &title, const QString &text)>;

    DirectoryLocks(const QString &downloadFolder, const QString &dataFolder);
    ~DirectoryLocks();

    DirectoryLocks(const DirectoryLocks &) = delete;
    DirectoryLocks &operator=(const DirectoryLocks &) = delete;

    void setMaterialFolderOf(MaterialFolderOf materialFolderOf);
    void setNotifier(Notifier notifier);

    void setDirectory(int kind, const QString &path);
    void setProduktDirectory(const QString &productId);
    QString directory(int kind) const { return m_directories.value(kind); }

    QString lockFilePath(int kind) const;
    QLockFile *lockFor(int kind, bool create);

    // True when the folder is blocked (the user has been told); false when the lock was
    // taken or the kind has no lock file.
    bool tryLock(int kind, const QString &title);
    bool tryLockAll(const QString &title);
    void unlockAll();

    static QString lockDetails(QLockFile *lock);

private:
    QMap<int, QLockFile *> m_locks;
    QMap<int, QString> m_directories;
    MaterialFolderOf m_materialFolderOf;
    Notifier m_notifier;
};

#endif // DIRECTORYLOCKS_H
