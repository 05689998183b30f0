// The favourites and history tabs of the overview window: the map list of the running
// edition's catalogue as a title list and as a cover flow. The two pages differ only in
// the list they show and how they remove an entry.
#pragma once

#include "browser/ContentHelper2.h"

#include <QWidget>

namespace Ui {
class PageFavoriten2;
}

class MapListPage : public QWidget, public ContentHelper2
{
    Q_OBJECT
public:
    ~MapListPage() override;

    void updateList();
    void retranslate();

    int topKeyOfMap(const QString &) override { return m_pageNumber; }
    QString tableTitleOfMap(const QString &mapId) override;
    void fillTable(int) override;
    void showMapList(const QString &) override { }

    Ui::PageFavoriten2 *ui;
    bool keepTableTitle = false;

protected:
    MapListPage(QWidget *parent, const QString &name, const QSize &size, int pageNumber,
        const QString &sceneName);
    virtual QStringList mapList() const = 0;
    virtual void removeEntry(const QString &mapId) = 0;
    virtual QString listTitle() const = 0;

protected slots:
    void slotDeleteEntry();

private:
    int m_pageNumber;
};

class PageFavoriten2 : public MapListPage
{
    Q_OBJECT
public:
    explicit PageFavoriten2(QWidget *parent = nullptr);
    void favoritenChanged(const QString &mapId, bool removed) override;

protected:
    QStringList mapList() const override;
    void removeEntry(const QString &mapId) override;
    QString listTitle() const override { return tr("Karten"); }
};

class PageVerlauf : public MapListPage
{
    Q_OBJECT
public:
    explicit PageVerlauf(QWidget *parent = nullptr);

protected:
    QStringList mapList() const override;
    void removeEntry(const QString &mapId) override;
    QString listTitle() const override { return tr("Karten"); }
};
