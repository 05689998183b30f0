/*
 * Sets the process-wide Qt options, builds and initializes the application, logs thread and screen
 * data, then runs the event loop until it ends.
 */
#include "shell/ZRApplication.h"

#include <QDebug>
#include <QPixmapCache>
#include <QSurfaceFormat>
#include <QTextCodec>
#include <QThread>

int main(int argc, char *argv[])
{
    // The icons and translations are embedded in the program library and registered when it
    // is loaded.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    // The first entry is the program's own name, not an argument.
    arguments.removeFirst();

    // Qt reads these attributes while the application object is built, so they must be set before
    // it.
    QCoreApplication::setAttribute(Qt::AA_DisableHighDpiScaling, true);
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts, true);
    QCoreApplication::setAttribute(Qt::AA_UseDesktopOpenGL, true);
    QGuiApplication::setQuitOnLastWindowClosed(true);
    // The limit counts kilobytes, so this is about 99 MB.
    QPixmapCache::setCacheLimit(101200);

    QSurfaceFormat format;
    format.setVersion(1, 0);
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    format.setDepthBufferSize(24);
    // With shared contexts, the default format has to be in place before the application object
    // exists.
    QSurfaceFormat::setDefaultFormat(format);

    auto *app = new ZRApplication(arguments, argc, argv);
    app->setScale(dpiScale());
    app->initialize();

    const char separator[]
        = "//=====================================================================//";
    qDebug() << separator;
    qDebug() << separator;
    qDebug() << "'main' thread id:" << QThread::currentThreadId();
    qDebug() << "'main' windows dpi:" << screenDpi();
    qDebug() << "'main' windows dpi scale:" << dpiScale();
    qDebug() << "'main' windows dpi half scale:" << app->halfScale();
    qDebug() << separator;

    const int result = app->exec();
    qDebug() << "'main' Bye bye!";
    delete app;
    return result;
}
