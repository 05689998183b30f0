/*
 * Collects the texts of a legend drawn as SVG, keyed by id. Control runs from read() through
 * checkRoot() and walkRoot() to readGroup(), which takes one second-level group at a time, cleans
 * its item texts with cleanLegendeText() and files them twice: flat in m_items and, under the
 * enclosing group's id, in m_groups. Both maps gather entries over successive calls, while the
 * child count starts anew for each document.
 */
#include "catalogue/legendeSVGXmlParser.h"

#include "core/FileHelpers.h"
#include "core/XmlContent.h"

#include <QDebug>
#include <QDomDocument>
#include <QDomElement>

namespace {

// ASCII only, unlike QChar::isLower(): an umlaut before a bracket or comma does not count as a
// small letter.
bool isAsciiLower(QChar c)
{
    return c >= QLatin1Char('a') && c <= QLatin1Char('z');
}
bool isAsciiUpper(QChar c)
{
    return c >= QLatin1Char('A') && c <= QLatin1Char('Z');
}

// A space before each "(" that follows a small letter, and after each "," between a small and
// a capital letter. One pass each: a regular expression costs an allocation per match, which
// takes seconds on a long text full of matches.
QString spaceBracketsAndCommas(const QString &text, bool brackets)
{
    QString out;
    out.reserve(text.size() + text.size() / 8);
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // Tests the source text, not the output, so a space already inserted cannot change the
        // result.
        const bool afterLower = i > 0 && isAsciiLower(text.at(i - 1));
        if (brackets && c == QLatin1Char('(') && afterLower)
            out += QLatin1Char(' ');
        out += c;
        // "Wald,Wiese" becomes "Wald, Wiese", while "3,5" and a comma at the very end stay as they
        // are.
        if (!brackets && c == QLatin1Char(',') && afterLower && i + 1 < text.size()
            && isAsciiUpper(text.at(i + 1)))
            out += QLatin1Char(' ');
    }
    return out;
}

} // namespace

QString cleanLegendeText(const QString &input)
{
    // Simplifying has to come first: it folds each run of white space into one space and would
    // swallow the line breaks that the tag replacement below puts in. "Wald(Laub)" leaves this
    // step as "Wald (Laub)".
    QString text = spaceBracketsAndCommas(input.simplified(), true);
    text.replace(QLatin1String("-und"), QLatin1String("- und"));
    text = spaceBracketsAndCommas(text, false);
    text.replace(QLatin1String("m3"), QString::fromUtf8("m\u00b3"));
    text.replace(QLatin1String("m2"), QString::fromUtf8("m\u00b2"));
    text.replace(QLatin1String("[Zeilenumbruch]"), QLatin1String("\n"));
    text.replace(QLatin1String("[Grafik_einbinden]"), QLatin1String(" "));
    text.replace(QLatin1String("[Grafik einbinden]"), QLatin1String(" "));
    text.replace(QLatin1String("[entspricht]"), QString(QChar(0x2259)));
    return text;
}

legendeSVGXmlParser::legendeSVGXmlParser() = default;

bool legendeSVGXmlParser::read(const QString &fileName)
{
    m_file.setFileName(fileName);
    if (!openRegularFile(m_file, QIODevice::ReadOnly | QIODevice::Text)) {
        qDebug() << "'legendeSVGXmlParser' Error: Cannot read file " + fileName + ": "
                + m_file.errorString();
        return false;
    }
    QDomDocument document;
    QString message;
    int line = 0;
    int column = 0;
    if (!setXmlContent(document, &m_file, false, &message, &line, &column)) {
        m_file.close();
        qDebug() << QStringLiteral(
            "'legendeSVGXmlParser' Error: Parse error at line %1, column %2: %3")
                        .arg(line)
                        .arg(column)
                        .arg(message);
        return false;
    }
    QString error;
    const bool ok = checkRoot(document, error);
    m_file.close();
    if (!ok)
        qDebug() << "'legendeSVGXmlParser' Error: Load Xml Contents" + error;
    return ok;
}

bool legendeSVGXmlParser::checkRoot(const QDomDocument &document, QString &errorMessage)
{
    const QDomElement root = document.documentElement();
    // The tag name is compared as written, so a root with a prefix, such as "svg:svg", is refused.
    if (root.tagName() != QLatin1String("svg")) {
        errorMessage = QStringLiteral("Error: Not a SVG file");
        return false;
    }
    walkRoot(root);
    return true;
}

void legendeSVGXmlParser::walkRoot(const QDomElement &root)
{
    QString name = m_file.fileName();
    name.remove(QLatin1String(".svg"));
    qDebug() << "'legendeSVGXmlParser' svg root:" << name;
    m_childCount = 0;
    for (QDomElement group = root.firstChildElement(QStringLiteral("g")); !group.isNull();
         group = group.nextSiblingElement(QStringLiteral("g"))) {
        const QString groupName = group.attribute(QStringLiteral("id"));
        qDebug() << "'legendeSVGXmlParser' group name:" << groupName;
        for (QDomNode node = group.firstChild(); !node.isNull(); node = node.nextSibling()) {
            const QDomElement element = node.toElement();
            if (!element.isNull() && element.tagName() == QLatin1String("g")) {
                qDebug() << "'legendeSVGXmlParser' group name:" << element.attribute("id");
                readGroup(element, groupName);
            }
            // Counts each child node of the top-level groups, not just the "g" elements handed to
            // readGroup().
            ++m_childCount;
        }
    }
}

// Each child "g" is an item with its id as key; each direct "text" child adds to a text for the
// whole group. Of two items with the same id the later replaces the earlier. The result is always
// 0.
int legendeSVGXmlParser::readGroup(const QDomElement &group, const QString &groupName)
{
    // A top-level group without an id cannot serve as key, so the subgroup's own id stands in.
    const QString filing = groupName.isEmpty() ? group.attribute(QStringLiteral("id")) : groupName;
    qDebug() << "'legendeSVGXmlParser' g1:" << group.attribute(QStringLiteral("id"));
    QMap<QString, QString> local;
    QString groupText;
    for (QDomNode node = group.firstChild(); !node.isNull(); node = node.nextSibling()) {
        const QDomElement element = node.toElement();
        if (element.isNull())
            continue;
        if (element.tagName() == QLatin1String("g")) {
            const QString itemId = element.attribute(QStringLiteral("id"));
            qDebug() << "'legendeSVGXmlParser' g2:" << itemId;
            QString itemText;
            for (QDomElement t = element.firstChildElement(QStringLiteral("text")); !t.isNull();
                 t = t.nextSiblingElement(QStringLiteral("text"))) {
                const QString content = t.text();
                // An empty text element counts as a space: "Nadel", "" and "wald" join to "Nadel
                // wald", but "Nadel" and "wald" alone to "Nadelwald".
                itemText += content.isEmpty() ? QStringLiteral(" ") : content;
            }
            itemText = cleanLegendeText(itemText);
            m_items.insert(itemId, itemText);
            local.insert(itemId, itemText);
            qDebug() << "'legendeSVGXmlParser' itemText:" << itemText;
        } else if (element.tagName() == QLatin1String("text")) {
            const QString content = element.text();
            groupText += content.isEmpty() ? QStringLiteral(" ") : content;
        }
    }
    if (!groupText.isEmpty()) {
        qDebug() << "'legendeSVGXmlParser' text:" << groupText;
        // The group's text borrows its key from an item id, so without items, or with an empty id
        // among them, it stays out of the maps.
        if (!local.isEmpty() && !local.firstKey().isEmpty()) {
            if (groupText.contains(QLatin1String("Zeichen")))
                qDebug() << "'legendeSVGXmlParser' unicode:" << QString(QChar(0x2259));
            groupText += QLatin1Char('~');
            // With items "A101" and "A102" the text goes under "A000", which sorts ahead of both.
            // The first key is the smallest id, not the first one in the drawing.
            local.insert(local.firstKey().left(1) + QStringLiteral("000"), groupText);
        }
    }
    // The lookup creates the entry, so even a group without texts appears in m_groups. Subgroups
    // with the same filing id are merged, the later one winning on equal keys.
    QMap<QString, QString> &filed = m_groups[filing];
    for (auto it = local.constBegin(); it != local.constEnd(); ++it)
        filed.insert(it.key(), it.value());
    return 0;
}
