#pragma once
// The globe's own line-based XML reader. It does not validate and does not decode
// references: start and end tags become a tree of named elements with their text.

#include <fstream>
#include <list>
#include <string>
#include <vector>

class CKnot : public std::list<CKnot *>
{
public:
    virtual void Print(int depth);
    virtual ~CKnot();
    void PrintTree(int depth);
};

struct CXmlElem
{
    std::string mName;
    std::string mText;
    std::vector<std::string> mTokens;
};

template <class T> class CKnotT : public CKnot, public T
{
public:
    CKnotT *mParent = nullptr;
    void Print(int depth) override;
};

using CXmlElement = CKnotT<CXmlElem>;

class CXml
{
public:
    CXml();
    ~CXml();
    CXml(const CXml &) = delete;
    CXml &operator=(const CXml &) = delete;

    // size 0: source is a file path; otherwise source points at size bytes kept by the
    // caller. False when the file cannot be opened or an end tag has no open element.
    bool Read(const char *source, int memSize);
    // Off: a '"' in element text is a plain character. Documents whose texts are written
    // with only <, > and & escaped need this, or one quote would swallow the tags after it.
    void SetQuotedSections(bool on) { mQuotedSections = on; }
    void Clear();
    void FindElements(CXmlElement *start, const char *name, std::vector<CXmlElement *> *found,
        std::vector<int> *depths, int depthLimit);
    // Throws CException code 0 with the name when nothing is found.
    int FindElementsRequired(CXmlElement *start, const char *name,
        std::vector<CXmlElement *> *found, std::vector<int> *depths, int depthLimit);
    void PrintElements(const std::vector<CXmlElement *> &found, const std::vector<int> &depths);

    bool GetLine(std::string *line);
    bool Open(const char *source);
    void Close();
    bool IsEnd();

    CXmlElement *Root() { return &mRoot; }
    // True when the last read ended with an element still open (the source cut short).
    bool LeftOpen() const { return mLeftOpen; }

private:
    void visit(CXmlElement *node, const std::string &name, std::vector<CXmlElement *> *found,
        std::vector<int> *depths, int depthLimit);

    CXmlElement mRoot;
    CXmlElement *mCurrent = nullptr;
    int mDepth = 0;
    std::ifstream mFile;
    int mMemPos = 0;
    const char *mMemData = nullptr;
    int mMemSize = 0;
    bool mFileEnd = false;
    bool mQuotedSections = true;
    bool mLeftOpen = false;
};

void DeleteElementTree(CXmlElement *element, bool deleteSelf);
