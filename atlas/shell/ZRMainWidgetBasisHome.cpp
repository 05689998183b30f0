// The main window's home window: downloads and options.
#include "shell/ZRMainWidgetBasis.h"

#include "browser/PageDoppelseiten2.h"
#include "browser/UbersichtenWidget2.h"
#include "mainwindow/kit/Toolbar.h"
#include "products/KartenDLWidget3.h"
#include "products/ZRHomeWidget.h"
#include "shell/ZRSkinManager.h"
#include "ui_ZRMainWidget.h"

ZRHomeWidget *ZRMainWidgetBasis::homeWidget()
{
    if (!m_homeWidget) {
        m_homeWidget = new ZRHomeWidget(this);
        // Material taken over by the download page ends in a catalogue reload of this window.
        if (auto *skin = qobject_cast<ZRSkinManager *>(this))
            skin->connectDownloadPage(m_homeWidget->downloadPage());
    }
    return m_homeWidget;
}

ZROptionen *ZRMainWidgetBasis::optionen()
{
    return homeWidget()->optionenPage();
}

void ZRMainWidgetBasis::resetForProductStart()
{
    // Back to one view, as the toolbar's "remove map" does; its buttons too, which a click
    // on it would have set.
    if (ui->stackedWidget->currentIndex() != 0) {
        if (auto *skin = qobject_cast<ZRSkinManager *>(this)) {
            skin->toolbar()->updateButtons(Toolbar::RemoveMap);
            skin->slotToolbarClicked(Toolbar::RemoveMap);
        }
    }
    if (m_ubersichtenWidget)
        m_ubersichtenWidget->pageDoppelseiten->resetPreview();
    if (m_homeWidget)
        m_homeWidget->downloadPage()->clearTree();
}
