/*
 * Keeps a window's position and size across runs. Showing a hidden window restores the stored
 * geometry first, while hiding or destroying it saves the current one. The value helpers use the
 * same settings object, which the window owns.
 */
#include "mainwindow/kit/ApplicationWindow.h"

#include "core/Settings.h"

#include <QKeySequence>
#include <QShortcut>

ApplicationWindow::ApplicationWindow(const QString &group, QWidget *parent, Qt::WindowFlags flags)
    : QMainWindow(parent, flags)
    , group(group)
    , settings(new Settings(group))
{
}

ApplicationWindow::~ApplicationWindow()
{
    // Has to precede the delete, because saving writes through settings.
    saveWindowGeometry();
    delete settings;
}

// The slot is a SLOT() string resolved at run time on this object, so it may be declared in a
// subclass. The shortcut belongs to the window and is destroyed with it.
void ApplicationWindow::addShortcut(const QString &keyText, const char *slot)
{
    auto *shortcut = new QShortcut(QKeySequence(keyText, QKeySequence::PortableText), this);
    shortcut->setContext(Qt::WindowShortcut);
    connect(shortcut, SIGNAL(activated()), this, slot);
}

void ApplicationWindow::beginGroup(const QString &prefix)
{
    settings->beginGroup(prefix);
}

void ApplicationWindow::endGroup()
{
    settings->endGroup();
}

QVariant ApplicationWindow::value(const QString &key, const QVariant &defaultValue) const
{
    return settings->value(key, defaultValue);
}

void ApplicationWindow::setValue(const QString &key, const QVariant &value)
{
    settings->setValue(key, value);
}

void ApplicationWindow::setVisible(bool visible)
{
    if (!visible)
        saveWindowGeometry();
    else if (!testAttribute(Qt::WA_WState_Visible))
        restoreWindowGeometry();
    QMainWindow::setVisible(visible);
    if (visible)
        shownOnce = true;
}

void ApplicationWindow::showWindow()
{
    QWidget::show();
}

void ApplicationWindow::saveWindowGeometry()
{
    // A window never shown has only its default place, which would replace the stored one.
    if (!shownOnce)
        return;
    settings->setValue(QStringLiteral("Geometry"), saveGeometry());
}

void ApplicationWindow::restoreWindowGeometry()
{
    const QByteArray bytes
        = settings->value(QStringLiteral("Geometry"), QByteArray("")).toByteArray();
    if (!bytes.isEmpty()) {
        restoreGeometry(bytes);
        geometryRestored();
    } else {
        geometryMissing();
    }
}
