#pragma once

#include "catalogue/TopicEntry.h"

#include <QMap>
#include <QString>
#include <map>
#include <memory>

// The subject groups of the edition, read from "sg_titel.txt" ("sg_titel_en.txt" in English).
class SGCatalog
{
public:
    SGCatalog();
    ~SGCatalog();

    void load(const QString &path);
    void clear();
    const std::map<int, std::unique_ptr<TopicEntry>> &entries() const { return m_entries; }
    TopicEntry *entry(int group) const;
    const QMap<int, int> &groups() const { return m_groups; }
    bool loaded = false;

    // The program language ("en" reads the English file) and the display scale of the
    // icons; the product context sets them before each load.
    void setLanguage(const QString &code) { m_language = code; }
    void setScale(double scale) { m_scale = scale; }

private:
    std::map<int, std::unique_ptr<TopicEntry>> m_entries;
    QMap<int, int> m_groups;
    QString m_language = QStringLiteral("de");
    double m_scale = 1.0;
};
