// The program's colours and its style sheet on the whole application, as at the start of an
// edition: the look under which screentest::dialogLook checks the standard dialogs.
#pragma once

#include "../TestTools.h"
#include "mainwindow/skin/SkinColors.h"
#include "mainwindow/skin/SystemDialogs.h"

#include <QApplication>
#include <QString>
#include <QTemporaryDir>

namespace screentest {

// Light captions for dark panels and borderless fields, until the object ends: then the
// application has no style sheet again.
class ProgramSkin
{
public:
    ProgramSkin()
    {
        const QString colours = folder.filePath(QStringLiteral("colors.txt"));
        ready = folder.isValid()
            && testtools::writeFile(colours,
                "70\t40,78,112\n80\t28,68,104\n100\t255,255,255\n103\t92,121,145\n110\t0,0,0\n"
                "120\t0,0,0\n140\t45,90,130\n141\t30,60,90\n150\t86,122,150\n270\t220,226,233\n");
        if (!ready)
            return;
        loadSkinColors(colours, true);
        setApplicationStyle(qApp);
        ready = !qApp->styleSheet().isEmpty();
    }
    ~ProgramSkin() { qApp->setStyleSheet(QString()); }
    ProgramSkin(const ProgramSkin &) = delete;
    ProgramSkin &operator=(const ProgramSkin &) = delete;

    // The colours written and the style sheet on the application.
    bool isReady() const { return ready; }

private:
    QTemporaryDir folder;
    bool ready = false;
};

} // namespace screentest
