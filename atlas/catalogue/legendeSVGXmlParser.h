#pragma once

#include <QFile>
#include <QMap>
#include <QString>

class QDomDocument;
class QDomElement;

// The text a legend row shows: white space simplified, spacing mended, m2/m3 with superscript
// digits, the tags for line break, embedded picture and "corresponds to" replaced.
QString cleanLegendeText(const QString &text);

// Reads the texts of a legend drawn as SVG into maps keyed by the groups' ids.
class legendeSVGXmlParser
{
public:
    legendeSVGXmlParser();

    bool read(const QString &fileName);
    bool checkRoot(const QDomDocument &document, QString &errorMessage);
    void walkRoot(const QDomElement &root);
    int readGroup(const QDomElement &group, const QString &groupName);

    const QMap<QString, QMap<QString, QString>> &groups() const { return m_groups; }
    const QMap<QString, QString> &items() const { return m_items; }
    int childCount() const { return m_childCount; }

private:
    QMap<QString, QMap<QString, QString>> m_groups;
    QMap<QString, QString> m_items;
    QFile m_file;
    int m_childCount = 0;
};
