#include "core/Messages.h"

#include <QString>

namespace {

Messages::Shared installedSharedBox = nullptr;
Messages::Factory installedBoxFactory = nullptr;

// Qt's own boxes, where no shell installed the program's.
class PlainMessageBox : public Messages::Box
{
public:
    int information(QWidget *parent, const QString &title, const QString &text,
        QMessageBox::StandardButtons buttons) override
    {
        return QMessageBox::information(parent, title, text, buttons);
    }
    int question(QWidget *parent, const QString &title, const QString &text,
        QMessageBox::StandardButtons buttons) override
    {
        return QMessageBox::question(parent, title, text, buttons);
    }
    int critical(QWidget *parent, const QString &title, const QString &text,
        QMessageBox::StandardButtons buttons) override
    {
        return QMessageBox::critical(parent, title, text, buttons);
    }
    int warning(QWidget *parent, const QString &title, const QString &text,
        QMessageBox::StandardButtons buttons) override
    {
        return QMessageBox::warning(parent, title, text, buttons);
    }
    int plain(QWidget *parent, const QString &title, const QString &text,
        QMessageBox::StandardButtons buttons) override
    {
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
