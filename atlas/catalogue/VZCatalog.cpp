/*
 * Reads a tab-separated topic file and keeps its topics as numbered entries with a name, a scaled
 * icon and a colour. load goes through readTopicFile, which feeds the lines to readTopicLine and
 * passes the accepted ones to a callback. topicIndex looks a topic up by name and adds it when it
 * is missing, so the catalogue can grow after loading. The scale must be set before load, as the
 * icons are scaled while the file is read.
 */
#include "catalogue/VZCatalog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTextStream>

// The fields are icon, colour, name and number, as in "a", "200,100,0", "Rom", "7". The checks
// come before the first write, so a rejected line leaves the outputs as they were.
bool readTopicLine(const QString &line, const QString &folder, QString &iconPath, int rgb[3],
    QString &name, int &number)
{
    if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
        return false;
    const QStringList fields = line.split(QLatin1Char('\t'));
    if (fields.size() < 4)
        return false;
    const QStringList colour = fields[1].split(QLatin1Char(','));
    if (colour.size() != 3)
        return false;
    for (int c = 0; c < 3; ++c)
        rgb[c] = colour[c].toInt();
    // Icons lie beside the topic file: a name that reaches into another folder opens nothing
    // (the entry is still made, without icon).
    const QString icon = fields[0];
    if (icon.contains(QLatin1Char('/')) || icon.contains(QLatin1Char('\\')))
        iconPath.clear();
    else
        iconPath = QDir::toNativeSeparators(folder + QDir::separator() + icon + ".png");
    name = fields[2];
    number = fields[3].toInt();
    return true;
}

bool readTopicFile(const QString &path, const std::function<void(const TopicLine &)> &take)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QString folder = QFileInfo(path).absolutePath();
    QTextStream in(&file);
    in.setCodec("UTF-8");
    while (!in.atEnd()) {
        TopicLine line;
        if (readTopicLine(in.readLine(), folder, line.iconPath, line.rgb, line.name, line.number))
            take(line);
    }
    return true;
}

QPixmap scaledTopicIcon(const QString &path, double scale)
{
    QPixmap icon(path);
    if (icon.isNull())
        return icon;
    return icon.scaled(int(icon.width() * scale), int(icon.height() * scale), Qt::KeepAspectRatio,
        Qt::SmoothTransformation);
}

VZCatalog::VZCatalog() = default;
VZCatalog::~VZCatalog() = default;

// Dropping the neutral icon makes topicIndex build it again with the scale then in force.
void VZCatalog::clear()
{
    m_entries.clear();
    m_list.clear();
    loaded = false;
    m_neutralIcon = QPixmap();
}

void VZCatalog::load(const QString &path)
{
    clear();
    if (path.isEmpty())
        return;
    int p = 0;
    const bool opened = readTopicFile(path, [&](const TopicLine &line) {
        auto entry = std::make_unique<VZTopicEntry>();
        entry->index = p;
        entry->name = line.name;
        entry->label = line.name;
        entry->icon = scaledTopicIcon(line.iconPath, m_scale);
        // Colours are darkened to 80 percent: 200,100,0 becomes 160,80,0.
        entry->colour
            = QColor(int(line.rgb[0] * 0.8), int(line.rgb[1] * 0.8), int(line.rgb[2] * 0.8), 255);
        m_entries[p] = std::move(entry);
        ++p;
        // List keys start at 1 and entry keys at 0: a first line numbered 7 fills m_entries[0] and
        // sets m_list[1] to 7.
        m_list[p] = line.number;
    });
    if (!opened)
        return;
    loaded = !m_entries.empty();
}

// More than a lookup: it marks the topic as used and gives an unknown name an entry of its own,
// which a second call then finds.
int VZCatalog::topicIndex(const QString &topicName)
{
    const QString name = topicName.isEmpty() ? QStringLiteral("Kein Hauptthema") : topicName;
    for (auto &item : m_entries) {
        if (!item.second->name.isEmpty() && item.second->name == name) {
            item.second->used = true;
            return item.second->index;
        }
    }
    if (m_neutralIcon.isNull())
        m_neutralIcon
            = scaledTopicIcon(QStringLiteral(":/icons/%1.png").arg("vz_neutral"), m_scale * 0.5);
    // The keys run from 0 without gaps, so the size is the next free one.
    const int n = int(m_entries.size());
    auto entry = std::make_unique<VZTopicEntry>();
    entry->index = n;
    entry->name = name;
    entry->label = name;
    entry->icon = m_neutralIcon;
    entry->colour = QColor(0, 255, 255);
    entry->used = true;
    m_entries[n] = std::move(entry);
    m_list[n + 1] = n;
    return n;
}

QColor VZCatalog::color(int n) const
{
    const auto it = m_entries.find(n);
    if (n < 0 || it == m_entries.end() || !it->second)
        return m_defaultColour;
    return it->second->colour;
}

QString VZCatalog::name(int n) const
{
    const auto it = m_entries.find(n);
    return n < 0 || it == m_entries.end() ? QString() : it->second->name;
}
