#pragma once
// Cuts a reply of nested braces holding "key":"value" pairs into a tree at the braces and
// looks values up by key anywhere in it. Not a JSON parser: the login reply is read this way.

#include <iosfwd>
#include <string>
#include <vector>

struct STokenNode
{
    std::vector<STokenNode *> mChildren;
    int mNumber = 0;
    STokenNode *mParent = nullptr;
    std::string mText;
};

class CTokenTree
{
public:
    CTokenTree();
    ~CTokenTree();
    CTokenTree(const CTokenTree &) = delete;
    CTokenTree &operator=(const CTokenTree &) = delete;

    void Build(const char *text, char open, char close);
    bool Find(const std::string &key, bool ignoreCase);
    void Dump(std::ostream &out) const;

    std::vector<std::string> mContentVec;
    STokenNode *mFoundNode = nullptr;
    STokenNode mRoot;

private:
    void search(STokenNode *node, const std::string &key, bool ignoreCase);
};

void DeleteTokenNode(STokenNode *node);
