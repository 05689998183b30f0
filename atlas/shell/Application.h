#pragma once

#include "core/Language.h"
#include "core/SingleApplication.h"

#include <QAbstractNativeEventFilter>
#include <QList>
#include <QMap>
#include <QString>

class MessageWidget;
class QKeySequence;
class QObject;
class QWidget;

// Command-line options: lower-case keys without dashes, empty values for switches.
extern QMap<QString, QString> commandLineOptions;

// Hands the native messages of the application to its virtual nativeEvent.
class MyNativeEventFilter : public QAbstractNativeEventFilter
{
public:
    bool nativeEventFilter(const QByteArray &eventType, void *message, long *result) override;
};

// The layer of the application object that knows nothing of atlas editions: name, message
// handler, message box, command-line options, log, language and native messages.
class Application : public SingleApplication
{
    Q_OBJECT
public:
    Application(const QStringList &arguments, int &argc, char **argv);
    ~Application() override;

    virtual int initialize();
    virtual void powerStateChanged(bool resumed);
    virtual bool nativeEvent(const QByteArray &eventType, void *message, long *result);

    static int exec();
    void notifyShutdown();
    void parseCommandLine(const QStringList &arguments);
    static bool isValueOption(const QString &key);
    static bool validateOptions(QString &message);

    MessageWidget *messageWidget() const { return m_messageWidget; }

    void disableTabletGestures(int window);

    static void createShortcut(
        const QKeySequence &keys, QWidget *parent, QObject *receiver, const char *slot);
    static void createShortcut(
        const QString &keys, QWidget *parent, QObject *receiver, const char *slot);

    static void messageHandler(
        QtMsgType type, const QMessageLogContext &context, const QString &text);

signals:
    void signalRunning();
    void signalShutdown();

public slots:
    void slotOnEventLoopStarted();

private:
    QList<int> tabletWindows;
    MessageWidget *m_messageWidget = nullptr;
    MyNativeEventFilter *nativeFilter = nullptr;
};
