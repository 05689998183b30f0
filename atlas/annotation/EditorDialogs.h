// The small modal dialogs of the notes and the note editor, in the program's frameless frame:
// picture size, link address and note title. Each is used through its static function.
#pragma once

#include <QDialog>
#include <QLineEdit>

class DragMoveCharm;
class HeaderWidget;
class QCheckBox;
class QDoubleSpinBox;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace Ui {

// The frame: two thin coloured frames around a header and the dialog's own content widget.
class ZRInterfaceUI
{
public:
    void setupUi(QWidget *dialog);

    QVBoxLayout *verticalLayout_1 = nullptr;
    QWidget *widget1 = nullptr;
    QVBoxLayout *verticalLayout_6 = nullptr;
    QWidget *widget = nullptr;
    QVBoxLayout *verticalLayout_4 = nullptr;
    QWidget *widget_2 = nullptr;
    QVBoxLayout *verticalLayout = nullptr;
    ::HeaderWidget *header = nullptr;
    QWidget *mainwidget = nullptr;
};

} // namespace Ui

class ZRStandardUI : public Ui::ZRInterfaceUI
{
public:
    ZRStandardUI();
    virtual ~ZRStandardUI();
    virtual void updateStyle();
    virtual void retranslate();

protected:
    // Builds the frame on the dialog and makes it modal, frameless and draggable.
    void setupFrame(QDialog *dialog, QLayout *content);

    DragMoveCharm *dragMoveCharm;
};

class ResizeImageDialog : public QDialog, public ZRStandardUI
{
    Q_OBJECT
public:
    ResizeImageDialog(QWidget *parent, double width, double height);

    // Whole numbers; the offered size, cut to whole numbers, when cancelled.
    static void getImageSize(QWidget *parent, double &width, double &height);

    void updateStyle() override;
    void retranslate() override;

    QDoubleSpinBox *widthBox() const { return m_widthBox; }
    QDoubleSpinBox *heightBox() const { return m_heightBox; }
    QCheckBox *keepRatioBox() const { return m_keepRatio; }
    QPushButton *okButton() const { return m_ok; }
    QPushButton *cancelButton() const { return m_cancel; }

private slots:
    void widthChanged(double width);
    void heightChanged(double hight);

private:
    double ratio = 0;
    bool widthSetByHeight = false;
    bool heightSetByWidth = false;
    QLabel *m_widthLabel;
    QLabel *m_heightLabel;
    QDoubleSpinBox *m_widthBox;
    QDoubleSpinBox *m_heightBox;
    QCheckBox *m_keepRatio;
    QPushButton *m_ok;
    QPushButton *m_cancel;
};

// One line of text under a title and a label.
class TextQueryDialog : public QDialog, public ZRStandardUI
{
    Q_OBJECT
public:
    TextQueryDialog(QWidget *parent, bool titleMargins);

    void updateStyle() override;
    void retranslate() override;

    QLabel *label;
    QLineEdit *lineEdit;
    QPushButton *okButton;
    QPushButton *cancelButton;

protected:
    static QString run(TextQueryDialog &dialog, const QString &title, const QString &labelText,
        const QString &text, bool *ok);
};

class InsertLinkDialog : public TextQueryDialog
{
    Q_OBJECT
public:
    explicit InsertLinkDialog(QWidget *parent);
    void retranslate() override;
    static QString getText(QWidget *parent, const QString &title, const QString &labelText,
        QLineEdit::EchoMode mode, const QString &text, bool *ok);
};

class NotizTitelDialog : public TextQueryDialog
{
    Q_OBJECT
public:
    explicit NotizTitelDialog(QWidget *parent);
    void retranslate() override;
    static QString getText(QWidget *parent, const QString &title, const QString &labelText,
        QLineEdit::EchoMode mode, const QString &text, bool *ok);
};
