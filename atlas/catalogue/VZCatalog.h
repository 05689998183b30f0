#pragma once

#include <functional>

#include "catalogue/TopicEntry.h"

#include <QMap>
#include <QPixmap>
#include <QString>
#include <map>
#include <memory>

// The index topics of the edition, read from "vz_titel.txt".
class VZCatalog
{
public:
    VZCatalog();
    ~VZCatalog();

    void load(const QString &path);
    void clear();
    int topicIndex(const QString &name);
    QColor color(int n) const;
    QString name(int n) const;
    const std::map<int, std::unique_ptr<VZTopicEntry>> &entries() const { return m_entries; }
    const QMap<int, int> &list() const { return m_list; }
    bool loaded = false;

    // The display scale of the icons and the colour of unknown topics (skin colour 250); the
    // product context sets them before each load.
    void setScale(double scale) { m_scale = scale; }
    void setDefaultColour(const QColor &colour) { m_defaultColour = colour; }

private:
    std::map<int, std::unique_ptr<VZTopicEntry>> m_entries;
    QMap<int, int> m_list;
    QPixmap m_neutralIcon;
    double m_scale = 1.0;
    QColor m_defaultColour;
};

// One accepted line of a topic file: icon path, colour parts, name, number. False for
// comments and malformed lines.
bool readTopicLine(const QString &line, const QString &folder, QString &iconPath, int rgb[3],
    QString &name, int &number);
QPixmap scaledTopicIcon(const QString &path, double scale);

struct TopicLine
{
    QString iconPath;
    QString name;
    int rgb[3] = {0, 0, 0};
    int number = 0;
};

// Hands every accepted line of a topic file to take, in file order; false when the file
// cannot be opened.
bool readTopicFile(const QString &path, const std::function<void(const TopicLine &)> &take);
