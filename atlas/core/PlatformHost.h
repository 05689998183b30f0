// What the parts below the shell ask of the start-up controller: the edition context and the
// edition manager it owns, its icons, the start screen's tile, an atlas switch and the exit.
// The shell's controller implements it and installs the accessor at start.
#pragma once

class IconStore;
class QString;
class QWidget;
class ZRProduktManager2;

class PlatformHost
{
public:
    using Access = PlatformHost *(*)();

    // The running program's controller, created on first use; null where no program runs.
    static PlatformHost *current();
    static void install(Access access);

    // Whether the edition context exists yet (asking never creates it).
    virtual bool hasProdukt() const = 0;
    virtual bool hasProduktManager() const = 0;
    // The edition manager, created on first use.
    virtual ZRProduktManager2 *produktManager() = 0;
    // The start screen's edition tile while the start screen is up, else null.
    virtual QWidget *shownSplashTile() = 0;
    virtual IconStore *iconStore() = 0;
    virtual bool switchAtlas(const QString &atlasId, const QString &sceneFile) = 0;
    // Runs the exit question and, when accepted, the shut-down.
    virtual void requestExit() = 0;

protected:
    virtual ~PlatformHost() = default;
};
