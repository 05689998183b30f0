#include "util/CTokenTree.h"

#include "util/CMd5.h"
#include "util/StringUtil.h"

#include <ostream>

namespace {

void dumpNode(const STokenNode *node, int depth, std::ostream &out)
{
    for (int i = 0; i < depth; ++i)
        out << "--";
    out << " n=" << node->mNumber << " " << node->mText << "\n";
    for (const STokenNode *child : node->mChildren)
        dumpNode(child, depth + 1, out);
}

} // namespace

void DeleteTokenNode(STokenNode *node)
{
    for (STokenNode *child : node->mChildren)
        DeleteTokenNode(child);
    delete node;
}

CTokenTree::CTokenTree() = default;

CTokenTree::~CTokenTree()
{
    for (STokenNode *child : mRoot.mChildren)
        DeleteTokenNode(child);
}

void CTokenTree::Build(const char *text, char open, char close)
{
    int k = 1;
    STokenNode *p = &mRoot;
    for (const char *c = text; c && *c; ++c) {
        if (*c == open) {
            if (!p)
                return; // the root was closed: nothing more is built
            auto *node = new STokenNode;
            node->mParent = p;
            p->mChildren.push_back(node);
            p = node;
        } else if (*c == close) {
            if (!p)
                continue;
            p->mNumber = k;
            p = p->mParent;
            if (p) {
                p->mText += "#k" + std::to_string(k);
                ++k;
            }
        } else if (p) {
            p->mText.push_back(*c);
        }
    }
}

bool CTokenTree::Find(const std::string &key, bool ignoreCase)
{
    mContentVec.clear();
    mFoundNode = nullptr;
    std::string k = key;
    if (ignoreCase)
        StringToUpper(&k);
    search(&mRoot, k, ignoreCase);
    return !mContentVec.empty();
}

void CTokenTree::search(STokenNode *node, const std::string &key, bool ignoreCase)
{
    for (STokenNode *g : node->mChildren) {
        if (!g->mText.empty()) {
            std::vector<std::string> pieces;
            SplitOutsideBrackets(g->mText, &pieces, ',', '[', ']');
            for (const std::string &piece : pieces) {
                std::vector<std::string> parts;
                SplitString(piece, &parts, ':');
                if (parts.size() != 2)
                    continue;
                std::string name = TrimString(parts[0], "\"");
                if (ignoreCase)
                    StringToUpper(&name);
                if (name == key) {
                    mContentVec.push_back(TrimString(parts[1], "\""));
                    mFoundNode = g;
                }
            }
        }
        search(g, key, ignoreCase);
    }
}

void CTokenTree::Dump(std::ostream &out) const
{
    dumpNode(&mRoot, 0, out);
}
