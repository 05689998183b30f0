/*
 * Builds a tree from nested brackets and searches its texts for name and value pairs. Build opens
 * a node at each opening character, and on closing leaves a "#k" mark with the node's number in
 * the parent's text. Find clears the earlier result and lets search collect the values in
 * mContentVec. Nodes are allocated with new and belong to the tree, apart from mRoot, which is a
 * member.
 */
#include "util/CTokenTree.h"

#include "util/CMd5.h"
#include "util/StringUtil.h"

#include <ostream>
#include <utility>
#include <vector>

// The tree is walked with a stack of its own: a reply of a few hundred KB can nest braces
// deeper than the call stack reaches.

void DeleteTokenNode(STokenNode *node)
{
    // The node must not be null. It is not taken out of its parent's list, so a node still linked
    // there would be deleted again by the destructor.
    std::vector<STokenNode *> stack {node};
    while (!stack.empty()) {
        STokenNode *n = stack.back();
        stack.pop_back();
        // Has to precede the delete, because the child list goes with the node.
        stack.insert(stack.end(), n->mChildren.begin(), n->mChildren.end());
        delete n;
    }
}

CTokenTree::CTokenTree() = default;

CTokenTree::~CTokenTree()
{
    for (STokenNode *child : mRoot.mChildren)
        DeleteTokenNode(child);
}

// With braces, {"a":{"b":"1"}} gives an inner node numbered 1 with the text "b":"1", an outer node
// numbered 2 with "a":#k1, and #k2 in the root. Numbers follow the order of closing.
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
            // p is null once the root has been closed; the remaining text is then ignored.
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

// mContentVec receives every match in walk order, while mFoundNode ends up at the last one. With
// ignoreCase both the key and the names are upper-cased.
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

// The text of the starting node itself is not examined.
void CTokenTree::search(STokenNode *node, const std::string &key, bool ignoreCase)
{
    // Depth first, children in order, each node before its children.
    std::vector<STokenNode *> stack(node->mChildren.rbegin(), node->mChildren.rend());
    while (!stack.empty()) {
        STokenNode *g = stack.back();
        stack.pop_back();
        if (!g->mText.empty()) {
            std::vector<std::string> pieces;
            // Commas inside square brackets do not separate pairs, so a list stays one piece.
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
                    // For a nested object the value is its mark, such as #k1, which leads to the
                    // child with that mNumber.
                    mContentVec.push_back(TrimString(parts[1], "\""));
                    mFoundNode = g;
                }
            }
        }
        stack.insert(stack.end(), g->mChildren.rbegin(), g->mChildren.rend());
    }
}

void CTokenTree::Dump(std::ostream &out) const
{
    std::vector<std::pair<const STokenNode *, int>> stack {{&mRoot, 0}};
    while (!stack.empty()) {
        // A copy, since pop_back destroys the stack entry.
        const auto [node, depth] = stack.back();
        stack.pop_back();
        for (int i = 0; i < depth; ++i)
            out << "--";
        out << " n=" << node->mNumber << " " << node->mText << "\n";
        // Pushed in reverse so that the first child is printed first.
        for (auto it = node->mChildren.rbegin(); it != node->mChildren.rend(); ++it)
            stack.emplace_back(*it, depth + 1);
    }
}
