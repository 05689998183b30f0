/*
 * Loads an XML file through a chain of checks: existence, opening, parsing with a nesting limit,
 * and the name of the root element. A failed check logs its reason and returns false. After the
 * last one the subscriber of the data, the subclass, gets clear() and then readRoot() with the
 * parsed root.
 */
#include "core/XmlParser.h"

#include "core/FileHelpers.h"
#include "core/XmlContent.h"

#include <QDebug>
#include <QDomDocument>
#include <QFile>

XmlParser::XmlParser() = default;

XmlParser::~XmlParser() = default;

bool XmlParser::load(const QString &path, const QString &rootName)
{
    QFile file(path);
    if (!file.exists()) {
        qDebug() << "'xmlparser' not exists:" << path;
        return false;
    }
    if (!openRegularFile(file)) {
        qDebug() << "'xmlparser' open failed:" << path;
        return false;
    }
    QDomDocument document;
    QString message;
    if (!setXmlContent(document, &file, false, &message)) {
        qDebug() << "'xmlparser' setcontent failed:" << message;
        file.close();
        return false;
    }
    file.close();

    const QDomElement root = document.documentElement();
    // The comparison is exact and case-sensitive. Parsing ran without namespace processing, so a
    // prefix stays part of the name: a:root does not match root.
    if (root.tagName() != rootName) {
        qDebug() << "'xmlparser' different root element name:" << root.tagName() << "vs."
                 << rootName;
        return false;
    }
    // Only now, with every check passed, the earlier data give way.
    clear();
    readRoot(root);
    return true;
}
