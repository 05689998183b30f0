// The globe program's process entry and its application object.
#pragma once

#include <QApplication>

class CInstanceHandOver;
class CQGL_VeltmarZedore;

class CMyApplication : public QApplication
{
    Q_OBJECT
public:
    CMyApplication(int &argc, char **argv);

protected:
    // A file-open event names a hand-off file: it becomes the first argument and is opened
    // at once in run mode.
    bool event(QEvent *event) override;
};

// A second start's argument that reaches the instance goes to the widget's hand-over.
void ConnectSecondStarts(CInstanceHandOver *instance, CQGL_VeltmarZedore *zedore);

// Runs the program; the result is the process exit code.
int SphaerixMain(int argc, char **argv);

// The program folder of argument 0: up to and including its last slash (or backslash); the
// whole text when it has none.
std::string ProgramFolderOf(const char *argv0);
