// The recurring colour sets of the form buttons, shared by the style routines.
#pragma once

#include "mainwindow/kit/Button.h"
#include "mainwindow/skin/SkinColors.h"

namespace buttoncolours {

// A colour number the edition's colour file lacks paints black, like the sheets do.
inline QColor colour(int index)
{
    const QColor c = skinColor(index);
    return c.isValid() ? c : QColor(Qt::black);
}

inline void colours(Button *b, int background, int text)
{
    if (!b)
        return;
    b->backgroundColor = colour(background);
    b->textColor = colour(text);
    b->update();
}

inline void secondary(Button *b)
{
    if (!b)
        return;
    b->pressedBackgroundColor = colour(170);
    b->pressedTextColor = colour(100);
    colours(b, 101, 120);
}

inline void primary(Button *b)
{
    if (!b)
        return;
    // The button's own light text, also where its form darkened the text of all its buttons
    // before: dark text on the dark blue of this set is hard to read, and gone when disabled.
    b->textColor = Qt::white;
    b->backgroundColor = colour(80);
    b->pressedBackgroundColor = colour(170);
    b->update();
}

inline void dialogColours(Button *b)
{
    colours(b, 70, 100);
}

} // namespace buttoncolours
