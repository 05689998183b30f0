// The running program's services as the browser pages reach them; every accessor returns
// null when there is no application, no edition or no such service yet.
#pragma once

#include <QString>

namespace Messages {
class Box;
}
class AppContext;
class ProduktContext;
class QWidget;
class ZRMapManager;
class ZRViewControl;

namespace browser {

AppContext *application();
ProduktContext *produkt();
ZRMapManager *mapManager();
ZRViewControl *viewControl();
// Parent of the program's message boxes.
QWidget *topWidget();
Messages::Box *messages();
// The edition's theme folder; empty without edition.
QString themeFolder();
// An edition path-table entry; empty without edition.
QString productPath(int id);
QString userFolder(const QString &name);

} // namespace browser
