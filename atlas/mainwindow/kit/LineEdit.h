#pragma once

#include <QLineEdit>
#include <QPlainTextEdit>

// Plain line edit without context menu, used by the option and dialog forms.
class LineEdit2 : public QLineEdit
{
    Q_OBJECT
public:
    explicit LineEdit2(QWidget *parent = nullptr);
};

// Line edit that reports presses and clears the new-text placeholder on focus.
class LineEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit LineEdit(QWidget *parent = nullptr);
    LineEdit(const QString &text, QWidget *parent = nullptr);

signals:
    void signalFocus(QWidget *w, bool in);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
};

// Line edit that takes the focus only from the mouse or the Tab key.
class LineEdit3 : public QLineEdit
{
    Q_OBJECT
public:
    explicit LineEdit3(QWidget *parent = nullptr);

protected:
    void focusInEvent(QFocusEvent *event) override;
};

// Text box of the text tool panel.
class PlainTextEdit : public QPlainTextEdit
{
    Q_OBJECT
public:
    explicit PlainTextEdit(QWidget *parent = nullptr);

signals:
    void signalFocus(QWidget *w, bool in);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
};
