#ifndef XMLPARSER_H
#define XMLPARSER_H

#include <QString>

class QDomElement;

// Base of the XML file readers: opens and parses a file, checks the root element's name
// and hands the root to the subclass.
class XmlParser
{
public:
    XmlParser();
    virtual ~XmlParser();

    bool load(const QString &path, const QString &rootName);

protected:
    virtual void clear() = 0;
    virtual void readRoot(const QDomElement &root) = 0;
};

#endif // XMLPARSER_H
