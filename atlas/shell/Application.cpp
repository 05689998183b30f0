/*
 * Carries the start, the logging and the native messages of the program. parseCommandLine() turns
 * the arguments into entries of the shared commandLineOptions map; initialize() reads that map to
 * open the log and set the language, and validateOptions() then judges the same entries, the log
 * file by the state of logDevice, so the three belong in that order. Qt's own messages run through
 * messageHandler() to standard error and the log from construction to destruction, while native
 * ones pass from the filter object to the virtual nativeEvent(), where a derived class can step
 * in.
 */
#include "shell/Application.h"

#include "core/ApplicationSettings.h"
#include "core/Language.h"
#include "core/LogDevice.h"
#include "core/PlattformFileStructure.h"
#include "core/RegistryAccess.h"
#include "shell/MessageWidget.h"

#include <QDir>
#include <QKeySequence>
#include <QMutex>
#include <QMutexLocker>
#include <QShortcut>

#include <cstdio>
#include <cstdlib>

namespace {

// Messages come from worker threads too; one lock keeps a standard-error line and its log line
// together.
QMutex &handlerMutex()
{
    // Being local to the function, the mutex exists from the first message on, however early that
    // comes.
    static QMutex mutex;
    return mutex;
}

// Windows message numbers this layer answers.
constexpr unsigned WmPowerBroadcast = 0x218;
constexpr unsigned WmTabletQuerySystemGestureStatus = 0x2CC;
constexpr long TabletGesturesOff = 0x10019;

} // namespace

// The native message record as the system hands it over.
struct NativeMessage
{
    int window;
    unsigned message;
    quintptr wParam;
    qintptr lParam;
};

bool MyNativeEventFilter::nativeEventFilter(
    const QByteArray &eventType, void *message, long *result)
{
    // The cast gives null when the running application object is of another class; false then
    // leaves the message to Qt.
    auto *app = qobject_cast<Application *>(QCoreApplication::instance());
    return app ? app->nativeEvent(eventType, message, result) : false;
}

Application::Application(const QStringList &arguments, int &argc, char **argv)
    : SingleApplication(arguments, argc, argv)
{
    setApplicationName(tr("Kartovia"));
    qInstallMessageHandler(&Application::messageHandler);
    // Qt keeps a bare pointer to an installed filter, so this object owns it and the destructor
    // must remove it before deleting it.
    nativeFilter = new MyNativeEventFilter;
    installNativeEventFilter(nativeFilter);
}

Application::~Application()
{
    // Tablet properties only exist on window systems that have them; the list stays empty
    // elsewhere.
    tabletWindows.clear();
    removeNativeEventFilter(nativeFilter);
    delete nativeFilter;
    // A null handler brings back Qt's default one, so later messages no longer come here.
    qInstallMessageHandler(nullptr);
}

int Application::initialize()
{
    // Until this has run, messageWidget() returns null.
    m_messageWidget = new MessageWidget;

    const bool hasLogFile = commandLineOptions.contains(QStringLiteral("logfile"));
    const bool hasLogLevel = commandLineOptions.contains(QStringLiteral("loglevel"));
    if (hasLogFile) {
        const QString path
            = QDir::toNativeSeparators(PlattformFileStructure::userSubfolder(QStringLiteral("Temp"))
                + QDir::separator() + commandLineOptions.value(QStringLiteral("logfile")));
        logDevice.openFile(path);
    }
    if (hasLogLevel) {
        const int level = logLevelFromName(commandLineOptions.value(QStringLiteral("loglevel")));
        // A name that yields a number outside LogDebug to LogOff leaves the level as it was.
        if (level >= LogDebug && level <= LogOff)
            logDevice.setLevel(level);
        // A level without a file sends the log to standard output; with both options the file
        // stays the target.
        if (!hasLogFile)
            logDevice.openStream(stdout);
    }
    if (!hasLogFile && !hasLogLevel)
        logDevice.setLevel(LogOff);
    if (commandLineOptions.contains(QStringLiteral("lang")))
        setLanguage(commandLineOptions.value(QStringLiteral("lang")));
    return 0;
}

void Application::powerStateChanged(bool) { }

bool Application::nativeEvent(const QByteArray &, void *message, long *result)
{
    // Only records of the Windows shape reach here; the X11 and Wayland back ends hand over
    // events of their own, which this layer leaves to Qt.
    if (!message || !QGuiApplication::platformName().startsWith(QLatin1String("windows")))
        return false;
    const auto *msg = static_cast<const NativeMessage *>(message);
    if (msg->message == WmPowerBroadcast) {
        if (msg->wParam == 4)
            powerStateChanged(false);
        else if (msg->wParam == 7)
            powerStateChanged(true);
        // False although the message was used, so that Qt handles the power change as well.
        return false;
    }
    if (msg->message == WmTabletQuerySystemGestureStatus) {
        disableTabletGestures(msg->window);
        if (result)
            *result = TabletGesturesOff;
        // True ends the handling here, and the value put in *result becomes the reply.
        return true;
    }
    return false;
}

void Application::disableTabletGestures(int window)
{
    // The query may come again for the same window, so its number is entered once.
    if (!tabletWindows.contains(window))
        tabletWindows.append(window);
}

int Application::exec()
{
    return QApplication::exec();
}

void Application::notifyShutdown()
{
    emit signalShutdown();
}

void Application::slotOnEventLoopStarted()
{
    emit signalRunning();
}

// Keys lose their dashes and their case, values stay as typed: "--Lang", "DE", "-autor" gives lang
// = "DE" and autor = "". An option given twice keeps its last value.
void Application::parseCommandLine(const QStringList &arguments)
{
    for (int i = 0; i < arguments.size(); ++i) {
        QString key = arguments.at(i).toLower();
        QString value;
        if (key.startsWith(QLatin1String("--")))
            key.remove(0, 2);
        else if (key.startsWith(QLatin1Char('-')))
            key.remove(0, 1);
        // The next argument is taken whatever it looks like, even with a leading dash. A value
        // option at the very end gets an empty value.
        if (i + 1 < arguments.size() && isValueOption(key)) {
            ++i;
            value = arguments.at(i);
        }
        commandLineOptions.insert(key, value);
    }
}

bool Application::isValueOption(const QString &key)
{
    return key == QLatin1String("lang") || key == QLatin1String("logfile")
        || key == QLatin1String("loadfile") || key == QLatin1String("loglevel");
}

// Stops at the first bad option, in the order lang, loglevel, logfile, and sets message just when
// it returns false. Options that were not given pass.
bool Application::validateOptions(QString &message)
{
    const QString lang = QStringLiteral("lang");
    if (commandLineOptions.contains(lang) && !isSupportedLanguage(commandLineOptions.value(lang))) {
        message = tr("Ungültiger Sprachcode spezifiziert: ") + commandLineOptions.value(lang);
        return false;
    }
    const QString loglevel = QStringLiteral("loglevel");
    if (commandLineOptions.contains(loglevel)) {
        const QString value = commandLineOptions.value(loglevel);
        static const QStringList accepted = {QStringLiteral("debug"), QStringLiteral("info"),
            QStringLiteral("notice"), QStringLiteral("warn"), QStringLiteral("error")};
        // The comparison minds the case and parsing keeps it, so "debug" passes and "Debug" is
        // refused.
        if (!accepted.contains(value)) {
            message = tr("Ungültiges Logging level spezifiziert: ") + value;
            return false;
        }
    }
    const QString logfile = QStringLiteral("logfile");
    if (commandLineOptions.contains(logfile) && (!logDevice.isOpen() || !logDevice.isWritable())) {
        message = tr("Die Logdatei '%1' kann nicht geöffnet werden: %2")
                      .arg(commandLineOptions.value(logfile), logDevice.errorString());
        return false;
    }
    return true;
}

void Application::createShortcut(
    const QKeySequence &keys, QWidget *parent, QObject *receiver, const char *slot)
{
    auto *shortcut = new QShortcut(keys, parent);
    shortcut->setContext(Qt::WindowShortcut);
    // Connected by name, so slot must come from the SLOT() macro, and a misspelt one shows up at
    // run time, not when compiling.
    QObject::connect(shortcut, SIGNAL(activated()), receiver, slot);
}

void Application::createShortcut(
    const QString &keys, QWidget *parent, QObject *receiver, const char *slot)
{
    // Portable text reads "Ctrl+S" the same way under every interface language.
    createShortcut(QKeySequence(keys, QKeySequence::PortableText), parent, receiver, slot);
}

void Application::messageHandler(
    QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (text.contains(QLatin1String("libpng warning: iCCP:")))
        return;
    const char *format = nullptr;
    int level = LogOff;
    const char *prefix = nullptr;
    switch (type) {
    case QtDebugMsg:
        format = "Debug: %s (%s:%u, %s)\n";
        level = LogDebug;
        prefix = "QtDebugMsg: %1";
        break;
    case QtWarningMsg:
        format = "Warning: %s (%s:%u, %s)\n";
        level = LogNotice;
        prefix = "QtWarningMsg: %1";
        break;
    case QtCriticalMsg:
        format = "Critical: %s (%s:%u, %s)\n";
        level = LogWarn;
        prefix = "QtCriticalMsg: %1";
        break;
    case QtFatalMsg:
        format = "Fatal: %s (%s:%u, %s)\n";
        level = LogError;
        prefix = "QtFatalMsg: %1";
        break;
    // Info messages reach neither output; returning here also keeps the null format and prefix
    // from being used.
    case QtInfoMsg: return;
    }
    {
        // The mutex is not recursive: code in this block must not raise a Qt message itself, or
        // its thread would wait for its own lock.
        QMutexLocker lock(&handlerMutex());
        const QByteArray local = text.toLocal8Bit();
        // The text goes in as an argument, so percent signs in it print unchanged. Qt leaves file
        // and function null where code is built without message context.
        std::fprintf(stderr, format, local.constData(), context.file ? context.file : "",
            context.line, context.function ? context.function : "");
        std::fflush(stderr);
        logLine(level, QString::fromLatin1(prefix).arg(text));
    }
    // Outside the block, so the line is flushed and handed to the log before the process ends.
    if (type == QtFatalMsg)
        std::abort();
}
