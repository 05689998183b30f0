// The running edition's context as the parts below the shell see it: its path table (the
// base) and the managers, catalogues, views and cursors of the edition. The shell's product
// context implements it; parts reach it through AppContext.
#pragma once

#include "core/ProduktFileStructure.h"

#include <QCursor>

class IconStore;
class LektionenManager;
class MainWindowHost;
class SGCatalog;
class Szene;
class VZCatalog;
class ZRMapManager;
class ZRViewControl;

class ProduktContext : public ProduktFileStructure
{
public:
    virtual ZRViewControl *viewControl() = 0;
    virtual VZCatalog *vzCatalogue() = 0;
    virtual SGCatalog *sgCatalogue() = 0;
    // The main window, created on first use.
    virtual MainWindowHost *skinManager() = 0;
    virtual bool hasSkinManager() const = 0;
    virtual ZRMapManager *mapManager() = 0;
    virtual bool hasMapManager() const = 0;
    virtual IconStore *iconStore() = 0;
    // Created on first use, kept until the program ends.
    virtual LektionenManager *lektionenManager() = 0;
    virtual bool hasLektionenManager() const = 0;
    virtual Szene *szene() = 0;
    virtual bool hasSzene() const = 0;

    virtual QString produktInfoId() const = 0;
    virtual QString produktTitle() const = 0;
    virtual bool hasCurrentEdition() const = 0;

    virtual QCursor toolCursor(int id) const = 0;
    virtual QCursor viewCursor(int id) const = 0;

    virtual void reloadCatalogues() = 0;
    virtual void saveMaterialPath() = 0;
    // False when a part of the settings could not be written.
    virtual bool saveSettings() = 0;
    virtual void stopWorkers() = 0;

protected:
    ProduktContext() = default;
    ~ProduktContext() override = default;
};

// Rules of the editions that share their double pages above page 30 with one shared edition.
bool isSharedPageProduct();
QString replaceProduktId(const QString &text, const QString &replacement);
QString sharedPagePathToProduct(const QString &id);
QString productPagePathToShared(const QString &id);
