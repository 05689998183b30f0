// The topics of the running edition's contents index (VZListModel) and subject groups
// (SGListModel) as list rows for the top bar. The models keep no rows: every call reads the
// catalogue's position table (row r is the topic under key r + 1, topic 0 when absent) and
// its entry table. A topic without maps has no flags, so it is dimmed and not selectable.
#pragma once

#include <QAbstractListModel>
#include <QMap>

struct TopicEntry;
class SGCatalog;
class VZCatalog;

class TopicListModel : public QAbstractListModel
{
public:
    enum ERole {
        ROLE_NUMBER = 257,
        ROLE_NAME = 258,
        ROLE_ICON = 259,
        ROLE_USED = 260,
        ROLE_COLOUR = 261,
        ROLE_MARGIN = 262
    };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

protected:
    // Null when there is no catalogue.
    virtual const QMap<int, int> *positions() const = 0;
    virtual const TopicEntry *entry(int topic) const = 0;
    virtual QVariant colour(int topic) const = 0;
    virtual double marginBase() const = 0;

private:
    const TopicEntry *entryOfRow(const QModelIndex &index) const;
};

class VZListModel : public TopicListModel
{
public:
    explicit VZListModel(QObject *parent = nullptr);
    // The catalogue the rows come from, the edition's; not owned.
    void setCatalogue(const VZCatalog *catalogue) { m_catalogue = catalogue; }

protected:
    const QMap<int, int> *positions() const override;
    const TopicEntry *entry(int topic) const override;
    QVariant colour(int topic) const override;
    double marginBase() const override { return 25; }

private:
    const VZCatalog *m_catalogue = nullptr;
};

class SGListModel : public TopicListModel
{
public:
    explicit SGListModel(QObject *parent = nullptr);
    void setCatalogue(const SGCatalog *catalogue) { m_catalogue = catalogue; }

protected:
    const QMap<int, int> *positions() const override;
    const TopicEntry *entry(int topic) const override;
    QVariant colour(int) const override { return QVariant(); }
    double marginBase() const override { return 36; }

private:
    const SGCatalog *m_catalogue = nullptr;
};
