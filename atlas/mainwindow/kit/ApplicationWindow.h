/*
 * Declares the main-window base that stores its geometry. Subclasses react to a show through
 * geometryRestored() or geometryMissing(), exactly one of which runs per restore, before the
 * window becomes visible.
 */
#pragma once

#include <QMainWindow>
#include <QVariant>

class Settings;

// Main-window base that keeps its geometry in its own settings group.
class ApplicationWindow : public QMainWindow
{
    Q_OBJECT
public:
    explicit ApplicationWindow(
        const QString &group, QWidget *parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~ApplicationWindow() override;

    void addShortcut(const QString &keyText, const char *slot);

    void beginGroup(const QString &prefix);
    void endGroup();
    QVariant value(const QString &key, const QVariant &defaultValue = QVariant()) const;
    void setValue(const QString &key, const QVariant &value);

public slots:
    void setVisible(bool visible) override;
    virtual void showWindow();

protected:
    virtual void geometryMissing() { }
    virtual void geometryRestored() { }

    void saveWindowGeometry();
    void restoreWindowGeometry();

    QString group;
    // Created in the constructor and deleted in the destructor; subclasses may use it but must not
    // delete it.
    Settings *settings = nullptr;

private:
    bool shownOnce = false;
};
