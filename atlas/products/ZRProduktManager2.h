#pragma once

#include "core/ProduktFileStructure.h"
#include "products/ProduktParser.h"

#include <QByteArray>
#include <QMap>
#include <QObject>
#include <QStringList>
#include <memory>

class Produktansicht;
class ProduktWidget2;
class Settings;
class SimpleDownloadManager;
class VersionParser;
class ZRProduktSelectWidget;

// The publisher's edition list: loaded at start-up from the kept list file and the content
// server, with the editions' cover pictures. Owns the tile list and the selection window and
// turns a tile's select button into the start of that edition.
class ZRProduktManager2 : public QObject, public ProduktFileStructure
{
    Q_OBJECT
public:
    // Codes of signalProduktCode.
    enum ProduktCode { ListUnavailable = 1, ListReady = 2 };
    // Step codes of nextStep: the manager's own and the workers' result codes.
    enum Step {
        NoStep = 0,
        LocalListUnreadable = 1,
        LocalListInvalid = 2,
        ListHashFailed = 3,
        ListEmpty = 4,
        ListWrongRoot = 5,
        ListUnusable = 6,
        VersionHashFailed = 7,
        VersionUnusable = 8,
        VersionNetworkError = 9,
        VersionRead = 10,
        ListNetworkError = 11,
        ThumbnailsDone = 12,
        ListParsed = 13
    };
    // Kinds of request().
    enum RequestKind { VersionQuery = 5, ServerList = 7, LocalList = 9 };

    explicit ZRProduktManager2(QObject *parent = nullptr);
    ~ZRProduktManager2() override;

    void loadProdukte();
    void nextStep(int code);
    void request(int kind, const QString &argument);

    QMap<QString, ProduktInfo> &produkte() { return m_produkte; }
    ProduktInfo *produkt(const QString &id);
    bool hasProdukt(const QString &id) const;
    ProduktInfo *findProdukt(const QString &id);
    QString knownProduktId(const QString &id);
    QString produktTitle(const QString &id);
    ProduktInfo *currentProdukt();
    QString currentProduktId() const { return m_currentProduktId; }
    void setCurrentProduktId(const QString &id) { m_currentProduktId = id; }
    bool hasCurrentProdukt() const { return !m_currentProduktId.isEmpty(); }
    void flagSelected(const QString &id);

    Settings *settings() const { return m_settings.get(); }
    void loadSettings();
    void saveSettings();
    void saveMaterialPath();

    ProduktWidget2 *produktWidget();
    ZRProduktSelectWidget *selectWidget();
    bool hasSelectWidget() const { return m_selectWidget != nullptr; }
    void fillTiles();
    void refreshProductTile(const QString &id);
    bool selectEdition(const QString &id);
    void applyEdition(const QString &id);
    Produktansicht *currentTile();
    void retranslate();
    void stopWorkers();
    void deleteWorkers();
    void clearProdukte();

    int step() const { return m_step; }
    bool thumbnailRefresh() const { return m_thumbnailRefresh; }
    QString localListVersion() const { return m_localListVersion; }
    // Where the edition pictures are kept: the platform theme folder.
    static QString thumbnailFolder();
    // The file name of a thumbnail address: the last segment of its path.
    static QString thumbnailFileName(const QString &url);
    static bool isPlainPictureName(const QString &name);

    // Set before code 1: the start-up controller ends the program on it.
    bool quitOnFailure = false;
    // The last transfer error of either worker, for the message that explains a code 1.
    int lastErrorCode = 0;
    QString lastErrorText;

signals:
    void signalStart();
    void signalProduktCode(int code);

public slots:
    void slotWorkerFinished(int code);
    void slotButtonClicked(const QString &id, int buttonId);
    void slotFinished(int index, const QByteArray &hash);

private:
    ProduktParser *listWorker();
    VersionParser *versionWorker();
    SimpleDownloadManager *downloadManager();
    void dropDownloadManager();
    void downloadThumbnails();
    void finishLoading();

    int m_step = NoStep;
    QMap<QString, ProduktInfo> m_produkte;
    QString m_localListVersion;
    bool m_thumbnailRefresh = false;
    std::unique_ptr<Settings> m_settings;
    QString m_currentProduktId;
    ProduktWidget2 *m_produktWidget = nullptr;
    std::unique_ptr<ZRProduktSelectWidget> m_selectWidget;
    SimpleDownloadManager *m_downloadManager = nullptr;
    QStringList thumbnailUrls;
    QByteArray localListData;
    std::unique_ptr<ProduktParser> m_listWorker;
    std::unique_ptr<VersionParser> m_versionWorker;
};
