/*
 * Reads an XML file with libxml2's streaming reader into a tree on the heap, which the lookups
 * then search by name. LoadXmlReaderTree places each node by its depth, and its result is released
 * with FreeXmlReaderTree. End-of-element nodes stand in the tree under the same name as their
 * element, so a lookup has to skip them or stop at the first match.
 */
#include "util/XmlReaderTree.h"

#include <libxml/tree.h>
#include <libxml/xmlreader.h>

#include <fcntl.h>
#include <iomanip>
#include <iostream>
#include <sstream>
#include <unistd.h>

namespace {
const int kEndElement = XML_READER_TYPE_END_ELEMENT;

// The reader gives null where a node has no value, as for elements, and a std::string must not be
// built from null.
std::string text(const xmlChar *s)
{
    return s ? std::string(reinterpret_cast<const char *>(s)) : std::string();
}
} // namespace

std::string SXmlReaderNode::GetAttribute(const std::string &name) const
{
    const auto it = mAttributes.find(name);
    return it == mAttributes.end() ? std::string() : it->second;
}

// Looks at direct children only and takes the first "#text"; white space ahead of a child element
// is such a node too.
std::string SXmlReaderNode::GetText() const
{
    for (const SXmlReaderNode *child : mChildren) {
        if (child->mName == "#text")
            return child->mValue;
    }
    return std::string();
}

std::string SXmlReaderNode::GetChildText(const char *name) const
{
    return GetChildText(std::string(name));
}

std::string SXmlReaderNode::GetChildText(const std::string &name) const
{
    // An element comes before its end node, so the first match is the element with the text.
    for (const SXmlReaderNode *child : mChildren) {
        if (child->mName == name)
            return child->GetText();
    }
    return std::string();
}

void SXmlReaderNode::FindAll(const std::string &name, std::vector<SXmlReaderNode *> *found)
{
    // Without this test an element with an end tag would be found twice.
    if (mType == kEndElement)
        return;
    if (mName == name)
        found->push_back(this);
    // The search goes on below a match, so nested elements of the same name are found too, in
    // document order.
    for (SXmlReaderNode *child : mChildren)
        child->FindAll(name, found);
}

void SXmlReaderNode::GetChildTexts(const std::string &name, std::vector<std::string> *texts) const
{
    for (const SXmlReaderNode *child : mChildren) {
        // An end node has no children and would add an empty text after each real one.
        if (child->mType != kEndElement && child->mName == name)
            texts->push_back(child->GetText());
    }
}

void SXmlReaderNode::GetChildTextMap(
    const std::set<std::string> &names, std::map<std::string, std::string> *texts) const
{
    for (const SXmlReaderNode *child : mChildren) {
        // The end node follows its element and would overwrite the text with an empty one. Of
        // several children with the same name, the last one's text stays.
        if (child->mType != kEndElement && names.count(child->mName))
            (*texts)[child->mName] = child->GetText();
    }
}

std::string SXmlReaderNode::AttributesToString() const
{
    std::string out;
    for (const auto &a : mAttributes)
        out += "key=" + a.first + " value=" + a.second + "\n";
    return out;
}

void SXmlReaderNode::Print(int indent) const
{
    std::cout << std::setw(2 * indent) << std::right << "k:" << mName << " v=" << mValue
              << std::endl;
    for (const SXmlReaderNode *child : mChildren)
        child->Print(indent + 2);
}

SXmlReaderNode *LoadXmlReaderTree(const std::string &path)
{
    const int fd = ::open(path.c_str(), O_RDONLY);
    if (fd < 0)
        return nullptr;
    xmlTextReaderPtr reader = xmlReaderForFd(fd, nullptr, nullptr, 0);
    if (!reader) {
        ::close(fd);
        return nullptr;
    }
    SXmlReaderNode *root = nullptr;
    SXmlReaderNode *previous = nullptr;
    std::vector<SXmlReaderNode *> parents;
    int result = xmlTextReaderRead(reader);
    // The reader returns 1 for a node, 0 at the end and -1 on a parse error. An error thus ends
    // the loop like the end of the file, and the nodes read so far are returned, or null if there
    // were none.
    while (result == 1) {
        auto *node = new SXmlReaderNode;
        // The strings belong to the reader and may change with the next read, so the node takes
        // copies.
        node->mName = text(xmlTextReaderConstName(reader));
        node->mValue = text(xmlTextReaderConstValue(reader));
        node->mDepth = xmlTextReaderDepth(reader);
        node->mType = xmlTextReaderNodeType(reader);
        xmlNodePtr current = xmlTextReaderCurrentNode(reader);
        if (current && current->type == XML_ELEMENT_NODE) {
            for (xmlAttrPtr attr = current->properties; attr; attr = attr->next) {
                if (!attr->children)
                    continue;
                // This is a newly allocated string, which xmlFree has to release.
                xmlChar *value = xmlNodeListGetString(current->doc, attr->children, 1);
                // An empty value reads like a missing attribute.
                if (value && *value)
                    node->mAttributes[text(attr->name)] = text(value);
                xmlFree(value);
            }
        }
        if (!root) {
            root = node;
            parents.push_back(root);
        } else {
            // End nodes are reported too, so the depth changes by at most one per read and a
            // single push or pop is enough. For an r that holds an a with a text, the depths are
            // 0, 1, 2, 1, 0: a pushes r a second time, the text pushes a, the end of a pops a, and
            // the end of r pops one r. The size test keeps the root at the bottom.
            if (node->mDepth > previous->mDepth)
                parents.push_back(previous);
            else if (node->mDepth < previous->mDepth && parents.size() > 1)
                parents.pop_back();
            parents.back()->mChildren.push_back(node);
        }
        previous = node;
        result = xmlTextReaderRead(reader);
    }
    // Freeing the reader does not close a descriptor that was handed to it, so that is done
    // separately.
    xmlFreeTextReader(reader);
    ::close(fd);
    return root;
}

void FreeXmlReaderTree(SXmlReaderNode *node)
{
    // Lets the null result of a failed load be passed in as well.
    if (!node)
        return;
    for (SXmlReaderNode *child : node->mChildren)
        FreeXmlReaderTree(child);
    delete node;
}

void GetChildTextMaps(const std::vector<SXmlReaderNode *> &nodes,
    const std::set<std::string> &names, std::vector<std::map<std::string, std::string> *> *maps)
{
    for (const SXmlReaderNode *node : nodes) {
        // A node without a match still gets an empty map, so the new maps follow the order of
        // nodes one to one.
        auto *m = new std::map<std::string, std::string>;
        node->GetChildTextMap(names, m);
        maps->push_back(m);
    }
}

void PrintChildTexts(const std::vector<SXmlReaderNode *> &nodes, const std::string &name)
{
    for (const SXmlReaderNode *node : nodes)
        std::cout << node->GetChildText(name) << std::endl;
}
