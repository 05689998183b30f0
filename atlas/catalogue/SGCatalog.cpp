#include "catalogue/SGCatalog.h"

#include "catalogue/VZCatalog.h"

#include <QFile>
#include <QFileInfo>
#include <QTextStream>

SGCatalog::SGCatalog() = default;
SGCatalog::~SGCatalog() = default;

void SGCatalog::clear()
{
    m_entries.clear();
    m_groups.clear();
    loaded = false;
}

TopicEntry *SGCatalog::entry(int group) const
{
    const auto it = m_entries.find(group);
    return it == m_entries.end() ? nullptr : it->second.get();
}

void SGCatalog::load(const QString &givenPath)
{
    clear();
    if (givenPath.isEmpty())
        return;
    QString path = givenPath;
    if (m_language == QLatin1String("en"))
        path.replace(QLatin1String(".txt"), QLatin1String("_en.txt"));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QString folder = QFileInfo(path).absolutePath();
    QTextStream in(&file);
    in.setCodec("UTF-8");
    int p = 0;
    while (!in.atEnd()) {
        QString iconPath;
        QString name;
        int rgb[3];
        int number = 0;
        if (!readTopicLine(in.readLine(), folder, iconPath, rgb, name, number))
            continue;
        ++p;
        auto entry = std::make_unique<TopicEntry>();
        entry->index = number;
        entry->name = name;
        entry->label = name;
        entry->icon = scaledTopicIcon(iconPath, m_scale);
        m_entries[number] = std::move(entry);
        m_groups[p] = number;
    }
    loaded = !m_entries.empty();
}
