/*
 * Keeps the two function pointers through which lower parts reach the program's message box, and
 * supplies plain Qt boxes when no factory is installed. create() hands out a box from the factory
 * or a plain one, while shared() forwards to the installed accessor. Once holdForEnd() has set the
 * end flag, the plain boxes stop opening and take their answer from logInsteadOfShowing(); nothing
 * here clears the flag again.
 */
#include "core/Messages.h"

#include <QAtomicInt>
#include <QDebug>
#include <QString>

namespace {

Messages::Shared installedSharedBox = nullptr;
// The release store and the acquire load pair up, so a thread that sees 1 also sees what was
// written before holdForEnd().
QAtomicInt endRequested;
Messages::Factory installedBoxFactory = nullptr;

// Qt's own boxes, where no shell installed the program's.
class PlainMessageBox : public Messages::Box
{
public:
    int information(QWidget *parent, const QString &title, const QString &text,
        QMessageBox::StandardButtons buttons) override
    {
        if (Messages::heldForEnd())
            return Messages::logInsteadOfShowing(title, text, buttons);
        return QMessageBox::information(parent, title, text, buttons);
    }
    int question(QWidget *parent, const QString &title, const QString &text,
        QMessageBox::StandardButtons buttons) override
    {
        if (Messages::heldForEnd())
            return Messages::logInsteadOfShowing(title, text, buttons);
        return QMessageBox::question(parent, title, text, buttons);
    }
    int critical(QWidget *parent, const QString &title, const QString &text,
        QMessageBox::StandardButtons buttons) override
    {
        if (Messages::heldForEnd())
            return Messages::logInsteadOfShowing(title, text, buttons);
        return QMessageBox::critical(parent, title, text, buttons);
    }
    int warning(QWidget *parent, const QString &title, const QString &text,
        QMessageBox::StandardButtons buttons) override
    {
        if (Messages::heldForEnd())
            return Messages::logInsteadOfShowing(title, text, buttons);
        return QMessageBox::warning(parent, title, text, buttons);
    }
    int plain(QWidget *parent, const QString &title, const QString &text,
        QMessageBox::StandardButtons buttons) override
    {
        if (Messages::heldForEnd())
            return Messages::logInsteadOfShowing(title, text, buttons);
        // QMessageBox has no static call for a box without an icon, so this one is built by hand;
        // exec() runs it modally and returns the standard button pressed.
        QMessageBox box(QMessageBox::NoIcon, title, text, buttons, parent);
        return box.exec();
    }
};

} // namespace

void Messages::install(Shared shared, Factory factory)
{
    installedSharedBox = shared;
    installedBoxFactory = factory;
}

Messages::Box *Messages::shared()
{
    return installedSharedBox ? installedSharedBox() : nullptr;
}

std::unique_ptr<Messages::Box> Messages::create()
{
    if (installedBoxFactory)
        return installedBoxFactory();
    return std::make_unique<PlainMessageBox>();
}

void Messages::holdForEnd()
{
    endRequested.storeRelease(1);
}

bool Messages::heldForEnd()
{
    return endRequested.loadAcquire() != 0;
}

int Messages::logInsteadOfShowing(
    const QString &title, const QString &text, QMessageBox::StandardButtons buttons)
{
    qWarning().noquote() << "not shown, the program is ending:" << title << "-" << text;
    // Tried in this order, so the most cautious answer on offer wins: Yes|No gives No, Ok|Cancel
    // gives Cancel, and Ok comes back only when none of the four before it is offered.
    for (QMessageBox::StandardButton answer : {QMessageBox::Cancel, QMessageBox::No,
             QMessageBox::Abort, QMessageBox::Close, QMessageBox::Ok})
        if (buttons & answer)
            return answer;
    // Reached when none of the five is offered, for example with Yes alone.
    return QMessageBox::NoButton;
}
