#pragma once

#include <QObject>
#include <QPixmap>
#include <QString>
#include <QStringList>
#include <memory>

class QDomDocument;
class QDomElement;
class Settings;
class ZRViewControl;

// Header of a scene document: title, description, edition, version and preview picture.
struct SzeneInfo
{
    QString path;
    QString titel;
    QString description;
    QString produkt;
    QString version;
    QPixmap preview;
    int sceneCount = 0;

    void clear() { *this = SzeneInfo(); }
};

// Edition, version and the map ids of the views of a scene document.
struct SzeneMapIds
{
    QString produkt;
    QString version;
    QStringList mapIds;
};

// Saves and opens the scene documents of the running edition and keeps the list of scene
// files it wrote ("szene/dirs" in the settings).
class Szene : public QObject
{
    Q_OBJECT
public:
    // Ids of the save-scene form and of the scene-loaded toolbar command.
    enum Id { Loaded = 5731, Save = 5732, Cancel = 5733 };

    explicit Szene(QObject *parent = nullptr);
    ~Szene() override;

    // The document itself.
    bool writeSzene(const QString &path);
    bool readSzene(const QString &path, int index);
    SzeneInfo *readSzeneInfo(const QString &path);
    // False, the record untouched, when the header cannot be read: such a file names no
    // edition at all, not the default one.
    static bool readSzeneMapIds(const QString &path, SzeneMapIds *record);
    // Called before a save of the scene at path: removes what an earlier save of it, ended
    // before its rename, left (as its hidden marker names it by device and inode), and nothing
    // else.
    static void removeLeftOverOfKilledSave(const QString &path);
    // Why the scene at path cannot be opened, said as opening it would (logged only for the
    // last scene, which opens unasked).
    void reportUnreadable(const QString &path);
    static QStringList szeneMapIds(const QString &path);
    SzeneInfo *szeneInfo();
    // Whether a scene file is above the size the program reads, and the message that says so
    // to the user who chose it (only logged for the last scene, which opens unasked).
    static bool isTooLarge(const QString &path);
    static void reportTooLarge(const QString &path);

    // Saving and opening.
    void loadDirs();
    // Writes the scene list to the settings file; false when the file could not be written.
    bool saveDirs();
    QString szenePath(const QString &name) const;
    // The file that saveSzene writes for a name or full path from the save form.
    QString savePath(const QString &name) const;
    // The scene the program writes itself at shut-down, not any name that contains its words.
    static bool isLastScene(const QString &path);
    QString existingSzenePath(const QString &name, bool &exists) const;
    void saveSzene(const QString &name);
    void saveStarterSzene(const QString &mapId);
    bool selectSzene(const QString &path, bool remove);
    bool checkSzeneExists(const QString &path);
    void openOrRemoveSzene(const QString &path, bool remove);
    void addToSzeneList(const QString &path, const QStringList &paths);
    int removeFromSzeneList(const QString &path);
    QStringList szeneFiles(int kind);
    void nextSzene();

    QStringList szeneList() const { return m_szeneList; }
    QString currentPath() const { return m_currentPath; }
    bool viewApplied() const { return m_viewApplied; }
    bool withPreview() const { return m_withPreview; }
    void setWithPreview(bool on) { m_withPreview = on; }
    // The view control documents are applied to and written from; the running edition's
    // unless one is set.
    void setViewControl(ZRViewControl *control) { m_viewControl = control; }

    // The user's and the publisher's scene folders of the running edition.
    static QString userSzeneFolder();
    static QString publisherSzeneFolder();

signals:
    void signalSzeneLaden(int id);

public slots:
    void slotClickedItem(int id);

private slots:
    void slotDroppedFile(const QString &) { }
    void slotSave();

private:
    static void logIfTooLarge(const QString &path);
    // The document at path, or false after saying why it cannot be read.
    bool parseSzeneFile(const QString &path, QDomDocument *document);
    ZRViewControl *viewControl() const;

    QString m_currentPath;
    bool m_viewApplied = false;
    std::unique_ptr<Settings> m_settings;
    QStringList m_szeneList;
    bool m_withPreview = true;
    std::unique_ptr<SzeneInfo> m_info;
    int m_nextStep = 1;
    ZRViewControl *m_viewControl = nullptr;
};
