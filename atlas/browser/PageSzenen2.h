// The scenes tab of the overview window: the own and the publisher's scene documents as a
// tree beside the details panel. Loading a scene checks its edition and its maps first.
#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

class QButtonGroup;
class QTreeWidgetItem;

namespace Ui {
class PageSzenen2;
}

class PageSzenen2 : public QWidget
{
    Q_OBJECT
public:
    enum { SzenePathRole = Qt::UserRole + 32, SzeneFolderRole = Qt::UserRole + 42 };
    // Folder levels the tree descends at most.
    static const int kMaxDepth = 16;

    explicit PageSzenen2(QWidget *parent = nullptr);
    ~PageSzenen2() override;

    // What the checks before opening a scene decided.
    enum LoadCheck { Refused, OpenNow, Later };

    // Opens a scene file after the checks below; true when it opened, when it opens after
    // its maps are unpacked, or when the switch to its edition started.
    bool loadSzene(const QString &path, bool flag = false);
    // Whether the scene file exists and was saved for the running edition.
    static bool belongsToRunningEdition(const QString &path);
    // The checks once the scene's edition and map ids are known: another edition asks to
    // switch (Later when the switch started), unknown maps refuse, missing maps ask for the
    // download, packed maps are unpacked first (Later).
    LoadCheck loadSzeneChecked(
        const QString &path, const QString &product, const QStringList &mapIds);
    void refresh(int source = -1);
    void showSzenenDir(int source);
    void showEigeneSzenen();
    void retranslate();
    bool eventFilter(QObject *watched, QEvent *event) override;
    // The scene folder of a source; empty for other values.
    static QString folderName(int source);
    // Removes the scene file when it lies inside the own-scenes folder; false otherwise.
    bool deleteSzeneFile(const QString &path) const;

    Ui::PageSzenen2 *ui;
    QButtonGroup *sourceGroup;
    QButtonGroup *commandGroup;
    QString pendingSzenePath;
    bool pendingSzeneLoad = false;
    // The scene that waits for a map download; the main window reads it after a download.
    static QString pendingDownloadSzene;

public slots:
    void slotTopBarSzenenButtonClicked(int id);
    void slotSzeneItemClicked(QTreeWidgetItem *item, int column);
    void slotSzeneItemDoubleClicked(QTreeWidgetItem *item, int column);
    void slotSzeneItemSelectionChanged();
    void slotSzeneItemExpanded(QTreeWidgetItem *item);
    void slotSzeneItemCollapsed(QTreeWidgetItem *item);
    void slotFinishedAll();

private:
    void addSzenenItems(
        QTreeWidgetItem *parent, const QString &folder, const QString &suffix, int depth);
    void deleteSelected();
};
