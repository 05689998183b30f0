// The editions of a list of product ids, for the atlas page: each row is looked up by its
// product id in the edition manager's list at every call. The id list belongs to the caller, who
// sets the pointer and announces the change with layoutChanged().
#pragma once

#include <QAbstractListModel>
#include <QStringList>

struct ProduktInfo;

class ProduktListModel : public QAbstractListModel
{
public:
    enum ERole {
        ROLE_PRODUCTID = 257,
        ROLE_ATLASID = 258,
        ROLE_TITLE = 259,
        ROLE_COVER = 260,
        ROLE_MARGIN = 264
    };

    explicit ProduktListModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    // Forgets the id list; no signal.
    void clear();

    const QStringList *productIds = nullptr;

private:
    const ProduktInfo *record(const QModelIndex &index) const;
};
