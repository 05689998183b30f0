// The two pure containers of the in-GL interface: the root at the top of the tree, with the
// window's area, and knots, which group controls and work as tabs when they share a group.
#pragma once

#include "glui/CG3DResource.h"

// One per resource list; laid out with the window size by the list.
class CG3DResourceRoot : public CG3DResource
{
public:
    CG3DResourceRoot()
    {
        mType = EG3DRES_ROOT;
        const SInterfaceWindow &w = InterfaceWindow();
        mRect.w = float(w.mWidth);
        mRect.h = float(w.mHeight);
        mRight = w.mWidth;
        mBottom = w.mHeight;
    }

    int UnscaledWidth() override { return mRight - mLeft; }
    int UnscaledHeight() override { return mBottom - mTop; }

    SResArea mRect;
    int mLeft = 0;
    int mTop = 0;
    int mRight = 0;
    int mBottom = 0;
};

// A container whose size is its parent's; knots of one group under one parent are tabs.
class CG3DResourceKnot : public CG3DResource, public CG3DGroup
{
public:
    CG3DResourceKnot()
    {
        mType = EG3DRES_KNOT;
        mProperties = PROP_FIND_GROUPPARENT;
    }

    // A knot that is nobody's child measures 0.
    int UnscaledWidth() override { return mParent ? mParent->UnscaledWidth() : 0; }
    int UnscaledHeight() override { return mParent ? mParent->UnscaledHeight() : 0; }
};
