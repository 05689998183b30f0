/*
 * Turns a catalogue's topics into list rows. The shared base class answers size, roles and flags;
 * its subclasses supply the table from position to topic number and the lookup of an entry by that
 * number. Without a catalogue the table is null and the model has no rows.
 */
#include "browser/TopicListModels.h"

#include "catalogue/SGCatalog.h"
#include "catalogue/VZCatalog.h"
#include "mainwindow/skin/MyUI.h"

int TopicListModel::rowCount(const QModelIndex &) const
{
    const QMap<int, int> *table = positions();
    return table ? table->size() : 0;
}

const TopicEntry *TopicListModel::entryOfRow(const QModelIndex &index) const
{
    // This check also keeps the lookup below from a null table: without one rowCount() is 0 and no
    // row passes.
    if (!index.isValid() || index.row() < 0 || index.column() < 0 || index.model() != this
        || index.row() >= rowCount())
        return nullptr;
    // Positions count from 1, rows from 0: row 1 reads key 2, and if that holds 7, the entry of
    // topic 7 comes back. A position not in the table reads as topic 0.
    return entry(positions()->value(index.row() + 1, 0));
}

QVariant TopicListModel::data(const QModelIndex &index, int role) const
{
    const TopicEntry *e = entryOfRow(index);
    if (!e)
        return QVariant();
    const int topic = positions()->value(index.row() + 1, 0);
    switch (role) {
    case ROLE_NUMBER: return topic;
    case ROLE_NAME: return e->name;
    case ROLE_ICON: return e->icon;
    case ROLE_USED: return e->used;
    case ROLE_COLOUR: return colour(topic);
    case ROLE_MARGIN: return marginBase() * MyUI::scale();
    default: return QVariant();
    }
}

Qt::ItemFlags TopicListModel::flags(const QModelIndex &index) const
{
    const TopicEntry *e = entryOfRow(index);
    // An unused topic keeps its row but is disabled and cannot be selected.
    if (!e || !e->used)
        return Qt::NoItemFlags;
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled;
}

VZListModel::VZListModel(QObject *parent)
    : TopicListModel(parent)
{
}

const QMap<int, int> *VZListModel::positions() const
{
    return m_catalogue ? &m_catalogue->list() : nullptr;
}

// The entry stays the catalogue's; an unknown number gives null, which leaves the row empty and
// disabled.
const TopicEntry *VZListModel::entry(int topic) const
{
    if (!m_catalogue)
        return nullptr;
    const auto it = m_catalogue->entries().find(topic);
    return it == m_catalogue->entries().end() ? nullptr : it->second.get();
}

QVariant VZListModel::colour(int topic) const
{
    if (!m_catalogue)
        return QVariant();
    const auto it = m_catalogue->entries().find(topic);
    return it == m_catalogue->entries().end() ? QVariant() : QVariant(it->second->colour);
}

SGListModel::SGListModel(QObject *parent)
    : TopicListModel(parent)
{
}

const QMap<int, int> *SGListModel::positions() const
{
    return m_catalogue ? &m_catalogue->groups() : nullptr;
}

const TopicEntry *SGListModel::entry(int topic) const
{
    if (!m_catalogue)
        return nullptr;
    const auto it = m_catalogue->entries().find(topic);
    return it == m_catalogue->entries().end() ? nullptr : it->second.get();
}
