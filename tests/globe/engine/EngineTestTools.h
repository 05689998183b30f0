// Helpers of the engine tests: the program's message boxes and fatal ends caught, the window
// the globe draws into, and a view onto the globe made by hand. Include after GlTestContext.h.
#pragma once

#include "GlTestContext.h"

#include "engine/SViewState.h"
#include "util/GlobalValues.h"
#include "util/MessageBoxes.h"

#include <QString>

namespace enginetest {

// Counts the message boxes and keeps the last fatal end instead of showing or ending.
struct SCaughtBoxes
{
    int mBoxes = 0;
    QString mLastText;
    int mFatalCode = 0;
    QString mFatalText;

    void Install()
    {
        SetMessageBoxHandler([this](const SMessageBoxRequest &request) {
            ++mBoxes;
            mLastText = request.mText;
            return 0;
        });
        SetFatalExitHandler([this](int code, const QString &text) {
            mFatalCode = code;
            mFatalText = text;
        });
    }
    void Clear()
    {
        mBoxes = 0;
        mLastText.clear();
        mFatalCode = 0;
        mFatalText.clear();
    }
};

// A window of width x height pixels at device pixel ratio 1, without a panel.
inline void setWindow(int width, int height)
{
    GlobalSetDevicePixelRatio(1);
    GlobalSetWindowSize(width, height);
    GlobalSetPanelHeight(0);
}

// The view with the matrices of an orthographic look onto the globe point of longitude 90,
// latitude 0 (0, 0, 25) at the window centre. The projection left current is the window's
// own coordinates (windowSize square), where the 2D passes draw.
inline SViewState orthoGlobeView(SViewState view, int windowSize)
{
    view.mFrontLong = 90;
    view.mFrontLati = 0;
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-30, 30, -30, 30, -100, 100);
    glGetDoublev(GL_PROJECTION_MATRIX, view.mProjection);
    glLoadIdentity();
    glOrtho(0, windowSize, 0, windowSize, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glGetDoublev(GL_MODELVIEW_MATRIX, view.mModelView);
    return view;
}

} // namespace enginetest
