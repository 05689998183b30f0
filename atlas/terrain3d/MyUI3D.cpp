// Styles of the 3D view's forms (skin routines of MyUI).
#include "mainwindow/skin/MyUI.h"

#include "mainwindow/kit/Button.h"
#include "mainwindow/kit/HeaderWidget.h"
#include "mainwindow/kit/HeaderWidgetV.h"
#include "mainwindow/kit/UtilsItem.h"
#include "mainwindow/skin/StyleSheets.h"
#include "ui_HeaderWidget.h"
#include "ui_HeaderWidgetV.h"
#include "ui_Map3DToolbar.h"
#include "ui_Map3DWidget.h"
#include "ui_ZRTimelineWidget.h"

// Called from the toolbar's constructor after setupUi, since it works on the form's finished
// widgets.
void MyUI::styleMap3DToolbar(Ui::Map3DToolbar *form)
{
    form->header->updateStyle();
    form->widget1->setStyleSheet(backgroundColorStyle(110));
    form->widget->setStyleSheet(backgroundColorStyle(90));
    form->widget_2->setStyleSheet(backgroundColorStyle(80));
    // The object name serves as icon name, so renaming one of these items in the form also changes
    // the icon it asks for.
    for (UtilsItem *item :
        {form->Map3D_Reset, form->Map3D_Rotate_Ani, form->Map3D_Rotate, form->Map3D_Move,
            form->Map3D_Uberh1zu1, form->Map3D_Uberh_minus, form->Map3D_Uberh_plus,
            form->Map3D_Water, form->Map3D_Water_minus, form->Map3D_Water_plus})
        setButtonIcon(item->button(), item->objectName(), QString());
    // The zoom items are left out of the loop because their icon names differ from their object
    // names: ZoomIn uses Map3D_zoom_plus.
    setButtonIcon(form->Map3D_ZoomIn->button(), QStringLiteral("Map3D_zoom_plus"), QString());
    setButtonIcon(form->Map3D_ZoomOut->button(), QStringLiteral("Map3D_zoom_minus"), QString());
    setLabelIcon(form->header->ui->lblMinimize, QStringLiteral("klapppfeil_auf_v_klein"));
}

// Runs in the window's constructor and again on each retranslate, so it must stay repeatable: it
// only sets values and adds nothing.
void MyUI::styleMap3DWidget(Ui::Map3DWidget *form)
{
    form->header->updateStyle();
    // The window's fold label is its maximise switch.
    setLabelPixmap(form->header->ui->lblMinimize, 8);
    form->widget1->setStyleSheet(backgroundColorStyle(110));
    form->widget->setStyleSheet(backgroundColorStyle(100));
    form->widget_2->setStyleSheet(backgroundColorStyle(60));
}

// Sets only the header and two backgrounds; no icons are assigned here.
void MyUI::styleTimelineWidget(Ui::ZRTimelineWidget *form)
{
    form->header->updateStyle();
    form->widget1->setStyleSheet(backgroundColorStyle(110));
    form->widget->setStyleSheet(backgroundColorStyle(100));
}
