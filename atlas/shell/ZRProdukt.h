#pragma once

#include "core/ProduktContext.h"
#include "products/ProduktParser.h"
#include "shell/ZRSkinManager.h"

#include <QMap>
#include <QObject>
#include <memory>

class IconStore;
class LektionenManager;
class SGCatalog;
class Szene;
class VZCatalog;
class ZRMapManager;
class ZRViewControl;

// The context of the atlas edition that runs: its path table (the base), the managers of the
// edition created on first use, the start of an edition and the end of the program, and the
// cursor tables of the map views.
class ZRProdukt : public QObject, public ProduktContext
{
    Q_OBJECT
public:
    // Codes of signalAtlasCode.
    enum AtlasCode { AlreadyRunning = 1, SavingSceneFirst = 3 };

    ZRProdukt();
    ~ZRProdukt() override;

    ZRViewControl *viewControl() override;
    VZCatalog *vzCatalogue() override;
    SGCatalog *sgCatalogue() override;
    ZRSkinManager *skinManager() override;
    bool hasSkinManager() const override { return m_skinManager != nullptr; }
    ZRMapManager *mapManager() override;
    bool hasMapManager() const override { return m_mapManager != nullptr; }
    IconStore *iconStore() override;
    // Created on first use, kept until the program ends.
    LektionenManager *lektionenManager() override;
    bool hasLektionenManager() const override { return m_lektionenManager != nullptr; }
    Szene *szene() override;
    bool hasSzene() const override { return m_szene != nullptr; }

    QString produktInfoId() const override;
    QString produktTitle() const override;
    bool hasCurrentEdition() const override { return m_hasCurrent; }

    QCursor toolCursor(int id) const override;
    QCursor viewCursor(int id) const override;

    void startProdukt(const ProduktInfo &entry);
    void initEdition();
    void initDesign();
    void createCursors();
    void reloadCatalogues() override;
    void saveMaterialPath() override;
    bool saveSettings() override;
    void stopWorkers() override;
    void retranslate();
    void exitApplication();

    // Set when the first edition finished its initialisation; from then on the product
    // context asks the exit question itself.
    bool initialized = false;

signals:
    void signalAtlasCode(int code);

public slots:
    void slotShutdown();
    void slotShowUp(const QString &file);
    void slotSaveStarterSzene();
    void slotContinueInitialize();
    void slotFinishedAll();

private:
    std::unique_ptr<VZCatalog> m_vzCatalogue;
    std::unique_ptr<SGCatalog> m_sgCatalogue;
    std::unique_ptr<ZRMapManager> m_mapManager;
    std::unique_ptr<ZRSkinManager> m_skinManager;
    std::unique_ptr<IconStore> m_iconStore;
    std::unique_ptr<Szene> m_szene;
    std::unique_ptr<LektionenManager> m_lektionenManager;
    ZRViewControl *m_viewControl = nullptr;
    // A copy of the edition manager's record: the list may be reloaded under it.
    ProduktInfo m_current;
    bool m_hasCurrent = false;
    // A second start that came before the main window was up; shown once it is.
    bool m_showUpPending = false;
    QString m_pendingShowUpFile;
    QMap<int, QCursor> m_toolCursors;
    QMap<int, QCursor> m_viewCursors;
};
