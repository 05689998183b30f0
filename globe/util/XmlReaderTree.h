#pragma once
// A tree of every node libxml2's streaming text reader reports (elements, texts, white
// space, comments, end-of-element nodes), with small lookups by name.

#include <list>
#include <map>
#include <set>
#include <string>
#include <vector>

struct SXmlReaderNode
{
    std::string mName;
    std::string mValue;
    int mType = 0;
    int mDepth = 0;
    std::map<std::string, std::string> mAttributes;
    std::list<SXmlReaderNode *> mChildren;

    std::string GetAttribute(const std::string &name) const;
    std::string GetText() const;
    std::string GetChildText(const char *name) const;
    std::string GetChildText(const std::string &name) const;
    void FindAll(const std::string &name, std::vector<SXmlReaderNode *> *found);
    void GetChildTexts(const std::string &name, std::vector<std::string> *texts) const;
    void GetChildTextMap(
        const std::set<std::string> &names, std::map<std::string, std::string> *texts) const;
    std::string AttributesToString() const;
    void Print(int indent) const;
};

SXmlReaderNode *LoadXmlReaderTree(const std::string &path);
void FreeXmlReaderTree(SXmlReaderNode *node);
// The caller owns the new maps.
void GetChildTextMaps(const std::vector<SXmlReaderNode *> &nodes,
    const std::set<std::string> &names, std::vector<std::map<std::string, std::string> *> *maps);
void PrintChildTexts(const std::vector<SXmlReaderNode *> &nodes, const std::string &name);
