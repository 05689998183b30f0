#pragma once

#include <QHash>
#include <QMap>
#include <QSettings>
#include <QVariant>

// The one settings file of the program: a UTF-8 INI file in the user folder, readable by its
// owner only. A value equal to its registered default is removed instead of written, so the
// file only holds changes.
class Settings : public QSettings
{
    Q_OBJECT
public:
    explicit Settings(const QString &group = QString(), QObject *parent = nullptr);
    Settings(const QString &filePath, QSettings::Format format, const QString &group,
        QObject *parent = nullptr);
    ~Settings() override;

    void setDefault(const QString &key, const QVariant &value);
    QVariant defaultValue(const QString &key) const;

    virtual QVariant value(const QString &key, const QVariant &defaultValue = QVariant()) const;
    virtual void setValue(const QString &key, const QVariant &value);
    void remove(const QString &key);

    QMap<QString, QVariant> allValues() const;

    // Writes pending changes now; the program's own file stays readable by its owner only.
    void sync();
    // Writes pending changes now; false when the file could not be written this time, which
    // leaves the file as it was.
    bool syncChecked();

    // Where the application's file lives; the application object sets it at start-up and
    // tests point it into a temporary folder.
    static void setSettingsFilePath(const QString &path);
    static QString settingsFilePath();

    // How the program tells the user that its settings could not be written. It is called
    // from the event loop after the first write that failed, and again only after a write
    // has gone through since (or the report was installed anew).
    using WriteFailureReport = void (*)();
    static void setWriteFailureReport(WriteFailureReport report);
    // Tells the user now, unless that was done since the last write that went through.
    static void reportWriteFailure();

    static void clearAll();
    static void clearFile(const QString &filePath);

protected:
    bool event(QEvent *event) override;

private:
    // Writes what is pending; on a failed write the old file stays as it was, byte for byte.
    bool writeKeepingOldFile();
    // key: the key changed, with this store's group.
    void noteChange(const QString &key);
    // Locks the stores for Qt's opening of the file, after writing what other stores on it
    // have pending.
    static QString openingStore(const QString &path);

    QHash<QString, QVariant> defaults;
    // The program's own file, which is kept readable by its owner only.
    bool ownerOnly = false;
    // Set by a write through this object that is not on disk yet.
    bool changed = false;
};
