// Reading the ".r3d" resource files into the resource list: the line reader, the keyword
// loop and the resolution of names after reading.
#include "glui/CG3DResourceList.h"

#include "glui/CG3DResourceBox.h"
#include "glui/CG3DResourceButton.h"
#include "glui/CG3DResourceKnot.h"
#include "glui/CG3DResourceScrollList.h"
#include "glui/CG3DResourceString.h"
#include "util/CFileIO.h"
#include "util/GlobalValues.h"
#include "util/HexCodes.h"
#include "util/StringUtil.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <unordered_map>

namespace {

// Codes tagMap gives for the first field of a line and Keyword switches on. Files hold the names,
// not the numbers, so only those two places must agree.
enum EKeyword {
    K_VOID = 0,
    K_NAME = 1,
    K_TYPE = 2,
    K_POS = 3,
    K_OPOS = 4,
    K_REF = 5,
    K_PARENT = 6,
    K_CHILD = 7,
    K_IRECT = 8,
    K_FRECT = 9,
    K_TEXT = 10,
    K_FILES = 11,
    K_SCALE = 12,
    K_FRAMEREF = 13,
    K_STATUS = 14,
    K_COLOR = 15,
    K_COLORREF = 16,
    K_GROUP = 17,
    K_LINE = 18,
    K_PBUTTON = 20,
    K_STRETCH = 21,
    K_TPARAMS = 22,
    K_JOIN = 23,
    K_BTPROP = 24,
    K_RADIUS = 25,
    K_SEGS = 26,
    K_TMINMAX = 27,
    K_CONTENT = 28,
    K_GROUPPARENT = 29,
    K_SLIDERLIMIT = 30,
    K_TOOLTIPP = 31,
    K_TOOLTIPPTIME = 32,
    K_PROPERTY = 33,
    K_BOXMASK = 34,
    K_BRADIUS = 35
};

// Targets of a COLORREF line. Which object receives the colour depends on the typed pointers
// ColorRef finds set, not on mCurrent.
enum EColorSlot {
    SLOT_STRCOLOR = 0,
    SLOT_SELCOLOR = 1,
    SLOT_LSTCOLOR = 2,
    SLOT_BOXCOLOR = 3,
    SLOT_FRAMECOLOR = 4,
    SLOT_SEPACOLOR = 5,
    SLOT_DISKCOLOR = 6
};

using NameMap = std::map<std::string, int>;

const NameMap &tagMap()
{
    static const NameMap m {{"VOID", K_VOID}, {"NAME", K_NAME}, {"TYPE", K_TYPE}, {"POS", K_POS},
        {"OPOS", K_OPOS}, {"REF", K_REF}, {"PARENT", K_PARENT}, {"CHILD", K_CHILD},
        {"IRECT", K_IRECT}, {"FRECT", K_FRECT}, {"TEXT", K_TEXT}, {"FILES", K_FILES},
        {"SCALE", K_SCALE}, {"FRAMEREF", K_FRAMEREF}, {"STATUS", K_STATUS}, {"COLOR", K_COLOR},
        {"COLORREF", K_COLORREF}, {"GROUP", K_GROUP}, {"LINE", K_LINE}, {"PBUTTON", K_PBUTTON},
        {"STRETCH", K_STRETCH}, {"TPARAMS", K_TPARAMS}, {"JOIN", K_JOIN}, {"BTPROP", K_BTPROP},
        {"RADIUS", K_RADIUS}, {"SEGS", K_SEGS}, {"TMINMAX", K_TMINMAX}, {"CONTENT", K_CONTENT},
        {"GROUPPARENT", K_GROUPPARENT}, {"SLIDERLIMIT", K_SLIDERLIMIT}, {"TOOLTIPP", K_TOOLTIPP},
        {"TOOLTIPPTIME", K_TOOLTIPPTIME}, {"PROPERTY", K_PROPERTY}, {"BOXMASK", K_BOXMASK},
        {"BRADIUS", K_BRADIUS}};
    return m;
}

// Name uses the object from createResource without asking for null, so each type listed here needs
// a case there.
const NameMap &typeMap()
{
    static const NameMap m {{"KNOT", EG3DRES_KNOT}, {"STRING", EG3DRES_STRING},
        {"BUTTON", EG3DRES_BUTTON}, {"DIALOG", EG3DRES_DIALOG}, {"IMAGE", EG3DRES_IMAGE},
        {"TABL", EG3DRES_TABLEAU}, {"FONT", EG3DRES_FONT}, {"FRAME", EG3DRES_FRAME},
        {"BOX", EG3DRES_BOX}, {"OBUTTON", EG3DRES_OBUTTON}, {"ROOT", EG3DRES_ROOT},
        {"TEXTFIELD", EG3DRES_TEXTFIELD}, {"SLIDER", EG3DRES_SLIDER},
        {"CLIPFRAME", EG3DRES_CLIPFRAME}, {"LISTBOX", EG3DRES_LISTBOX}, {"DISK", EG3DRES_DISK}};
    return m;
}

// INACTIVE shares the bit of the shown state: the STATUS keyword clears that bit for this name and
// sets the bit for every other one.
const NameMap &statusMap()
{
    static const NameMap m {{"INACTIVE", EG3DSTAT_SHOWN}, {"REKURSIV", EG3DSTAT_REKURSIV},
        {"DEBUG", EG3DSTAT_DEBUG}, {"DISABLED", EG3DSTAT_DISABLED}, {"BACKDRAW", EG3DSTAT_BACKDRAW},
        {"INHERITSCALE", EG3DSTAT_INHERITSCALE}, {"FRONTDRAW", EG3DSTAT_FRONTDRAW},
        {"REFERENCE", EG3DSTAT_REFERENCE}, {"INVISIBLE", EG3DSTAT_INVISIBLE},
        {"NOROLL", EG3DSTAT_NOROLL}, {"CLDACTIVE", EG3DSTAT_CLDACTIVE},
        {"REVERSE", EG3DSTAT_REVERSE}, {"USERSTAT", EG3DSTAT_USERSTAT},
        {"TRIGGER", EG3DSTAT_TRIGGER}, {"LINK", EG3DSTAT_LINK}};
    return m;
}

// Values are a horizontal part (0, 1 or 4) plus a vertical one (0, 8 or 16): CENTER_CENTER is 1 +
// 8 = 9, RIGHT_BOTTOM 4 + 16 = 20. The two OBJECT names and LEFT_BOTTOM2 have bits of their own.
// LEFT_TOP and VOID are both 0, which Child and FrameRef take as no change to the entry's
// alignment.
const NameMap &alignMap()
{
    static const NameMap m {{"LEFT_TOP", 0}, {"LEFT_CENTER", 8}, {"LEFT_BOTTOM", 16},
        {"LEFT_BOTTOM2", 128}, {"CENTER_TOP", 1}, {"CENTER_CENTER", 9}, {"CENTER_BOTTOM", 17},
        {"RIGHT_TOP", 4}, {"RIGHT_CENTER", 12}, {"RIGHT_BOTTOM", 20}, {"RIGHT_OBJECT", 32},
        {"BOTTOM_OBJECT", 64}, {"VOID", 0}};
    return m;
}

// One bit for each direction, so STRETCH_XY is 1 + 2 = 3.
const NameMap &stretchMap()
{
    static const NameMap m {
        {"STRETCH_NONE", 0}, {"STRETCH_X", 1}, {"STRETCH_Y", 2}, {"STRETCH_XY", 3}};
    return m;
}

const NameMap &colorSlotMap()
{
    static const NameMap m {{"STRCOLOR", SLOT_STRCOLOR}, {"SELCOLOR", SLOT_SELCOLOR},
        {"LSTCOLOR", SLOT_LSTCOLOR}, {"BOXCOLOR", SLOT_BOXCOLOR}, {"FRAMECOLOR", SLOT_FRAMECOLOR},
        {"SEPACOLOR", SLOT_SEPACOLOR}, {"DISKCOLOR", SLOT_DISKCOLOR}};
    return m;
}

// The values index mText of a string resource, so their order must match the order in which the
// texts are read there.
const NameMap &languageMap()
{
    static const NameMap m {{"DE", 0}, {"EN", 1}, {"ES", 2}, {"FR", 3}};
    return m;
}

// Single bits, so several names on a BTPROP line add up: RADIO with TEXTAUTO gives 0x300.
const NameMap &buttonPropMap()
{
    static const NameMap m {{"NOTEXTROLL", 0x1}, {"TEXTROLL", 0x8}, {"KLAPPBT", 0x20},
        {"TOPDRAW", 0x40}, {"NOACTIVE", 0x80}, {"RADIO", 0x100}, {"TEXTAUTO", 0x200}};
    return m;
}

// Returns a pointer because 0 is a valid value in several maps (DE, VOID, LEFT_TOP); null alone
// means an unknown name. The maps are static and never change, so the pointer stays valid.
const int *lookup(const NameMap &map, const std::string &name)
{
    const auto it = map.find(name);
    return it == map.end() ? nullptr : &it->second;
}

// RRGGBBAA; a field of another length leaves the colour as it is.
void readHexColor(const std::string &field, float rgba[4])
{
    if (field.size() != 8)
        return;
    // Each pair of digits gives one channel from 0 to 1: FF becomes 255 / 255 = 1, and 80 becomes
    // 128 / 255, about 0.5.
    for (int i = 0; i < 4; ++i)
        rgba[i] = float(HexPairValue(field[2 * i], field[2 * i + 1])) / 255.0f;
}

// Maps a type code to its class. Null comes back only for a code without a case, which typeMap
// does not hold.
std::unique_ptr<CG3DResource> createResource(int type)
{
    switch (type) {
    case EG3DRES_KNOT: return std::make_unique<CG3DResourceKnot>();
    case EG3DRES_STRING: return std::make_unique<CG3DResourceString>();
    case EG3DRES_BUTTON: return std::make_unique<CG3DResourceButton>();
    case EG3DRES_DIALOG: return std::make_unique<CG3DResourceDialog>();
    case EG3DRES_IMAGE: return std::make_unique<CG3DResourceImage>();
    case EG3DRES_TABLEAU: return std::make_unique<CG3DResourceTableau>();
    case EG3DRES_FONT: return std::make_unique<CG3DResourceFont>();
    case EG3DRES_FRAME: return std::make_unique<CG3DResourceFrame>();
    case EG3DRES_BOX: return std::make_unique<CG3DResourceBox>();
    case EG3DRES_OBUTTON: return std::make_unique<CG3DResourceOButton>();
    case EG3DRES_ROOT: return std::make_unique<CG3DResourceRoot>();
    case EG3DRES_TEXTFIELD: return std::make_unique<CG3DResourceTextfield>();
    case EG3DRES_SLIDER: return std::make_unique<CG3DResourceSlider>();
    case EG3DRES_CLIPFRAME: return std::make_unique<CG3DResourceClipframe>();
    case EG3DRES_LISTBOX: return std::make_unique<CG3DResourceScrollList>();
    case EG3DRES_DISK: return std::make_unique<CG3DResourceDisk>();
    default: return nullptr;
    }
}

} // namespace

// The keyword loop: carries out each line on the resources its targets name.
class CG3DResourceReader
{
public:
    // The pixel ratio is read once, so the lengths that one run scales all use the same factor.
    explicit CG3DResourceReader(CG3DResourceList &list)
        : mList(list)
        , mRatio(GlobalDevicePixelRatio())
    {
    }

    // Line order matters: a keyword acts on the targets that earlier lines left behind. The first
    // unknown keyword throws, and resources created up to then stay in the list.
    void Run(const std::vector<SResLine> &lines)
    {
        for (const SResLine &line : lines) {
            mLine = &line;
            const int *code = lookup(tagMap(), Field(0));
            if (!code)
                Fail(EG3DERR_KEYWORD, Field(0));
            Keyword(*code);
        }
    }

private:
    int Count() const { return int(mLine->mFields.size()); }
    // Field i (0 = the keyword), empty past the end of the line.
    const std::string &Field(int i) const
    {
        // Field returns a reference, so the empty string has to outlive the call.
        static const std::string empty;
        return i < Count() ? mLine->mFields[size_t(i)] : empty;
    }
    int Int(int i) const { return StringToInt(Field(i)); }
    float Float(int i) const { return float(StringToDouble(Field(i))); }

    // Adds the file and line of the current line to the error. It does not return, and callers
    // rely on that by using the checked pointer straight after.
    [[noreturn]] void Fail(int code, const std::string &text) const
    {
        throw CErrorMessage {code, text, mLine->mFile, mLine->mLine};
    }
    // The count includes the keyword, so Need(3) asks for two arguments. Extra fields are
    // accepted.
    void Need(int count) const
    {
        if (Count() < count)
            Fail(EG3DERR_PARAMCOUNT,
                "expected " + std::to_string(count) + ", got " + std::to_string(Count()));
    }
    // A keyword whose target has not been defined yet.
    template <typename T> T *Target(T *target, const char *what) const
    {
        // Hands the pointer back, so the check and the use fit into one expression.
        if (!target)
            Fail(EG3DERR_UNDEFINED, what);
        return target;
    }
    int Align(int i) const
    {
        const int *a = lookup(alignMap(), Field(i));
        if (!a)
            Fail(EG3DERR_TYPE, Field(i));
        return *a;
    }
    // The result is used as an array index, for instance into the three rectangles of an image, so
    // it is checked before any access.
    int StateIndex(int i) const
    {
        const int index = Int(i);
        if (index < 0 || index > 2)
            Fail(EG3DERR_RANGE, "state index outside 0 to 2: " + Field(i));
        return index;
    }

    void Keyword(int code);
    void Name();
    CG3DResChild *Child(bool content);
    void FrameRef();
    void Line();
    void Tooltipp();
    void ColorRef();
    void Files();

    CG3DResourceList &mList;
    const float mRatio;
    // Points into the vector given to Run, so it is valid only while Run works on that vector.
    const SResLine *mLine = nullptr;

    // The resource of the last NAME line; children, references and tooltips are added to it.
    CG3DResource *mCurrent = nullptr;
    // The child entry that SCALE, STATUS and STRETCH change. NAME resets it to null, and those
    // keywords then have no effect until a CHILD, CONTENT, FRAMEREF or LINE sets it again.
    CG3DResChild *mEntry = nullptr;
    // Set only while the last named resource is a knot or a button; any other NAME makes it null,
    // and GROUP is then ignored.
    CG3DGroup *mGroup = nullptr;
    // The typed targets from here on mostly survive NAME lines of other types, so IRECT, for
    // example, goes to the last image even if a string was named since. The exceptions are that
    // BOX clears mDisk, DISK clears mBox, and STRING and TEXTFIELD clear each other's pointer.
    CG3DResourceBox *mBox = nullptr;
    CG3DResourceDisk *mDisk = nullptr;
    CG3DResourceString *mString = nullptr;
    CG3DResourceTextfield *mTextfield = nullptr;
    CG3DResourceButton *mButton = nullptr;
    CG3DResourceOButton *mOButton = nullptr;
    CG3DResourceSlider *mSlider = nullptr;
    CG3DResourceScrollList *mListBox = nullptr;
    CG3DResourceImage *mImage = nullptr;
    CG3DResourceTableau *mTableau = nullptr;
    CG3DResourceFont *mFont = nullptr;
    float *mRect = nullptr; // left, top, right, bottom of the last frame or box
};

void CG3DResourceReader::Keyword(int code)
{
    switch (code) {
    // These keywords are accepted without any effect, so lines that use them do not stop the
    // reading.
    case K_VOID:
    case K_TYPE:
    case K_POS:
    case K_PARENT:
    case K_PBUTTON:
    case K_JOIN: break;
    case K_NAME: Name(); break;
    case K_CHILD: mEntry = Child(false); break;
    case K_CONTENT: mEntry = Child(true); break;
    case K_FRAMEREF: FrameRef(); break;
    case K_LINE: Line(); break;
    case K_TOOLTIPP: Tooltipp(); break;
    case K_REF:
        Need(2);
        // Only the name is stored. ResolveReferences fills in the pointer after reading, so the
        // line may name a resource defined further down.
        Target(mCurrent, "NAME")->mReferences.push_back({Field(1), nullptr});
        break;
    case K_SCALE:
        Need(3);
        if (mEntry) {
            mEntry->mOffset.sx = Float(1);
            mEntry->mOffset.sy = Float(2);
        }
        break;
    case K_STATUS:
        // Names are looked up even when there is no entry, so a misspelt one still throws. A line
        // with INACTIVE and DEBUG clears the shown bit and sets the debug bit.
        for (int i = 1; i < Count(); ++i) {
            const int *bit = lookup(statusMap(), Field(i));
            if (!bit)
                Fail(EG3DERR_UNDEFINED, Field(i));
            if (mEntry)
                mEntry->SetStatus(unsigned(*bit), Field(i) != "INACTIVE");
        }
        break;
    case K_STRETCH: {
        Need(2);
        // Without an entry the line is passed over before its stretch name is looked at.
        if (!mEntry)
            break;
        const int *s = lookup(stretchMap(), Field(1));
        if (!s)
            Fail(EG3DERR_TYPE, Field(1));
        mEntry->mStretch = *s;
        break;
    }
    case K_GROUP:
        if (!mGroup)
            break;
        Need(2);
        mGroup->mGroup = Int(1);
        break;
    case K_GROUPPARENT: {
        Need(2);
        Target(mGroup, "GROUP");
        // Looked up at once, unlike the names of REF and CHILD, so the group parent must be
        // defined above this line.
        CG3DResource *parent = mList.SearchResource(Field(1));
        if (!parent)
            Fail(EG3DERR_REFERENCE,
                "from: " + (mCurrent ? mCurrent->mName : std::string()) + " to: " + Field(1));
        mGroup->mGroupParent = parent;
        // A parent given by name replaces the search mode that a knot starts with.
        mGroup->mProperties &= ~unsigned(CG3DGroup::PROP_FIND_GROUPPARENT);
        break;
    }
    case K_OPOS:
        Need(5);
        Target(mOButton, "OBUTTON")->SetOptionOffset(Float(1), Float(2), Float(3), Float(4));
        break;
    case K_IRECT: {
        Target(mImage, "IMAGE");
        Need(6);
        int *r = mImage->mRect[StateIndex(1)];
        // Fields 2 to 5 are scaled and then cut to whole pixels: at a ratio of 1.5 an edge at 33
        // becomes 49, not 49.5.
        for (int i = 0; i < 4; ++i)
            r[i] = int(float(Int(2 + i)) * mRatio);
        break;
    }
    case K_FRECT: {
        Need(6);
        Target(mRect, "FRAME");
        const int align = Align(5);
        const SInterfaceWindow &w = InterfaceWindow();
        for (int i = 0; i < 4; ++i)
            mRect[i] = Float(1 + i) * mRatio;
        // With right or bottom alignment the edges count from the far side of the window, normally
        // as negative numbers. In a window 800 wide, a left of -200 and a right of -10 become 600
        // and 790. The window size is the one at the time of reading.
        if (align & EG3DALIGN_RIGHT) {
            mRect[0] += float(w.mWidth);
            mRect[2] += float(w.mWidth);
        }
        if (align & EG3DALIGN_BOTTOM) {
            mRect[1] += float(w.mHeight);
            mRect[3] += float(w.mHeight);
        }
        break;
    }
    case K_TEXT: {
        Target(mString, "STRING");
        Need(2);
        const int *language = lookup(languageMap(), Field(1));
        if (!language)
            Fail(EG3DERR_LANGUAGE, Field(1));
        // Each language has its own line; a second one for the same language replaces the first
        // text.
        mString->mText[*language] = Field(2);
        break;
    }
    case K_FILES: Files(); break;
    case K_COLOR: {
        // A line with any other number of fields is skipped without an error.
        if (Count() != 6)
            break;
        SNamedColor c;
        c.mName = Field(1);
        for (int i = 0; i < 4; ++i)
            c.mRgba[i] = Float(2 + i);
        // ColorRef hands out pointers into this deque. Adding at its end moves no earlier entry,
        // so those pointers stay valid.
        mList.mColors.push_back(c);
        SInterfaceWindow &w = InterfaceWindow();
        // Four names also set the window record. It gets a copy of the values, not a pointer into
        // the list.
        float *special = c.mName == "ROLLOVER" ? w.mRollover
            : c.mName == "TT_FRAME"            ? w.mTooltipFrame
            : c.mName == "TT_BOX"              ? w.mTooltipBox
            : c.mName == "TT_FONT"             ? w.mTooltipFont
                                               : nullptr;
        if (special)
            std::copy(c.mRgba, c.mRgba + 4, special);
        break;
    }
    case K_COLORREF: ColorRef(); break;
    case K_BTPROP:
        // Bits are only added to what the button already has; no name here takes one away. An
        // option button is reached too, since NAME OBUTTON sets mButton as well.
        for (int i = 1; i < Count(); ++i) {
            const int *bit = lookup(buttonPropMap(), Field(i));
            if (!bit)
                Fail(EG3DERR_UNDEFINED, Field(i));
            Target(mButton, "BUTTON")->mProperties |= unsigned(*bit);
        }
        break;
    case K_BRADIUS:
        Need(2);
        Target(mButton, "BUTTON")->mRadius = Int(1);
        break;
    case K_TPARAMS:
        if (!mTextfield)
            break;
        Need(5);
        mTextfield->SetTextParams(float(Int(1)), float(Int(2)), Int(3), Int(4));
        break;
    case K_RADIUS:
        if (mDisk && Count() > 1)
            mDisk->mRadius = Float(1);
        break;
    case K_SEGS:
        if (mDisk && Count() > 1)
            mDisk->mSegments = Int(1);
        break;
    case K_TMINMAX: {
        if (Count() < 3)
            break;
        // The fader is a second base class beside CG3DResource, so only a dynamic_cast can reach
        // it from the resource pointer. Null means that the class has no such base.
        auto *fader = dynamic_cast<CG3DResourceFader *>(Target(mCurrent, "NAME"));
        if (!fader)
            Fail(EG3DERR_WRONGTYPE, "Not a fader object");
        fader->mFadeMin = Float(1);
        fader->mFadeMax = Float(2);
        break;
    }
    case K_SLIDERLIMIT:
        Need(3);
        Target(mSlider, "SLIDER")->mRange = float(Int(2)) * mRatio;
        // Any other direction word leaves the orientation as it was; the range has been set by
        // then.
        if (Field(1) == "VERTICAL")
            mSlider->mVertical = 1;
        else if (Field(1) == "HORIZONTAL")
            mSlider->mVertical = 0;
        break;
    case K_TOOLTIPPTIME:
        Need(2);
        InterfaceWindow().mTooltipDelay = Int(1);
        break;
    case K_PROPERTY: {
        Need(2);
        const std::string &property = Field(1);
        // These two properties need a value, and this is checked even when there is no list box to
        // receive it. SEPARATOR needs none, and unknown properties are ignored.
        if (property == "LINEHEIGHT" || property == "RIGHTBORDER")
            Need(3);
        if (!mListBox)
            break;
        if (property == "LINEHEIGHT")
            mListBox->mLineHeight = Int(2);
        else if (property == "RIGHTBORDER")
            mListBox->mRightBorder = Int(2);
        else if (property == "SEPARATOR")
            mListBox->mFlags |= CG3DResourceScrollList::FLAG_SEPARATOR;
        break;
    }
    case K_BOXMASK: {
        Need(2);
        CG3DResourceBox *box = Target(mBox, "BOX");
        box->mBoxMask = 0;
        const std::string &mask = Field(1);
        // The leftmost character is bit 0: "1010" sets bits 0 and 2, which gives 5. Missing
        // characters leave their bits 0, and those after the fourth are ignored.
        for (size_t i = 0; i < 4 && i < mask.size(); ++i)
            if (mask[i] == '1')
                box->mBoxMask |= 1u << i;
        break;
    }
    // Reached when tagMap gives a code that has no case above, so a keyword added there needs one
    // here too.
    default: Fail(EG3DERR_KEYWORD, Field(0));
    }
}

// Creates the resource of a NAME line (type first, then name), makes it current and points the
// typed targets at it, which decides where the following lines go.
void CG3DResourceReader::Name()
{
    Need(3);
    const std::string &name = Field(2);
    // Children and references are bound by name to the first match, so a second resource of the
    // same name could not be reached. Only the present list is searched; resources of an earlier
    // read do not clash.
    if (mList.SearchResource(name))
        Fail(EG3DERR_DOUBLENAME, name);
    const int *type = lookup(typeMap(), Field(1));
    if (!type)
        Fail(EG3DERR_TYPE, Field(1));
    std::unique_ptr<CG3DResource> created = createResource(*type);
    // The type from the file is set here whatever the constructor left, because Files,
    // LeftMouseClick and ResolveChildren choose by mType.
    created->mType = *type;
    created->mName = name;
    CG3DResource *r = mList.Add(std::move(created));
    mCurrent = r;
    mEntry = nullptr;

    const int t = *type;
    // CG3DGroup is a separate base, so a static_cast from the resource pointer would not do.
    mGroup = (t == EG3DRES_KNOT || t == EG3DRES_BUTTON || t == EG3DRES_OBUTTON)
        ? dynamic_cast<CG3DGroup *>(r)
        : nullptr;
    switch (t) {
    case EG3DRES_BOX:
        mBox = static_cast<CG3DResourceBox *>(r);
        mDisk = nullptr;
        // FRECT writes four floats starting here, so the box must keep its left, top, right and
        // bottom edges declared in a row, in that order.
        mRect = &mBox->mLeft;
        break;
    case EG3DRES_LISTBOX:
        // A list box is a box as well: through mBox it takes FRECT, BOXMASK and the box and frame
        // colours, through mListBox its own settings.
        mBox = mListBox = static_cast<CG3DResourceScrollList *>(r);
        mRect = &mBox->mLeft;
        // The text offset is optional and is taken only when exactly two fields follow the name.
        if (Count() == 5) {
            mListBox->mTextX = Int(3);
            mListBox->mTextY = Int(4);
        }
        break;
    case EG3DRES_DISK:
        mDisk = static_cast<CG3DResourceDisk *>(r);
        mBox = nullptr;
        break;
    case EG3DRES_STRING:
        mString = static_cast<CG3DResourceString *>(r);
        mTextfield = nullptr;
        // Until a STRCOLOR line sets both pointers, the string has no colour of its own and white
        // as its normal one.
        mString->mColor = nullptr;
        mString->mNormalColor = DefaultWhite();
        break;
    case EG3DRES_TEXTFIELD:
        mTextfield = static_cast<CG3DResourceTextfield *>(r);
        mString = nullptr;
        break;
    case EG3DRES_BUTTON: mButton = static_cast<CG3DResourceButton *>(r); break;
    // Both pointers are set, so BTPROP, BRADIUS and CONTENT work on an option button as on a plain
    // one, while OPOS needs mOButton.
    case EG3DRES_OBUTTON: mButton = mOButton = static_cast<CG3DResourceOButton *>(r); break;
    case EG3DRES_SLIDER: mSlider = static_cast<CG3DResourceSlider *>(r); break;
    case EG3DRES_IMAGE: mImage = static_cast<CG3DResourceImage *>(r); break;
    case EG3DRES_TABLEAU: mTableau = static_cast<CG3DResourceTableau *>(r); break;
    case EG3DRES_FONT: mFont = static_cast<CG3DResourceFont *>(r); break;
    case EG3DRES_FRAME:
    case EG3DRES_CLIPFRAME: mRect = &static_cast<CG3DResourceFrame *>(r)->mLeft; break;
    // With several ROOT lines the last one read becomes the top of the tree.
    case EG3DRES_ROOT: mList.mRoot = static_cast<CG3DResourceRoot *>(r); break;
    default: break;
    }
}

CG3DResChild *CG3DResourceReader::Child(bool content)
{
    // Two forms are allowed: the name alone, or the name with x, y and an alignment. A line with
    // three or four fields therefore fails.
    if (Count() != 2)
        Need(5);
    CG3DResource *parent = Target(mCurrent, "NAME");
    if (content)
        Target(mButton, "BUTTON");
    const int align = Count() >= 5 ? Align(4) : 0;
    // The entry holds only the name for now; ResolveChildren binds it after reading, so a child
    // may be defined below its parent.
    CG3DResChild *c = parent->AddChild(Field(1));
    if (Count() >= 5) {
        c->mOffset.x = float(Int(2)) * mRatio;
        c->mOffset.y = float(Int(3)) * mRatio;
        // The bits are added to the alignment the entry was created with; an alignment of 0 leaves
        // it alone.
        if (align > 0)
            c->mAlign |= align;
    }
    if (content) {
        // The entry belongs to mCurrent but becomes the content of mButton, the last button named.
        // The two are the same as long as no other resource is named between the button and its
        // CONTENT line.
        mButton->mContent = c;
        c->SetStatus(EG3DSTAT_SHOWN, true);
    }
    return c;
}

// Adds a child with its offset, alignment and stretch in one line. All five arguments are
// required, and the entry becomes the target of following STATUS, SCALE and STRETCH lines.
void CG3DResourceReader::FrameRef()
{
    Need(6);
    CG3DResource *parent = Target(mCurrent, "NAME");
    const int align = Align(4);
    CG3DResChild *c = parent->AddChild(Field(1));
    c->mOffset.x = float(Int(2));
    c->mOffset.y = float(Int(3));
    if (align > 0)
        c->mAlign |= align;
    // An unknown stretch name is passed over here, whereas the STRETCH keyword throws for it.
    const int *stretch = lookup(stretchMap(), Field(5));
    if (stretch && *stretch > 0)
        c->mStretch = *stretch;
    mEntry = c;
}

void CG3DResourceReader::Line()
{
    Need(6);
    CG3DResource *parent = Target(mCurrent, "NAME");
    auto line = std::make_unique<CG3DResourceLine>();
    line->mName = "_LN_";
    readHexColor(Field(1), line->mColor);
    // Half a unit moves each end to the centre of its pixel: 10 becomes 10.5, the middle of the
    // pixel that runs from 10 to 11.
    line->mX0 = Float(2) + 0.5f;
    line->mY0 = Float(3) + 0.5f;
    line->mX1 = Float(4) + 0.5f;
    line->mY1 = Float(5) + 0.5f;
    CG3DResChild *c = parent->AddChild("_LN_");
    // Bound right away, since lines are kept in mLines and not in the resource list, where a
    // lookup of their shared name would find nothing. ResolveChildren skips entries that are
    // already bound.
    c->mResource = line.get();
    mList.mLines.push_back(std::move(line));
    mEntry = c;
}

void CG3DResourceReader::Tooltipp()
{
    Need(2);
    CG3DResource *parent = Target(mCurrent, "NAME");
    auto tip = std::make_unique<CG3DResourceTooltipp>();
    tip->mName = "_TT_";
    // The tooltip joins the resource list below, so ResolveReferences binds this name together
    // with all the others.
    tip->mReferences.push_back({Field(1), nullptr});
    CG3DResChild *c = parent->AddChild("_TT_");
    // All tooltips share one name, so a lookup would give the first of them to every parent; the
    // pointer is set here instead. mEntry is left alone, and a STATUS line after this one still
    // changes the entry before the tooltip.
    c->mResource = tip.get();
    c->mStatus |= EG3DSTAT_BACKDRAW;
    mList.Add(std::move(tip));
}

void CG3DResourceReader::ColorRef()
{
    Need(3);
    const int *slot = lookup(colorSlotMap(), Field(1));
    if (!slot)
        Fail(EG3DERR_UNDEFINED, Field(1));
    const bool indexed = *slot == SLOT_BOXCOLOR || *slot == SLOT_FRAMECOLOR
        || *slot == SLOT_DISKCOLOR || *slot == SLOT_SEPACOLOR;
    if (indexed)
        Need(4);
    // The colour must be defined above this line. Users keep the pointer rather than a copy, so a
    // later change to the named colour reaches all of them.
    float *colour = mList.FindColor(Field(2));
    if (!colour)
        Fail(EG3DERR_COLOR, Field(2));
    switch (*slot) {
    case SLOT_STRCOLOR:
        // NAME lets only one of the two text targets be set at a time, so the colour goes to the
        // string or the text field named last.
        if (mString)
            mString->mColor = mString->mNormalColor = colour;
        if (mTextfield)
            mTextfield->mTextColor = colour;
        break;
    case SLOT_SELCOLOR:
        if (mListBox)
            mListBox->mSelColor = colour;
        break;
    case SLOT_LSTCOLOR:
        if (mListBox)
            mListBox->mListColor = colour;
        break;
    case SLOT_SEPACOLOR:
        if (mListBox)
            mListBox->mSepaColor = colour;
        break;
    case SLOT_BOXCOLOR: {
        // The index is checked before the box is, so a wrong one throws even when no box is there
        // to be coloured.
        const int i = StateIndex(3);
        if (mBox) {
            mBox->mBoxColor[i] = colour;
            // The state coloured last stays selected: lines for states 0, 1 and 2 in this order
            // leave the index at 2. The order of the lines in the file therefore matters.
            mBox->mColorIndex = i;
        }
        break;
    }
    case SLOT_FRAMECOLOR: {
        const int i = StateIndex(3);
        if (mBox) {
            mBox->mFrameColor[i] = colour;
            mBox->mColorIndex = i;
        }
        if (mDisk) {
            mDisk->mFrameColor[i] = colour;
            mDisk->mColorIndex = i;
        }
        break;
    }
    case SLOT_DISKCOLOR: {
        const int i = StateIndex(3);
        if (mDisk) {
            mDisk->mDiskColor[i] = colour;
            mDisk->mColorIndex = i;
        }
        break;
    }
    default: break;
    }
}

// The arguments depend on the current resource. A tableau takes a load mode, a picture and an
// optional alpha picture; a font takes a folder and a name. For other types the line does nothing.
// All paths start at the base path.
void CG3DResourceReader::Files()
{
    Need(3);
    const std::string &base = mList.mBasePath;
    if (mCurrent && mCurrent->mType == EG3DRES_TABLEAU) {
        auto *t = static_cast<CG3DResourceTableau *>(mCurrent);
        t->mFile = base + Field(2);
        t->mHasAlphaFile = Count() == 4;
        t->mAlphaFile = t->mHasAlphaFile ? base + Field(3) : std::string();
        // With any other mode word the file names are only stored, and the sheet stays unloaded
        // until Load is called on it.
        if (Field(1) == "LOAD") {
            t->Load();
        } else if (Field(1) == "LOADLINEAR") {
            // Set before the call, because Load takes its settings from the members.
            t->mLinear = true;
            t->Load();
        }
    } else if (mCurrent && mCurrent->mType == EG3DRES_FONT) {
        auto *f = static_cast<CG3DResourceFont *>(mCurrent);
        // Folder "fonts" and name "A" give fonts/A.png for the picture and fonts/R_A.bin for the
        // glyph rectangles, both below the base path.
        const std::string folder = base + Field(1) + "/";
        const std::string image = folder + Field(2) + ".png";
        const std::string rects = folder + "R_" + Field(2) + ".bin";
        // Nearest filtering keeps the glyphs sharp at their own size; glyphs drawn at another
        // size are smoothed.
        const float scale = InterfaceSheetScale();
        f->Init(image.c_str(), rects.c_str(), InterfaceWindow().mHeight, scale != 1.0f ? 1 : 0);
        if (scale != 1.0f)
            f->ScaleGlyphSizes(scale);
    }
}

// CG3DResourceList: reading -------------------------------------------------------------------

void CG3DResourceList::ExtractBasePath(const std::string &path)
{
    // "res/ui/main.r3d" is split into the base path "res/ui/", with its slash, and the file name
    // "main.r3d". A path without a slash keeps the base path of the last read.
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        mFileName = path;
        return;
    }
    mFileName = path.substr(slash + 1);
    mBasePath = path.substr(0, slash + 1);
}

int CG3DResourceList::Read(const std::string &path)
{
    ExtractBasePath(path);
    // Only the list is emptied; mOwned still holds the old resources, so pointers to them stay
    // good.
    mResources.clear();
    std::vector<SResLine> lines;
    // All lines, includes among them, are collected before the first keyword runs, so a missing
    // file is reported before any new resource exists.
    ReadLines(mFileName, lines);
    CG3DResourceReader reader(*this);
    reader.Run(lines);
    // The order of these steps matters: names are bound first, the structure check needs the bound
    // children, and layout may run only once the check has ruled out cycles, since it would not
    // end on one.
    ResolveChildren();
    ResolveReferences();
    CheckStructure();
    Adjust();
    // Stands for the root's own placement; kept, since a destroyed entry unsettles alignments.
    static CG3DResChild scratch;
    SetReverseHitTest(mRoot, &scratch, 0);
    return 1;
}

int CG3DResourceList::Reload()
{
    // mFileName has no slash, so Read keeps the base path and finds the same file again.
    return Read(mFileName);
}

void CG3DResourceList::ReadLines(const std::string &file, std::vector<SResLine> &out)
{
    std::vector<std::string> including;
    ReadLinesOf(file, out, including);
}

void CG3DResourceList::ReadLinesOf(
    const std::string &file, std::vector<SResLine> &out, std::vector<std::string> &including)
{
    // Included names are relative to the base path of the whole read, not to the folder of the
    // file that includes them.
    const std::string path = mBasePath + file;
    // A folder or a pipe named here would throw while read or wait for a writer.
    std::ifstream in;
    if (IsRegularFile(path.c_str()))
        in.open(path, std::ios::binary);
    if (!in.is_open())
        throw CErrorMessage {EG3DERR_FILE, file, "", 0};
    std::string bytes;
    try {
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    } catch (const std::ios_base::failure &) {
        throw CErrorMessage {EG3DERR_FILE, file, "", 0};
    }
    // The chain of files now open, innermost last. A name already in it would include itself
    // without end. It is removed again at the end of the file, so the same file may be included
    // twice in a row.
    including.push_back(file);

    int number = 1;
    bool inBlock = false;
    std::string field;
    std::vector<std::string> fields;
    // Closes the pending field and decides what becomes of the line: dropped inside a block
    // comment, replaced by the lines of an include, or stored. It runs for empty lines too, which
    // keeps the line numbers right.
    auto endLine = [&]() {
        // An empty last field is dropped, so a trailing tab adds nothing, while an empty field
        // between two tabs is kept and the later ones hold their positions.
        if (!field.empty())
            fields.push_back(field);
        field.clear();
        if (!fields.empty()) {
            const std::string &first = fields[0];
            if (inBlock) {
                // The whole closing line is dropped, along with anything after the mark. inBlock
                // is local to one file, so a block left open ends with that file.
                if (first == "*/")
                    inBlock = false;
            } else if (first == "/*") {
                inBlock = true;
            } else if (first == "$INCLUDE") {
                if (fields.size() != 2)
                    throw CErrorMessage {
                        EG3DERR_PARAMCOUNT, "wrong include parameter count", file, number};
                if (std::find(including.begin(), including.end(), fields[1]) != including.end())
                    throw CErrorMessage {
                        EG3DERR_STRUCTURE, "include cycle: " + fields[1], file, number};
                // The included lines are added to out here, before those that follow, so keywords
                // run in the order in which the text reads.
                ReadLinesOf(fields[1], out, including);
            } else {
                out.push_back(SResLine {fields, number, file});
            }
        }
        fields.clear();
        ++number;
    };
    for (size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        switch (c) {
        case '#':
            // The comment runs to the next CR, which ends the line as well.
            while (i < bytes.size() && bytes[i] != '\r')
                ++i;
            // The index now stands on the CR or at the end of the data. The loop's own step passes
            // over the CR, so the line is counted once. Fields before the "#" are kept.
            endLine();
            break;
        case '\r':
        case '\0': endLine(); break;
        // A CR LF pair therefore ends one line, not two.
        case '\n': break;
        case '\t':
            fields.push_back(field);
            field.clear();
            break;
        default: field += c;
        }
    }
    // Handles a last line without CR. After a comment that runs to the end of the file nothing is
    // pending, and no further line is made.
    if (!field.empty() || !fields.empty())
        endLine();
    including.pop_back();
}

// Never returns null. Names are bound after reading, when the line is no longer known, so the
// error tells the two resource names instead.
CG3DResource *CG3DResourceList::FindForResolve(CG3DResource *from, const std::string &name) const
{
    if (CG3DResource *r = SearchResource(name))
        return r;
    throw CErrorMessage {EG3DERR_REFERENCE, "from: " + from->mName + " to: " + name, "", 0};
}

// Binds each child entry to its resource, sets the parent and gives the entry the status bits its
// type needs for hit testing.
void CG3DResourceList::ResolveChildren()
{
    for (CG3DResource *r : mResources) {
        for (auto &c : r->mChildren) {
            // Children of a button start hidden unless the file marks them CLDACTIVE. This comes
            // before the lookup, so it also holds for lines and tooltips.
            if (r->IsButtonKind() && !c->Has(EG3DSTAT_CLDACTIVE))
                c->SetStatus(EG3DSTAT_SHOWN, false);
            if (c->mResource)
                continue;
            CG3DResource *found = FindForResolve(r, c->mName);
            c->mResource = found;
            // A resource placed under several parents keeps the one bound last; a knot takes its
            // size from this parent.
            found->mParent = r;
            switch (found->mType) {
            case EG3DRES_STRING:
                // A string below a button becomes its content and is shown again after the hiding
                // above. With several strings the last one becomes the content.
                if (r->IsButtonKind()) {
                    static_cast<CG3DResourceButton *>(r)->mContent = c.get();
                    c->SetStatus(EG3DSTAT_SHOWN, true);
                }
                break;
            case EG3DRES_BUTTON:
            case EG3DRES_OBUTTON:
            case EG3DRES_TEXTFIELD:
            // These types react to clicks, so their entries are always hit-tested, even with
            // NOROLL.
            case EG3DRES_SLIDER: c->SetStatus(EG3DSTAT_HITTEST, true); break;
            case EG3DRES_DIALOG:
            case EG3DRES_IMAGE:
            case EG3DRES_BOX:
                // NOROLL in the file keeps these types out of the hit test. A list box, handled
                // below, gets both bits regardless.
                if (!c->Has(EG3DSTAT_NOROLL))
                    c->SetStatus(EG3DSTAT_HITTEST | EG3DSTAT_REKURSIV, true);
                break;
            case EG3DRES_LISTBOX: c->SetStatus(EG3DSTAT_HITTEST | EG3DSTAT_REKURSIV, true); break;
            default: break;
            }
        }
    }
}

void CG3DResourceList::ResolveReferences()
{
    for (CG3DResource *r : mResources) {
        for (SResReference &ref : r->mReferences) {
            ref.mResource = FindForResolve(r, ref.mName);
            // References are passed on in file order, and each class decides in AddReference what
            // it does with the resource.
            r->AddReference(ref.mResource);
        }
    }
}

// Refuses what the walks over the tree cannot handle: no root, and a resource that is its
// own child directly or through others (layout and drawing would not end).
void CG3DResourceList::CheckStructure()
{
    if (!mRoot)
        throw CErrorMessage {EG3DERR_STRUCTURE, "no ROOT resource", mFileName, 0};
    // States of a depth-first walk: OPEN means on the current path, DONE means fully visited.
    // Meeting an OPEN resource again is a cycle; meeting a DONE one is only a shared child and
    // ends that branch at once.
    enum { NEW = 0, OPEN = 1, DONE = 2 };
    std::unordered_map<CG3DResource *, int> state;
    std::vector<CG3DResource *> path;
    std::function<void(CG3DResource *)> visit = [&](CG3DResource *r) {
        int &s = state[r];
        if (s == DONE)
            return;
        if (s == OPEN) {
            std::string text = "child cycle: ";
            // The message starts where the cycle does: with A, B and C on the path and B as a
            // child of C it reads "B -> C -> B", without A.
            auto it = std::find(path.begin(), path.end(), r);
            for (; it != path.end(); ++it)
                text += (*it)->mName + " -> ";
            throw CErrorMessage {EG3DERR_STRUCTURE, text + r->mName, "", 0};
        }
        s = OPEN;
        path.push_back(r);
        for (auto &c : r->mChildren)
            if (c->mResource)
                visit(c->mResource);
        path.pop_back();
        state[r] = DONE;
    };
    // Starts from every resource, so a cycle that the root does not reach is refused as well.
    for (CG3DResource *r : mResources)
        visit(r);
}

// Marks the entry through which a resource is placed as REVERSE when one of its children is
// aligned to the bottom of another object; Rollover hands that bit to HitTest. A resource with
// several parents is walked once for each entry, so every one of them gets the mark.
void CG3DResourceList::SetReverseHitTest(CG3DResource *resource, CG3DResChild *via, int depth)
{
    // CheckStructure has already refused cycles, so the depth limit only cuts off trees nested
    // deeper than 256 levels.
    if (!resource || depth > 256)
        return;
    for (auto &c : resource->mChildren) {
        if (c->mAlign & EG3DALIGN_BOTTOM_OBJECT)
            via->SetStatus(EG3DSTAT_REVERSE, true);
        SetReverseHitTest(c->mResource, c.get(), depth + 1);
    }
}
