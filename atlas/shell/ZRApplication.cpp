#include "shell/ZRApplication.h"

#include "TerminationSignals.h"
#include "catalogue/ZRMapManager.h"
#include "core/AppOptions.h"
#include "core/ClientConfig.h"
#include "core/FileHelpers.h"
#include "core/LogDevice.h"
#include "core/Messages.h"
#include "core/NetworkProbe.h"
#include "core/ProcessUtils.h"
#include "core/ProductNumbers.h"
#include "core/Settings.h"
#include "mainwindow/kit/Toolbar.h"
#include "mainwindow/skin/IconStore.h"
#include "mainwindow/skin/MyUI.h"
#include "mainwindow/skin/SkinColors.h"
#include "mainwindow/skin/SystemDialogs.h"
#include "mapview/ZRViewControl.h"
#include "products/Copier.h"
#include "products/UpdateManager.h"
#include "products/ZRNetworkManager.h"
#include "shell/MessageWidget.h"
#include "shell/ZRPlattform2.h"
#include "shell/ZRProdukt.h"
#include "shell/ZRSkinManager.h"

#include <QApplication>
#include <QDebug>
#include <QDesktopWidget>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QGLFormat>
#include <QMessageBox>
#include <QOpenGLContext>
#include <QScreen>
#include <QStandardPaths>
#include <QTimer>

namespace {

const char separatorLine[]
    = "//=====================================================================//";
const char legacyName[] = "Veltmar Weltatlas digital";

QString sep()
{
    return QString(QDir::separator());
}

// The system is older than Windows 7. There is no such system on Linux, so the check passes.
bool isOlderThanWindows7()
{
    return false;
}

// Files below a folder whose suffix equals the given one exactly, skipping "__MACOSX" folders.
void collectFilesWithSuffix(const QString &folder, const QString &suffix, QStringList &files)
{
    const QDir dir(folder);
    if (!dir.exists())
        return;
    const QFileInfoList entries
        = dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::DirsFirst | QDir::Name);
    for (const QFileInfo &entry : entries) {
        if (entry.isDir() && !entry.isSymLink()) {
            if (entry.baseName() != QLatin1String("__MACOSX"))
                collectFilesWithSuffix(entry.filePath(), suffix, files);
        } else if (entry.isFile() && entry.fileName().section(QLatin1Char('.'), -1) == suffix
            && entry.fileName().contains(QLatin1Char('.'))) {
            files.append(entry.filePath());
        }
    }
}

} // namespace

QString defaultProductId()
{
    return QLatin1String(ProductNumbers::defaultEdition);
}

QString openGLVersionText(int flags)
{
    static const struct
    {
        QGLFormat::OpenGLVersionFlag flag;
        const char *text;
    } rows[] = {
        {QGLFormat::OpenGL_Version_1_1, "1.1"},
        {QGLFormat::OpenGL_Version_1_2, "1.2"},
        {QGLFormat::OpenGL_Version_1_3, "1.3"},
        {QGLFormat::OpenGL_Version_1_4, "1.4"},
        {QGLFormat::OpenGL_Version_1_5, "1.5"},
        {QGLFormat::OpenGL_Version_2_0, "2.0"},
        {QGLFormat::OpenGL_Version_2_1, "2.1"},
        {QGLFormat::OpenGL_Version_3_0, "3.0"},
        {QGLFormat::OpenGL_Version_3_1, "3.1"},
        {QGLFormat::OpenGL_Version_3_2, "3.2"},
        {QGLFormat::OpenGL_Version_3_3, "3.3"},
        {QGLFormat::OpenGL_Version_4_0, "4.0"},
        {QGLFormat::OpenGL_Version_4_1, "4.1"},
        {QGLFormat::OpenGL_Version_4_2, "4.2"},
        {QGLFormat::OpenGL_Version_4_3, "4.3 oder höher"},
    };
    QString text;
    for (const auto &row : rows) {
        if (flags & row.flag)
            text = QString::fromUtf8(row.text);
    }
    return text;
}

int openGLVersionFlags()
{
    // Qt's own query makes a context it never checks and dies where none can be made (no GLX,
    // the offscreen platform); a context that can fail gives "no version" there instead, and
    // its format carries the version the driver granted.
    QOpenGLContext context;
    if (!context.create() || context.isOpenGLES())
        return 0;
    const QPair<int, int> version = context.format().version();
    static const struct
    {
        int major, minor;
        QGLFormat::OpenGLVersionFlag flag;
    } rows[] = {
        {1, 1, QGLFormat::OpenGL_Version_1_1},
        {1, 2, QGLFormat::OpenGL_Version_1_2},
        {1, 3, QGLFormat::OpenGL_Version_1_3},
        {1, 4, QGLFormat::OpenGL_Version_1_4},
        {1, 5, QGLFormat::OpenGL_Version_1_5},
        {2, 0, QGLFormat::OpenGL_Version_2_0},
        {2, 1, QGLFormat::OpenGL_Version_2_1},
        {3, 0, QGLFormat::OpenGL_Version_3_0},
        {3, 1, QGLFormat::OpenGL_Version_3_1},
        {3, 2, QGLFormat::OpenGL_Version_3_2},
        {3, 3, QGLFormat::OpenGL_Version_3_3},
        {4, 0, QGLFormat::OpenGL_Version_4_0},
        {4, 1, QGLFormat::OpenGL_Version_4_1},
        {4, 2, QGLFormat::OpenGL_Version_4_2},
        {4, 3, QGLFormat::OpenGL_Version_4_3},
    };
    int flags = 0;
    for (const auto &row : rows) {
        if (version >= qMakePair(row.major, row.minor))
            flags |= row.flag;
    }
    return flags;
}

QString openGLVersionText()
{
    return openGLVersionText(openGLVersionFlags());
}

double screenDpi()
{
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        return screen->logicalDotsPerInchX();
    return 96.0;
}

double dpiScale()
{
    return screenDpi() / 96.0;
}

namespace {

// The toolbar's questions, answered from the running application and its product.
class ApplicationToolbarHost : public ToolbarHost
{
public:
    bool websiteAllowed() const override { return !app()->options()->isBavaria(); }
    bool isFavorite(const QString &mapId) const override
    {
        return app()->produkt()->mapManager()->isFavorite(mapId);
    }
    void uncoupleViews() override
    {
        ZRViewControl *control = app()->produkt()->viewControl();
        if (control && control->viewsCoupled())
            control->setViewsCoupled(false);
    }

private:
    static ZRApplication *app() { return ZRApplication::instance(); }
};

ApplicationToolbarHost toolbarHost;

} // namespace

ZRApplication::ZRApplication(const QStringList &arguments, int &argc, char **argv)
    : BasisApplication(arguments, argc, argv)
{
    Toolbar::setHost(&toolbarHost);
    QStringList list = arguments;
    if (!list.isEmpty() && list.first().contains(QLatin1String(".zr"))) {
        list.append(QStringLiteral("loadfile"));
        list.append(shortPathOfFirstArgument());
        list.removeFirst();
    }
    if (list.contains(QStringLiteral("-tutor")))
        list << QStringLiteral("tutor") << QStringLiteral("on");
    if (list.contains(QStringLiteral("-autor")))
        list << QStringLiteral("autor") << QStringLiteral("on");
    if (list.contains(QStringLiteral("-logzr")))
        list << QStringLiteral("logfile") << QStringLiteral("logfile.txt")
             << QStringLiteral("loglevel") << QStringLiteral("debug");
    if (list.contains(QStringLiteral("-clientmode")))
        clientMode = true;
    parseCommandLine(list);

    if (isPortableInstallation()) {
        QDir::setCurrent(applicationDirPath());
        userPathOverride = QStringLiteral(".");
    }
    Settings::setSettingsFilePath(settingsFilePath());
    Settings::setWriteFailureReport([] {
        if (ZRApplication *a = instance())
            a->showSettingsNotSaved();
    });

    connect(this, &Application::signalRunning, plattform(), &ZRPlattform2::slotRunning);
}

ZRApplication *ZRApplication::instance()
{
    return qobject_cast<ZRApplication *>(QCoreApplication::instance());
}

ZRProdukt *ZRApplication::currentProdukt()
{
    ZRApplication *a = instance();
    return a ? a->produkt() : nullptr;
}

ZRSkinManager *ZRApplication::currentMainWindow()
{
    ZRProdukt *p = currentProdukt();
    return p && p->hasSkinManager() ? p->skinManager() : nullptr;
}

ZRApplication::~ZRApplication()
{
    Toolbar::setHost(nullptr);
    delete m_terminationSignals;
    delete m_options;
    // The update check's workers go before the network manager they send through.
    delete m_updateManager;
    m_updateManager = nullptr;
    delete m_networkManager;
    delete m_plattform;
    delete m_copier;
    delete m_networkProbe;
}

bool ZRApplication::eventFilter(QObject *watched, QEvent *event)
{
    return BasisApplication::eventFilter(watched, event);
}

void ZRApplication::setScale(double x)
{
    m_scale = x;
    m_halfScale = x * 0.5;
    MyUI::setScale(x);
}

QString ZRApplication::settingsFilePath() const
{
    // Entry 16 of the table, also before the table is filled.
    return QDir::toNativeSeparators(
        userFolder(false) + sep() + applicationName() + QStringLiteral(".conf"));
}

void ZRApplication::useUserFolder(const QString &folder)
{
    userPathOverride = folder;
    Settings::setSettingsFilePath(settingsFilePath());
}

ZRPlattform2 *ZRApplication::plattform()
{
    if (!m_plattform)
        m_plattform = new ZRPlattform2;
    return m_plattform;
}

ZRProdukt *ZRApplication::produkt()
{
    return plattform()->produkt();
}

AppOptions *ZRApplication::options()
{
    if (!m_options)
        m_options = new AppOptions;
    return m_options;
}

ZRNetworkManager *ZRApplication::networkManager()
{
    if (!m_networkManager)
        m_networkManager = new ZRNetworkManager;
    return m_networkManager;
}

Copier *ZRApplication::copier()
{
    if (!m_copier)
        m_copier = new Copier;
    return m_copier;
}

UpdateManager *ZRApplication::updateManager()
{
    if (!m_updateManager) {
        m_updateManager = new UpdateManager;
        m_updateManager->setInstallation(installationFacts());
    }
    return m_updateManager;
}

bool ZRApplication::isNetworkConnected()
{
    if (!m_networkProbe)
        m_networkProbe = new NetworkProbe;
    return m_networkProbe->probe();
}

void ZRApplication::retranslate()
{
    if (m_plattform)
        m_plattform->retranslate();
    if (m_networkManager)
        m_networkManager->retranslate();
}

void ZRApplication::powerStateChanged(bool resumed)
{
    // Only a main window that exists has views to tell.
    if (m_plattform && m_plattform->hasProdukt() && m_plattform->produkt()->hasSkinManager())
        m_plattform->produkt()->skinManager()->setViewsSuspended(!resumed);
}

void ZRApplication::saveState()
{
    bool saved = !m_plattform || m_plattform->saveSettings();
    if (m_networkManager)
        m_networkManager->saveSettings();
    if (m_options)
        saved = m_options->save() && saved;
    if (!saved)
        reportSettingsNotSaved();
    BasisApplication::saveState();
}

void ZRApplication::reportSettingsNotSaved()
{
    qWarning() << "the settings could not be saved:" << Settings::settingsFilePath();
    Settings::reportWriteFailure();
}

void ZRApplication::showSettingsNotSaved()
{
    // An end asked for by the system (log-out, a signal) must not wait for an answer.
    if (exitWithoutQuestion || !messageWidget())
        return;
    messageWidget()->critical(m_plattform ? m_plattform->topWidget() : nullptr, tr("Fehler"),
        tr("Die Einstellungen konnten nicht gespeichert werden (ist der Datenträger voll?): "
           "\"%1\"")
            .arg(QDir::toNativeSeparators(
                QFileInfo(Settings::settingsFilePath()).absoluteFilePath())),
        QMessageBox::Ok);
}

QString ZRApplication::legacyPath(const QString &path)
{
    return QString(path).replace(applicationName(), QLatin1String(legacyName));
}

void ZRApplication::removeLegacyFolder(const QString &path)
{
    const QString legacy = legacyPath(path);
    // A path without the application name has no older twin; deleting it would delete the
    // current folder.
    if (legacy == path)
        return;
    if (QFileInfo(legacy).isDir())
        QDir(legacy).removeRecursively();
}

void ZRApplication::renameLegacyFolder(const QString &path)
{
    const QString legacy = legacyPath(path);
    if (legacy == path)
        return;
    if (QFileInfo(legacy).isDir())
        QDir().rename(legacy, path);
}

void ZRApplication::migrateDataFolder(const QString &dataFolder)
{
    const QString d = QDir::toNativeSeparators(dataFolder);
    const QString l = legacyPath(d);
    if (l == d || !QFileInfo(l).isDir())
        return;

    // The older edition catalogue and the downloaded archives of the older folder go; files of
    // the current folder take their place. Nothing is deleted before the copy has fully
    // succeeded, so a failed copy leaves both folders as they were.
    const QString material = QDir::toNativeSeparators(l + sep() + QStringLiteral("Material"));
    QStringList stale;
    const QString catalogue
        = QDir::toNativeSeparators(material + sep() + QStringLiteral("Ressourcen") + sep()
            + QStringLiteral("zr1_") + defaultProductId() + QStringLiteral(".xml"));
    if (QFileInfo::exists(catalogue))
        stale.append(catalogue);
    collectFilesWithSuffix(material, QStringLiteral("zip"), stale);

    if (QFileInfo(d).isDir()) {
        QStringList fromCurrent;
        for (const QString &file : stale) {
            const QString relative = QDir(l).relativeFilePath(file);
            if (QFileInfo::exists(QDir(d).filePath(relative)))
                fromCurrent.append(file);
        }
        if (!movePath(d, l))
            return;
        for (const QString &file : stale) {
            if (!fromCurrent.contains(file))
                QFile::remove(file);
        }
        QDir(d).removeRecursively();
    } else {
        for (const QString &file : stale)
            QFile::remove(file);
    }
    renameLegacyFolder(d);
}

int ZRApplication::initialize()
{
    // A language named on the command line is in force from the first box on: the boxes of a
    // start that finds no usable folder come before the base step sets it.
    const QString lang = commandLineOptions.value(QStringLiteral("lang"));
    if (!lang.isEmpty())
        setLanguage(lang);

    if (!isPortableInstallation()) {
        removeLegacyFolder(userFolder(false));
        migrateDataFolder(dataFolder());
        renameLegacyFolder(
            getdir(QStandardPaths::DocumentsLocation, applicationName(), QString(), false));
    }

    fillTable();
    Settings::setSettingsFilePath(settingsFilePath());
    ClientConfig::setFilePath(path(ClientConfigFile));

    dataFolderValid = true;
    const QString user = userFolder(true);
    if (!isFolderWritable(user)) {
        const QString fallback = fallbackUserFolder();
        if (fallback.isEmpty()) {
            dataFolderValid = false;
            return 1;
        }
        useUserFolder(fallback);
    }

    const bool settingsExist = QFileInfo::exists(path(SettingsFile));
    options()->load(settingsExist);
    // Read once the user folder is settled and the options know whether this is a first start:
    // the configuration's material folder is written into the settings file in use, and that
    // write must not make a first start look like a later one.
    loadClientConfig();
    // Another content server than the publisher's (a school's mirror, a test server).
    const QString server
        = Settings(QStringLiteral("optionen")).value(QStringLiteral("contentserver")).toString();
    if (!server.isEmpty())
        ZRNetworkManager::setContentServer(server);
    // Bounds of every content-server transfer; a value of 0 or none keeps the default.
    const Settings optionen(QStringLiteral("optionen"));
    const qint64 idleSeconds = optionen.value(QStringLiteral("transferidle")).toLongLong();
    ZRNetworkManager::setTransferIdleTimeout(int(qBound<qint64>(0, idleSeconds, 86400) * 1000));
    const qint64 limitKb = optionen.value(QStringLiteral("listlimit")).toLongLong();
    ZRNetworkManager::setListReplyLimit(qBound<qint64>(0, limitKb, qint64(1) << 30) * 1024);

    loadSkinColors(path(ColourFile), false);
    startIconStore()->loadSkinFile(-1, path(SkinFile));
    setApplicationStyle(this);

    return BasisApplication::initialize();
}

void ZRApplication::loadClientConfig()
{
    ClientConfig *config = options()->clientConfig();
    if (ClientConfig::exists()) {
        config->clear();
        if (config->load()) {
            if (config->clientMode()) {
                commandLineOptions.insert(QStringLiteral("clientmode"), QString());
                clientMode = true;
            }
            if (!config->materialPath().isEmpty()) {
                // The edition's path table reads its material folder from this key when the
                // edition starts.
                Settings produkt(QStringLiteral("produkt"));
                produkt.setValue(QStringLiteral("materialpath"), config->materialPath());
            }
        }
        return;
    }
    clientMode = false;
    config->clear();
}

int ZRApplication::exec()
{
    logLine(LogInfo, QLatin1String(separatorLine));
    logLine(LogNotice,
        applicationName()
            + QStringLiteral(" %1 using Qt %2").arg(versionString(), QStringLiteral("5.9.3")));

    plattform()->showSplash();

    if (!dataFolderValid) {
        QMessageBox::information(plattform()->topWidget(), applicationName(),
            QObject::tr("Es wurde kein gültiger Datenordner angegeben. Bitte starten Sie das "
                        "Programm neu."),
            QMessageBox::Ok);
        return -4;
    }
    if (!startIconStore()->skinLoaded()) {
        QMessageBox::information(plattform()->topWidget(), applicationName(),
            QObject::tr("Die Initialisierung des Themen Design ist fehlgeschlagen: \"%1\"")
                .arg(QDir::toNativeSeparators(QFileInfo(path(SkinFile)).path())),
            QMessageBox::Ok);
        return -3;
    }
    if (isOlderThanWindows7()) {
        messageWidget()->information(plattform()->topWidget(), tr("Information"),
            tr("Diese Software läuft ab Windows 7 und höher!"), QMessageBox::Ok);
        return 0;
    }
    const int glFlags = openGLVersionFlags();
    if (!(glFlags & QGLFormat::OpenGL_Version_2_1)) {
        const QString version = openGLVersionText(glFlags);
        QString text = version.isEmpty()
            ? tr("Für diese Anwendung ist ihre Grafikkartenkonfiguration nicht ausreichend!")
            : tr("Für diese Anwendung ist ihre Grafikkartenkonfiguration mit der OpenGL Version "
                 "%1 nicht ausreichend!")
                  .arg(version);
        text += QLatin1Char('\n')
            + tr("Bitte überprüfen Sie auf der Internetseite Ihres Grafikkartenherstellers (z.B. "
                 "Nvidia, AMD bzw. ATI oder Intel), ob eine aktuellere Treiberversion mit einer "
                 "OpenGL Unterstützung ab Version 2.1 zur Verfügung steht.");
        messageWidget()->information(plattform()->topWidget(),
            tr("Fehler beim Starten der Software!"), text, QMessageBox::Ok);
        return 0;
    }
    if (checkArguments() == 1)
        return 1;
    // From the moment the process-id file can exist, a request to end must take the exit path
    // that removes it.
    m_terminationSignals = new TerminationSignals([this] {
        exitWithoutQuestion = true;
        // The system waits only seconds before it kills the program: no box may hold the end.
        // One the end itself raises (a save on a full disk) goes to the log instead.
        Messages::holdForEnd();
        // A box the end already waits on is closed; any other open box ends with the event
        // loops once the end is done.
        if (closing) {
            const QWidgetList windows = QApplication::topLevelWidgets();
            for (QWidget *window : windows) {
                if (auto *box = qobject_cast<QMessageBox *>(window); box && box->isVisible()) {
                    qWarning().noquote() << "closed, the program is ending:" << box->windowTitle()
                                         << "-" << box->text();
                    box->reject();
                }
            }
        }
        plattform()->slotExitApplication();
    });
    if (checkDuplicateProcess())
        return 1;
    // The stored proxy choice is read and in force from the start, whichever window comes
    // first; without it a start straight into the edition left the network pages empty.
    networkManager();

    processEvents();
    QTimer::singleShot(0, this, &Application::slotOnEventLoopStarted);
    const int rc = Application::exec();

    QFile::remove(pidFilePath);
    logLine(LogNotice,
        applicationName() + QStringLiteral(" is exiting cleanly (return code %1).").arg(rc));
    logLine(LogInfo, QLatin1String(separatorLine));
    return rc;
}

int ZRApplication::checkArguments()
{
    QString message;
    if (validateOptions(message))
        return -1;
    messageWidget()->critical(plattform()->topWidget(),
        tr("%1 : Ungültiges Argument").arg(applicationName()), message, QMessageBox::Ok);
    return 1;
}

bool ZRApplication::checkDuplicateProcess()
{
    pidFilePath = path(PidFile);
    bool end = false;
    if (isPidFileProcessRunning(pidFilePath)) {
        logLine(LogWarn,
            QStringLiteral("Detected another process with pid %1. Is ")
                    .arg(readPidFile(pidFilePath))
                + applicationName() + QStringLiteral(" already running?"));
        const int answer = messageWidget()->critical(plattform()->topWidget(),
            tr("%1 wird bereits ausgeführt").arg(applicationName()),
            tr("Diese Anwendung läuft möglicherweise bereits. Möchten Sie dennoch fortfahren?"),
            QMessageBox::Yes | QMessageBox::No);
        if (answer != QMessageBox::Yes) {
            logLine(LogError,
                QStringLiteral("Exiting duplicate ") + applicationName()
                    + QStringLiteral(" process."));
            end = true;
        }
    } else if (QFileInfo::exists(pidFilePath)) {
        messageWidget()->information(plattform()->topWidget(), tr("Information"),
            tr("Das Programm wurde möglicherweise nicht korrekt beendet. Es werden nun die "
               "Standardeinstellungen geladen."),
            QMessageBox::Ok);
        options()->setDefaults();
    }
    // A declined start leaves the running instance's id in place.
    if (!end)
        writePidFile(pidFilePath);
    return end;
}
