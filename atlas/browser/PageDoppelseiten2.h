// The double-page tab of the overview window: the main topics in the top bar, all double
// pages in the table, and in the views the double-page thumbnails, the maps of the chosen
// page or its picture with the maps as clickable frames. A page shipped as a package is
// unpacked first and shown when the unpacking is done.
#pragma once

#include "browser/ContentHelper2.h"

#include <QWidget>

class Doppelseite;
class MyListModel;
class QTimer;

namespace Ui {
class PageVerzeichnis2;
}

class PageDoppelseiten2 : public QWidget, public ContentHelper2
{
    Q_OBJECT
public:
    enum FileKind { PackageFile, IndexFile };

    explicit PageDoppelseiten2(QWidget *parent = nullptr);
    ~PageDoppelseiten2() override;

    QString placeholderImagePath() override;
    void updateContent(int row) override;
    int topKeyOfMap(const QString &id) override;
    QString tableTitleOfMap(const QString &id) override;
    void fillTable(int key) override;
    int topRowOfKey(int topic) override;
    void changeMapViewPrivate(const QString &id) override;
    void tableItemActivated() override { }
    MapGroup mapGroupOf(const QString &id) override;
    int tableRowOfKey(int topic) override;
    void showView(int id) override;

    void resetPreview();
    void retranslate();
    void addTopicRows(MyListModel *model, int topic, const QList<Doppelseite *> &pages);
    bool findPageFile(const QString &id, FileKind kind, QString &foundId, QString &path) const;
    void showPage(const QString &id);
    // Label of a page badge from the left page of a double-page id.
    static QString pageBadgeText(const QString &id);

    Ui::PageVerzeichnis2 *ui;
    bool firstShow = true;
    QString currentPageId;
    QTimer *updateTimer = nullptr;
    QString pendingPageId;

public slots:
    void slotUnzipFinished(const QString &id);

protected:
    void resizeEvent(QResizeEvent *event) override;
};
