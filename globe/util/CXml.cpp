/*
 * Reads markup one line at a time, from a file or a block of memory, and builds a tree in which
 * each parent's list holds its children. Read sets the source size first, since that number tells
 * Open, GetLine, IsEnd and Close which source is in use, then feeds the characters through a small
 * state machine. Searches walk the finished tree and hand out pointers into it, which stay good
 * until Clear or the destructor. Read does not empty the tree, so a second Read without Clear adds
 * to the first.
 */
#include "util/CXml.h"

#include "util/CException.h"
#include "util/CFileIO.h"
#include "util/StringUtil.h"

#include <cstring>
#include <iostream>
#include <vector>

void CKnot::Print(int)
{
    std::cout << "root" << std::endl;
}

CKnot::~CKnot() = default;

void CKnot::PrintTree(int depth)
{
    Print(depth);
    for (CKnot *child : *this)
        child->PrintTree(depth + 1);
}

template <> void CKnotT<CXmlElem>::Print(int depth)
{
    std::cout << depth << " Name:" << mName << std::endl;
    for (size_t i = 1; i < mTokens.size(); ++i)
        std::cout << "    " << mTokens[i] << std::endl;
}

namespace {

enum EState {
    STATE_TAG = 0,
    STATE_CONTENT,
    STATE_BETWEEN,
    STATE_BRACKET,
    STATE_DECL,
    STATE_QUOTED
};

const int kStackSize = 64;

} // namespace

CXml::CXml() = default;

CXml::~CXml()
{
    Clear();
    Close();
}

// Each node's children are copied to pending before the node goes, because the list holds bare
// pointers and its destructor frees none of them. A caller that passes deleteSelf must take the
// element out of its parent's list itself. Clear passes false, as the root is a member of CXml.
void DeleteElementTree(CXmlElement *element, bool deleteSelf)
{
    if (!element)
        return;
    // Without recursion: a file of a few hundred KB can nest elements tens of thousands deep.
    std::vector<CKnot *> pending(element->begin(), element->end());
    element->clear();
    while (!pending.empty()) {
        CKnot *node = pending.back();
        pending.pop_back();
        pending.insert(pending.end(), node->begin(), node->end());
        node->clear();
        delete node;
    }
    if (deleteSelf)
        delete element;
}

void CXml::Clear()
{
    DeleteElementTree(&mRoot, false);
}

// Relies on mMemSize as the last Read set it. In memory mode only the pointer is kept, so the
// caller's bytes must outlive the reading.
bool CXml::Open(const char *source)
{
    if (mMemSize > 0) {
        mMemPos = 0;
        mMemData = source;
        return true;
    }
    mFile.close();
    mFile.clear();
    if (!IsRegularFile(source))
        return false;
    mFile.open(source, std::ios_base::in | std::ios_base::binary);
    mFileEnd = false;
    return mFile.is_open();
}

void CXml::Close()
{
    if (mMemSize == 0 && mFile.is_open())
        mFile.close();
}

bool CXml::IsEnd()
{
    if (mMemSize > 0)
        return mMemPos >= mMemSize;
    return mFileEnd || !mFile.good();
}

// The result is true on each path, so callers learn of the end from IsEnd. In memory a run of CR
// and LF counts as one line end and blank lines between texts vanish, while from a file a blank
// line comes back empty.
bool CXml::GetLine(std::string *line)
{
    line->clear();
    if (mMemSize > 0) {
        while (mMemPos < mMemSize) {
            const char c = mMemData[mMemPos];
            if (c == '\r' || c == '\n' || c == 0)
                break;
            line->push_back(c);
            ++mMemPos;
        }
        if (mMemPos < mMemSize && (mMemData[mMemPos] == '\r' || mMemData[mMemPos] == '\n')) {
            while (mMemPos < mMemSize && (mMemData[mMemPos] == '\r' || mMemData[mMemPos] == '\n'))
                ++mMemPos;
        } else if (mMemPos < mMemSize && mMemData[mMemPos] == 0) {
            // A NUL ends the line and is passed over, so reading always moves on.
            ++mMemPos;
        }
        return true;
    }
    char c;
    for (;;) {
        if (!mFile.get(c)) {
            // The last line may lack a line feed: what was gathered is still handed out, and this
            // mark makes IsEnd true.
            mFileEnd = true;
            return true;
        }
        if (c == '\n')
            return true;
        if (c != '\r')
            line->push_back(c);
    }
}

bool CXml::Read(const char *source, int memSize)
{
    mMemSize = memSize > 0 ? memSize : 0;
    mLeftOpen = false;
    if (!Open(source))
        return false;

    mRoot.mName = "ROOT";
    mRoot.mParent = nullptr;
    mCurrent = &mRoot;

    std::string tagText;
    std::string contentText;
    std::string pending;
    int stack[kStackSize];
    int stackTop = 0;
    bool closeFlag = false;
    int state = STATE_BETWEEN;
    char prev = 0;
    bool stray = false;

    auto push = [&]() {
        // Nesting deeper than the stack is not remembered; the state still changes.
        if (stackTop < kStackSize)
            stack[stackTop++] = state;
    };
    auto pop = [&]() { state = stackTop > 0 ? stack[--stackTop] : STATE_BETWEEN; };
    // The new element is linked upward only. It enters its parent's list when it closes or, if it
    // never does, after the main loop.
    auto openElement = [&]() {
        auto *elem = new CXmlElement;
        elem->mName = tagText;
        SplitString(tagText, &elem->mTokens, ' ');
        elem->mParent = mCurrent;
        mCurrent = elem;
        closeFlag = false;
    };
    // An end tag closes the innermost open element; its name is not compared. Text is kept only
    // for the stretch before the tag: if a holds the text x, then a child b with the text y and
    // its own end tag, then the text z, b gets "y" and a gets an empty text.
    auto closeElement = [&]() -> bool {
        if (!mCurrent->mParent) {
            // Received documents must not end the program: the read fails instead of exiting.
            std::cout << "***** XmlElem->mParent==NULL!" << std::endl;
            return false;
        }
        mCurrent->mText = contentText;
        mCurrent->mParent->push_back(mCurrent);
        mCurrent = mCurrent->mParent;
        contentText.clear();
        pending.clear();
        state = STATE_BETWEEN;
        tagText.clear();
        closeFlag = false;
        return true;
    };

    std::string line;
    // Line ends never reach the state machine, so element text with ab on one line and cd on the
    // next becomes abcd.
    while (!stray) {
        GetLine(&line);
        for (const char c : line) {
            // Bracketed parts are skipped together with their brackets: a[b]c in element text
            // becomes ac. Inner brackets go on the stack, so the matching one ends the part.
            if (state == STATE_BRACKET) {
                if (c == '[')
                    push();
                else if (c == ']')
                    pop();
            } else if (state == STATE_DECL) {
                // Nested angle brackets are tracked on the stack, so a document type with one
                // declaration inside it ends at the second '>', not the first.
                if (c == '<')
                    push();
                else if (c == '>')
                    pop();
            } else if (state == STATE_QUOTED) {
                if (c == '"')
                    pop();
                // Both quotes stay in the text, and a '<' or '>' between them is plain text
                // instead of markup.
                contentText.push_back(c);
            } else if (c == '<') {
                state = STATE_TAG;
            } else if (c == '!') {
                if (prev == '<') {
                    push();
                    state = STATE_DECL;
                }
            } else if (c == '"' && mQuotedSections) {
                if (prev != '\\') {
                    push();
                    contentText.push_back(c);
                    state = STATE_QUOTED;
                }
            } else if (c == '[') {
                push();
                state = STATE_BRACKET;
            } else if (c == '/') {
                if (state == STATE_TAG) {
                    if (prev == '<')
                        closeFlag = true;
                    else if (prev == '>')
                        closeFlag = false;
                    else
                        pending.push_back('/');
                } else if (state == STATE_CONTENT) {
                    // A slash is held back until an ordinary character shows that it belongs to
                    // the text: a/b keeps it, while the slash just before a closing '>' is dropped
                    // by closeElement.
                    pending.push_back('/');
                }
            } else if (c == '>') {
                if (prev == '/') {
                    openElement();
                    if (!closeElement())
                        stray = true;
                } else if (!closeFlag) {
                    openElement();
                    // Whatever stood between the name and '>' was gathered as text, and attributes
                    // of a start tag are dropped here. An element that ends itself with a slash
                    // skips this step and keeps them as its mText.
                    contentText.clear();
                    state = STATE_CONTENT;
                    tagText.clear();
                } else if (!closeElement()) {
                    stray = true;
                }
            } else if (state == STATE_TAG) {
                if (c == 0 || c == ' ' || c == '\r' || c == '\t' || c == '\n')
                    state = STATE_CONTENT;
                else
                    tagText.push_back(c);
            } else if (state == STATE_CONTENT) {
                contentText += pending;
                pending.clear();
                contentText.push_back(c);
            }
            prev = c;
            if (stray)
                break;
        }
        // Tested after the line is used, because reading the last line can set the end mark while
        // that line still carries text.
        if (IsEnd())
            break;
    }

    // Elements still open are attached where they stand.
    while (mCurrent->mParent) {
        // A declaration ("<?xml ...?>") has no end tag; any other open element was cut off.
        if (mCurrent->mName.empty() || mCurrent->mName[0] != '?')
            mLeftOpen = true;
        // After an XML declaration the rest of the document hangs below it, so the top element of
        // such a document has depth 2 when searched from the root.
        mCurrent->mParent->push_back(mCurrent);
        mCurrent = mCurrent->mParent;
    }
    Close();
    return !stray;
}

// The number of open frames is the depth: children of node have depth 1, and node itself is not
// tested. With a limit of 2 grandchildren are tested but not entered; -1 means no limit, and 0
// works like 1.
void CXml::visit(CXmlElement *node, const std::string &name, std::vector<CXmlElement *> *found,
    std::vector<int> *depths, int depthLimit)
{
    // Depth first in document order, each element before its children, with an explicit
    // stack of open elements so that deep nesting cannot exhaust the call stack.
    struct SFrame
    {
        CKnot::iterator next;
        CKnot::iterator end;
    };
    std::vector<SFrame> stack;
    stack.push_back({node->begin(), node->end()});
    while (!stack.empty()) {
        SFrame &top = stack.back();
        if (top.next == top.end) {
            stack.pop_back();
            continue;
        }
        // The iterator moves on before the push below, which may move the frames in memory and
        // leave top dangling.
        auto *child = static_cast<CXmlElement *>(*top.next++);
        const int depth = int(stack.size());
        if (child->mName == name) {
            found->push_back(child);
            depths->push_back(depth);
        }
        if (depthLimit == -1 || depth < depthLimit)
            stack.push_back({child->begin(), child->end()});
    }
}

// A null start searches from the root. Entry i of depths belongs to entry i of found, and the
// elements stay owned by the tree.
void CXml::FindElements(CXmlElement *start, const char *name, std::vector<CXmlElement *> *found,
    std::vector<int> *depths, int depthLimit)
{
    found->clear();
    depths->clear();
    mDepth = 0;
    visit(start ? start : &mRoot, name, found, depths, depthLimit);
}

int CXml::FindElementsRequired(CXmlElement *start, const char *name,
    std::vector<CXmlElement *> *found, std::vector<int> *depths, int depthLimit)
{
    FindElements(start, name, found, depths, depthLimit);
    if (found->empty())
        throw CException {0, name};
    return 1;
}

void CXml::PrintElements(const std::vector<CXmlElement *> &found, const std::vector<int> &depths)
{
    for (size_t i = 0; i < found.size() && i < depths.size(); ++i)
        std::cout << depths[i] << " " << found[i]->mName << std::endl;
}
