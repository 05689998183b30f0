// The text tool panel: edits the selected text item of the active map view (text, font,
// style, colour, size and rotation steps), opened just below the item. Typing changes the
// item at once; "OK" makes the change one undo step, leaving the panel otherwise restores
// the text from before the editing. The font choice is kept between runs.
#pragma once

#include "mainwindow/kit/ZRWidget.h"

#include <QColor>
#include <memory>

class Button;
class ColorMenu;
class HeaderWidget;
class Iconbutton;
class PlainTextEdit;
class QButtonGroup;
class QFontComboBox;
class QSignalMapper;
class TextContent;

class FontUtilsWidget : public ZRWidget
{
    Q_OBJECT
public:
    // Ids of slotClickedItem and slotSetItemTransform.
    enum Id {
        RotateLeft = 4,
        RotateRight = 5,
        Enlarge = 6,
        Shrink = 7,
        HeaderClose = 6,
        CloseKeep = 7,
        ApplyHidden = 8,
        Cancel = 9,
        DeleteText = 1024,
        Confirm = 1025
    };

    explicit FontUtilsWidget(QWidget *mainWindow);
    ~FontUtilsWidget() override;

    void initialize(QButtonGroup *toolGroup, QButtonGroup *actionGroup);
    void retranslate();
    void restoreSettings();
    void saveSettings();
    void requestConfig(const QString &itemId, bool show);
    void showFont(int paintMode, const QColor &colour, const QFont &font, bool updateFont);

    PlainTextEdit *textEdit() const { return m_edit; }
    QFontComboBox *fontBox() const { return m_fontBox; }
    Iconbutton *styleButton(const char *name) const;
    Button *textButton(const char *name) const;
    ColorMenu *colorMenu() const { return m_colorMenu.get(); }

public slots:
    void slotClickedItem(int id);
    void slotClose();

private slots:
    void slotItemTextChange();
    void slotChangePaintColor(QColor color);
    void slotCurrentFontChanged(const QFont &font);
    void slotChangeFontNormal();
    void slotHandleFontChange();
    void slotSetItemTransform(int id);

private:
    TextContent *selectedText() const;
    void closePanel(bool restoreAndForget);
    void selectPointer();

    QWidget *m_mainWindow = nullptr;
    HeaderWidget *header = nullptr;
    QFontComboBox *m_fontBox = nullptr;
    PlainTextEdit *m_edit = nullptr;
    QSignalMapper *m_transformMapper = nullptr;
    std::unique_ptr<ColorMenu> m_colorMenu;
    bool ignoreNextFontChange = false;
    std::unique_ptr<QButtonGroup> m_buttonGroup;
    QButtonGroup *m_toolGroup = nullptr;
    QButtonGroup *m_actionGroup = nullptr;
};
