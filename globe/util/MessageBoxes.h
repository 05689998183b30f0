#pragma once
// Every box of the globe program goes through these functions. A handler installed with
// SetMessageBoxHandler answers instead of a real box (tests); fatal errors end the process
// through FatalExit, whose end can be replaced as well.

#include <QString>
#include <QStringList>

#include <functional>
#include <iosfwd>
#include <sstream>

enum EMessageBoxKind { EMSGBOX_WARNING, EMSGBOX_WARNING_TEXT, EMSGBOX_INFO, EMSGBOX_QUESTION };

struct SMessageBoxRequest
{
    EMessageBoxKind mKind;
    QString mTitle;
    QString mText;
    QStringList mButtons;
    bool mHasParent;
};

// Returns the index of the chosen button, or -1 for Escape and the window frame.
using MessageBoxHandler = std::function<int(const SMessageBoxRequest &)>;
void SetMessageBoxHandler(MessageBoxHandler handler);

void ShowMessageBox(const char *text);
void ShowMessageBoxStream(const std::ostringstream &stream);
void ShowMessageBoxText(const QString &text);
void ShowInfoBox(const char *text);
// A notice that something went as asked: the information icon, no warning.
void ShowInfoText(const QString &text);
bool ShowQuestionBox(const char *text);
// For texts with a user's names in them, which Latin-1 would turn into question marks.
bool ShowQuestionBox(const QString &text);

// Shows the text, writes it to standard error and ends the process with a failure code.
void FatalExit(const char *text);
using FatalExitHandler = std::function<void(int exitCode, const QString &text)>;
void SetFatalExitHandler(FatalExitHandler handler);
