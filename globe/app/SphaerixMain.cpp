#include "app/SphaerixMain.h"

#include "TerminationSignals.h"
#include "app/CQGL_VeltmarZedore.h"
#include "app/InstanceHandOver.h"
#include "util/CPaths.h"
#include "util/FileUtil.h"
#include "util/GlobalValues.h"
#include "util/MessageBoxes.h"
#include "util/ShellFolders.h"
#include "util/TraceHooks.h"

#include <QDir>
#include <QFile>
#include <QFileOpenEvent>
#include <QGLFormat>
#include <QGuiApplication>
#include <QScreen>

#include <cstdio>
#include <string>
#include <unistd.h>

namespace {

const char *const kOpenGlVersions[] = {"1.1", "1.2", "1.3", "1.4", "1.5", "2.0", "2.1", "3.0",
    "3.1", "3.2", "3.3", "4.0", "4.1", "4.2", "4.3 oder höher"};
const QGLFormat::OpenGLVersionFlag kOpenGlFlags[] = {QGLFormat::OpenGL_Version_1_1,
    QGLFormat::OpenGL_Version_1_2, QGLFormat::OpenGL_Version_1_3, QGLFormat::OpenGL_Version_1_4,
    QGLFormat::OpenGL_Version_1_5, QGLFormat::OpenGL_Version_2_0, QGLFormat::OpenGL_Version_2_1,
    QGLFormat::OpenGL_Version_3_0, QGLFormat::OpenGL_Version_3_1, QGLFormat::OpenGL_Version_3_2,
    QGLFormat::OpenGL_Version_3_3, QGLFormat::OpenGL_Version_4_0, QGLFormat::OpenGL_Version_4_1,
    QGLFormat::OpenGL_Version_4_2, QGLFormat::OpenGL_Version_4_3};

// A failed start check is a failure for whoever started the program.
const int kStartFailed = 1;

// The box of a failed start check, and the same text for whoever started the program.
int startFailed(const QString &text)
{
    std::fprintf(stderr, "***** %s\n", text.toUtf8().constData());
    std::fflush(stderr);
    ShowInfoBox(text.toLatin1().constData());
    return kStartFailed;
}

QString openGlMessage(QGLFormat::OpenGLVersionFlags flags)
{
    const char *highest = nullptr;
    for (size_t i = 0; i < sizeof kOpenGlFlags / sizeof kOpenGlFlags[0]; ++i)
        if (flags & kOpenGlFlags[i])
            highest = kOpenGlVersions[i];
    const QString tail = QString::fromUtf8(
        "\nBitte überprüfen Sie auf der Internetseite Ihres Grafikkartenherstellers (z.B. Nvidia, "
        "AMD bzw. ATI oder Intel), ob eine aktuellere Treiberversion mit einer OpenGL "
        "Unterstützung ab Version 2.1 zur Verfügung steht.");
    if (!highest)
        return QString::fromUtf8(
                   "Für diese Anwendung ist ihre Grafikkartenkonfiguration nicht ausreichend!")
            + tail;
    return QString::fromUtf8("Für diese Anwendung ist ihre Grafikkartenkonfiguration mit der "
                             "OpenGL Version %1 nicht ausreichend!")
               .arg(QString::fromUtf8(highest))
        + tail;
}

// The second start: the argument goes to the running instance, nothing is shown. It runs
// before any application object exists; instance is its connection to the running one.
int handOver(int argc, char **argv, int instance)
{
    if (argc < 2) {
        if (instance >= 0)
            close(instance);
        return 0;
    }
    const QByteArray argument(argv[1]);
    // Without a documents folder the user paths would end in a box; a second start shows none.
    QString personal;
    if (CPaths::IsStickEdition() || GetPersonalFolder(&personal)) {
        CPaths paths;
        paths.InitPaths(GlobalProgramTitle(), false);
        // The second start's record of its argument for outside readers; the running instance
        // takes the argument from the socket.
        QFile message(QString::fromStdString(paths.mTemp + kPathSeparator + "message.txt"));
        if (message.open(QIODevice::WriteOnly | QIODevice::Truncate))
            message.write(argument + '\n');
    }
    // An argument that cannot be handed over is a failure for whoever started the program, not
    // a silent end.
    if (!CInstanceHandOver::FitsMessage(argument)) {
        if (instance >= 0)
            close(instance);
        std::fprintf(stderr,
            "***** Argument not handed over to the running instance: it holds a line feed or "
            "is %d bytes or longer\n",
            CInstanceHandOver::kMaxMessage);
        return kStartFailed;
    }
    if (!CInstanceHandOver::SendOn(instance, argument)) {
        std::fprintf(
            stderr, "***** Argument not handed over: the running instance did not take it\n");
        return kStartFailed;
    }
    return 0;
}

} // namespace

std::string ProgramFolderOf(const char *argv0)
{
    const std::string path = argv0 ? argv0 : "";
    size_t cut = path.find_last_of('\\');
    if (cut == std::string::npos)
        cut = path.find_last_of('/');
    return cut == std::string::npos ? path : path.substr(0, cut + 1);
}

CMyApplication::CMyApplication(int &argc, char **argv)
    : QApplication(argc, argv)
{
}

bool CMyApplication::event(QEvent *event)
{
    if (event->type() == QEvent::FileOpen) {
        const QString file = static_cast<QFileOpenEvent *>(event)->file();
        SetFirstArgument(file.toLatin1().toStdString());
        CQGL_VeltmarZedore *zedore = GlobalZedore();
        if (zedore && zedore->mAppMode == EAPPMODE_RUN)
            zedore->LoadTpxMapfile(FirstArgument().c_str());
        return true;
    }
    // Everything else is the application's own business (quit, language, ...).
    return QApplication::event(event);
}

void ConnectSecondStarts(CInstanceHandOver *instance, CQGL_VeltmarZedore *zedore)
{
    QObject::connect(instance, &CInstanceHandOver::ArgumentReceived, zedore,
        [zedore](const QByteArray &argument) { zedore->HandOver(argument); });
}

int SphaerixMain(int argc, char **argv)
{
    ResetTraceFile();
    DeleteTraceFile();
    QApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    if (argc > 0) {
        const std::string folder = ProgramFolderOf(argv[0]);
        if (!folder.empty() && chdir(folder.c_str()) != 0) {
            // The data folder is then looked for where the program was started.
        }
    }
    if (QFile::exists(QStringLiteral("daten/stickversion.txt"))) {
        CPaths::SetStickEdition(true);
        QDir().mkdir(QStringLiteral("LocalCache"));
    }
    if (argc >= 2)
        SetFirstArgument(argv[1]);
    bool stereo = false, fullScreen = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "-stereo") {
            QGLFormat format = QGLFormat::defaultFormat();
            format.setAlpha(true);
            format.setStereo(true);
            QGLFormat::setDefaultFormat(format);
            stereo = true;
        } else if (a == "-fullscreen") {
            fullScreen = true;
        }
    }

    // A second start is told apart before the application object exists: it creates none and
    // needs no display.
    const QString name = CInstanceHandOver::DefaultName();
    bool foreign = false;
    const int running = CInstanceHandOver::ConnectToInstance(name, &foreign);
    if (running >= 0)
        return handOver(argc, argv, running);
    // Another user's program at the socket gets nothing; this start runs on its own.
    if (foreign) {
        std::fprintf(stderr,
            "***** Argument not handed over: %s belongs to another user; starting on its own\n",
            QFile::encodeName(name).constData());
        std::fflush(stderr);
    }

    CMyApplication app(argc, argv);
    CInstanceHandOver instance;
    // A start at the same moment may have begun to listen since.
    if (instance.OtherInstanceRunning(name))
        return handOver(argc, argv, CInstanceHandOver::ConnectToInstance(name));

    const QGLFormat::OpenGLVersionFlags flags = QGLFormat::openGLVersionFlags();
    if (!(flags & QGLFormat::OpenGL_Version_2_1)) {
        return startFailed(openGlMessage(flags));
    }

    auto *zedore = new CQGL_VeltmarZedore(nullptr);
    GlobalSetZedore(zedore);
    if (stereo && fullScreen) {
        zedore->SetApplication(&app);
        zedore->ParseArgs(argc, argv);
        zedore->ShowByMode();
        zedore->setWindowTitle(QString::fromLatin1(GlobalProgramTitle()));
    } else {
        GlobalSetDevicePixelRatio(float(zedore->devicePixelRatioF()));
        zedore->ParseArgs(argc, argv);
        zedore->SetApplication(&app);
        zedore->setWindowTitle(QString::fromLatin1(GlobalProgramTitle()));
        // Without a window manager (a bare X server) maximising does nothing: take the screen.
        if (QScreen *screen = QGuiApplication::primaryScreen())
            zedore->setGeometry(screen->availableGeometry());
        zedore->showMaximized();
    }
    // Stands in for the close and end-of-session messages: TERM, INT and HUP end the program
    // as a confirmed close does, keeping the view and the caches.
    TerminationSignals termination([zedore] { zedore->EndWithoutQuestion(); });
    ConnectSecondStarts(&instance, zedore);

    QFile style(QStringLiteral("daten/Stylesheets/main.qss"));
    if (!style.open(QIODevice::ReadOnly)) {
        return startFailed(QStringLiteral("Fehler beim Laden der QSS ."));
    }
    QByteArray sheet = style.readAll();
    const int zero = sheet.indexOf('\0');
    if (zero >= 0)
        sheet.truncate(zero);
    app.setStyleSheet(QString::fromLatin1(sheet));
    style.close();
    return app.exec();
}
