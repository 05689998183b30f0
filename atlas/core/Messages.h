// The program's message box as the parts below the shell reach it. The shell installs the
// box at load time; without it a plain QMessageBox answers, so these parts stay usable from
// tools and tests that link no shell.
#pragma once

#include <QMessageBox>

#include <memory>

class QString;
class QWidget;

namespace Messages {

// One message box: shows the text modally over parent and returns the button pressed.
class Box
{
public:
    virtual ~Box() = default;

    virtual int information(QWidget *parent, const QString &title, const QString &text,
        QMessageBox::StandardButtons buttons)
        = 0;
    virtual int question(QWidget *parent, const QString &title, const QString &text,
        QMessageBox::StandardButtons buttons)
        = 0;
    virtual int critical(QWidget *parent, const QString &title, const QString &text,
        QMessageBox::StandardButtons buttons)
        = 0;
    virtual int warning(QWidget *parent, const QString &title, const QString &text,
        QMessageBox::StandardButtons buttons)
        = 0;
    virtual int plain(QWidget *parent, const QString &title, const QString &text,
        QMessageBox::StandardButtons buttons)
        = 0;
};

using Shared = Box *(*)();
using Factory = std::unique_ptr<Box> (*)();

void install(Shared shared, Factory factory);

// The running program's one box; null where no program runs.
Box *shared();
// A box of its own in the program's look, for a message shown apart from the shared box.
std::unique_ptr<Box> create();

// Once the system has asked the program to end (a signal, the session's end), no box waits
// for an answer: each is written to the log instead and answered as if dismissed.
void holdForEnd();
bool heldForEnd();
// The answer of a box not shown: the one that changes nothing (Cancel, No, Ok).
int logInsteadOfShowing(
    const QString &title, const QString &text, QMessageBox::StandardButtons buttons);

} // namespace Messages
