#pragma once

#include <QLineEdit>
#include <QToolButton>

// Clear button inside a composite line edit; visible while there is text.
class ClearButton : public QToolButton
{
    Q_OBJECT
public:
    explicit ClearButton(QWidget *parent = nullptr);

public slots:
    void textChanged(const QString &text);
};

// A frameless line edit inside a rounded skin-coloured field, with a widget on its left
// and a clear button on its right.
class ExtLineEdit : public QWidget
{
    Q_OBJECT
public:
    explicit ExtLineEdit(QWidget *parent = nullptr);

    QLineEdit *lineEdit() const { return edit; }
    ClearButton *clearButton() const { return clear; }
    void setLeftWidget(QWidget *widget) { leftWidget = widget; }
    void updateGeometries();
    void retranslate();

    QSize sizeHint() const override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

    QWidget *leftWidget = nullptr;
    QLineEdit *edit;
    ClearButton *clear;

private:
    // A key press delivered to the inner edit itself, which comes on to this frame when the
    // edit leaves it (Return); the frame hands only its own keys to the edit.
    const QEvent *keyAtEdit = nullptr;
};
