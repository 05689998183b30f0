/*
 * Each box is first described as a request and offered to the installed handler; a real Qt box
 * opens only when there is none. Functions with a CStageGuard hold the init stage at 3 until they
 * return, whoever answers. FatalExit builds on ShowMessageBox, so its text passes through the same
 * handler before the process ends.
 */
#include "util/MessageBoxes.h"

#include "util/CZedoreMessageBox.h"
#include "util/GlobalValues.h"
#include "util/TextTable.h"

#include <QPushButton>

#include <cstdio>
#include <cstdlib>

namespace {

MessageBoxHandler gHandler;
FatalExitHandler gFatalHandler;

QString latin1(const char *text)
{
    return text ? QString::fromLatin1(text) : QString();
}

// Sets stage 3 while a box is open and restores the stage found, also when boxes nest.
class CStageGuard
{
public:
    // The stage is read before it is changed. A nested guard finds 3 and puts back 3, and the
    // outer one then restores the first stage.
    explicit CStageGuard(bool active)
        : mActive(active)
        , mPrevious(GlobalGetInitStage())
    {
        if (mActive)
            GlobalSetInitStage(3);
    }
    ~CStageGuard()
    {
        if (mActive)
            GlobalSetInitStage(mPrevious);
    }

private:
    bool mActive;
    int mPrevious;
};

int ask(const SMessageBoxRequest &request)
{
    // -2 means that no handler is installed. It lies outside the handler's own answers, which are
    // button indexes and -1, so callers can tell the two apart.
    return gHandler ? gHandler(request) : -2;
}

void showPlain(QMessageBox::Icon icon, const QString &text, QWidget *parent)
{
    QMessageBox box(icon, latin1(GlobalProgramTitle()), text, QMessageBox::Ok, parent);
    box.exec();
}

} // namespace

void SetMessageBoxHandler(MessageBoxHandler handler)
{
    gHandler = std::move(handler);
}

void ShowMessageBox(const char *text)
{
    CStageGuard stage(true);
    QWidget *parent = GlobalMainWidget();
    const SMessageBoxRequest request {EMSGBOX_WARNING, latin1(GlobalProgramTitle()), latin1(text),
        {QStringLiteral("OK")}, parent != nullptr};
    if (ask(request) != -2)
        return;
    CZedoreMessageBox box(
        QMessageBox::Warning, request.mTitle, request.mText, QMessageBox::Ok, parent);
    box.exec();
}

void ShowMessageBoxStream(const std::ostringstream &stream)
{
    // The temporary string lives until the call returns, which is after the box has closed.
    ShowMessageBox(stream.str().c_str());
}

void ShowMessageBoxText(const QString &text)
{
    CStageGuard stage(true);
    const SMessageBoxRequest request {
        EMSGBOX_WARNING_TEXT, latin1(GlobalProgramTitle()), text, {QStringLiteral("OK")}, false};
    if (ask(request) != -2)
        return;
    showPlain(QMessageBox::Warning, text, nullptr);
}

void ShowInfoBox(const char *text)
{
    const SMessageBoxRequest request {
        EMSGBOX_INFO, latin1(GlobalProgramTitle()), latin1(text), {QStringLiteral("OK")}, false};
    if (ask(request) != -2)
        return;
    showPlain(QMessageBox::Warning, request.mText, nullptr);
}

void ShowInfoText(const QString &text)
{
    CStageGuard stage(true);
    const SMessageBoxRequest request {
        EMSGBOX_INFO, latin1(GlobalProgramTitle()), text, {QStringLiteral("OK")}, false};
    if (ask(request) != -2)
        return;
    showPlain(QMessageBox::Information, text, nullptr);
}

bool ShowQuestionBox(const char *text)
{
    return ShowQuestionBox(latin1(text));
}

bool ShowQuestionBox(const QString &text)
{
    CStageGuard stage(true);
    // The text table is UTF-8.
    const QString yes = QString::fromUtf8(GetText(1110));
    const QString no = QString::fromUtf8(GetText(1111));
    // The order of the buttons is part of the contract: index 0 is yes.
    const SMessageBoxRequest request {
        EMSGBOX_QUESTION, latin1(GlobalProgramTitle()), text, {yes, no}, false};
    const int answer = ask(request);
    // Escape, answered as -1, counts as no.
    if (answer != -2)
        return answer == 0;
    QMessageBox box(
        QMessageBox::Warning, request.mTitle, request.mText, QMessageBox::NoButton, nullptr);
    QPushButton *accept = box.addButton(yes, QMessageBox::AcceptRole);
    box.addButton(no, QMessageBox::RejectRole);
    box.exec();
    // The result is true only for a click on the yes button; leaving the box in another way gives
    // false.
    return box.clickedButton() == accept;
}

// Returns to the caller when an installed exit handler returns, so code behind a call can still
// run.
void FatalExit(const char *text)
{
    ShowMessageBox(text);
    std::fprintf(stderr, "***** %s\n", text ? text : "");
    std::fflush(stderr);
    // A fatal error is a failure; the exit code says so to whoever started the program.
    const int exitCode = 1;
    if (gFatalHandler) {
        gFatalHandler(exitCode, latin1(text));
        return;
    }
    // exit runs the destructors of static objects, but not those of locals in the functions still
    // active.
    std::exit(exitCode);
}

void SetFatalExitHandler(FatalExitHandler handler)
{
    gFatalHandler = std::move(handler);
}
