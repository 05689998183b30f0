// Thumbnail rows of the map-title page: one picture per map, and the map's state (favourite,
// 3D view, lessons, coach link, missing material, listed in the catalogue) asked live from
// the running edition's catalogue at every call. The page appends items and sets their
// pictures itself and announces every change with layoutChanged().
#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QPixmap>
#include <QString>

struct ThumbnailItem
{
    QPixmap pixmap;
    QString mapId;
    QString text;
    // Cached by the page when it fills the item; the model does not read them.
    bool has3D = false;
    bool hasCoach = false;
    bool hasLessons = false;
    bool missing = true;
};

class ThumbnailListModel : public QAbstractListModel
{
public:
    enum ERole {
        ROLE_MAPID = 257,
        ROLE_TEXT = 258,
        ROLE_PIXMAP = 259,
        ROLE_FAVORITE = 260,
        ROLE_3D = 261,
        ROLE_MISSING = 262,
        ROLE_LESSONS = 263,
        ROLE_COACH = 264,
        ROLE_LISTED = 265
    };

    explicit ThumbnailListModel(QObject *parent = nullptr);
    ~ThumbnailListModel() override;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    // Deletes every item without a model signal; the caller announces the change.
    void clear();

    QList<ThumbnailItem *> items;
};
