// Small values shared by the globe's dialogs and the main widget.
#pragma once

// The dialog a whiteboard line edit belongs to; the on-screen keyboard is placed by it.
enum ETpxDialog {
    ETPXDIALOG_NONE = 0,
    ETPXDIALOG_TOOLS = 1,
    ETPXDIALOG_TOWNSEARCH = 2,
    ETPXDIALOG_WHITEBOARDLOGIN = 3
};

// Kind of login reported to the main widget: a personal account, or a school account whose
// scenes stay on this computer.
enum EG3D_UserAccountMode { EG3D_USERACCOUNT_PERSONAL = 0, EG3D_USERACCOUNT_SCHOOL = 5 };

// Kinds of placeable symbols: economic symbols, material links, traffic signs (and the
// material kind 3 that the material dialog edits as well).
enum ESymbolType {
    ESYMBOL_ECONOMY = 0,
    ESYMBOL_MATERIAL = 1,
    ESYMBOL_TRAFFICSIGN = 2,
    ESYMBOL_MATERIAL3 = 3
};
