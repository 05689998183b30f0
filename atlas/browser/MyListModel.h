// Rows of a map title with a small icon, for the browser's title lists. The pages append
// items to the public list themselves and announce every change with layoutChanged().
#pragma once

#include <QAbstractListModel>
#include <QIcon>
#include <QList>
#include <QString>

struct MyListItem
{
    QString title;
    QIcon icon;
    QString mapId;
    // The map id with "#" and a suffix of the page's choosing.
    QString mapRef;
};

class MyListModel : public QAbstractListModel
{
public:
    enum ERole { ROLE_MAPID = 257, ROLE_MAPREF = 258, ROLE_TITLE = 259, ROLE_ICON = 260 };

    explicit MyListModel(QObject *parent = nullptr);
    ~MyListModel() override;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    // Deletes every item without a model signal; the caller announces the change.
    void clear();

    QList<MyListItem *> items;
};
