#include "mainwindow/skin/SystemDialogs.h"

#include "mainwindow/skin/StyleSheets.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QPalette>
#include <QPointer>

namespace {

// Only these classes themselves: a class derived from one (the program's own message box)
// brings its own look.
bool isStandardDialog(const QObject *object)
{
    static const char *const names[] = {"QFileDialog", "QMessageBox", "QInputDialog",
        "QColorDialog", "QFontDialog", "QProgressDialog", "QErrorMessage", "QPrintDialog",
        "QPageSetupDialog", "QPrintPreviewDialog"};
    const char *name = object->metaObject()->className();
    for (const char *standard : names) {
        if (qstrcmp(name, standard) == 0)
            return true;
    }
    return false;
}

class StandardDialogColours : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // As it shows, when its class is the standard one (during the base classes' polish it
        // is not yet); once for each dialog.
        if (event->type() == QEvent::Show && watched->isWidgetType() && isStandardDialog(watched)) {
            auto *dialog = static_cast<QDialog *>(watched);
            if (!dialog->property(appliedKey).toBool()) {
                dialog->setProperty(appliedKey, true);
                useSystemColours(dialog);
            }
        }
        return false;
    }

private:
    static constexpr const char *appliedKey = "_systemColours";
};

} // namespace

void useSystemColours(QDialog *dialog)
{
    const QPalette p = QGuiApplication::palette();
    const auto rgb = [&p](QPalette::ColorRole role) { return p.color(role).name(); };
    // Every rule names the colour it needs: the panels' rules reach all descendants, and a
    // dialog's own rules are the only ones that win over them.
    dialog->setStyleSheet(
        QStringLiteral("QWidget { background-color: %1; color: %2; }"
                       " QAbstractItemView, QAbstractSpinBox, QLineEdit { background-color: %3;"
                       " color: %4; }"
                       " QLabel { background-color: transparent; }"
                       " QLineEdit { border: 1px solid %5; padding: 1px 2px; }"
                       " QLineEdit:focus { border-color: %6; }"
                       " QAbstractSpinBox QLineEdit { border: none; padding: 0px; }"
                       // The program's wide splitter bars and its column heads.
                       " QSplitter::handle { background-color: %1; border: none; }"
                       " QSplitter::handle:horizontal { width: 4px; }"
                       " QSplitter::handle:vertical { height: 4px; }"
                       " QHeaderView::section { background-color: %7; color: %8;"
                       " border: none; border-right: 1px solid %5; padding: 2px 4px; }")
            .arg(rgb(QPalette::Window), rgb(QPalette::WindowText), rgb(QPalette::Base),
                rgb(QPalette::Text), rgb(QPalette::Dark), rgb(QPalette::Highlight),
                rgb(QPalette::Button), rgb(QPalette::ButtonText)));
}

void setApplicationStyle(QApplication *app)
{
    app->setStyleSheet(applicationStyleSheet());
    // One filter for each application object, however often an edition sets its style.
    static QPointer<QObject> filter;
    if (!filter || filter->parent() != app) {
        filter = new StandardDialogColours(app);
        app->installEventFilter(filter);
    }
}
