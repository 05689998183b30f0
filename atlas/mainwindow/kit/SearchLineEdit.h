#pragma once

#include "mainwindow/kit/ExtLineEdit.h"

#include <QAbstractButton>
#include <QPixmap>

// Magnifier on the left of the search field; pressing it starts the search.
class SearchButton : public QAbstractButton
{
public:
    explicit SearchButton(QWidget *parent = nullptr);
    QPixmap pixmap;

protected:
    void paintEvent(QPaintEvent *event) override;
};

class SearchLineExtEdit : public ExtLineEdit
{
    Q_OBJECT
    Q_PROPERTY(QString inactiveText READ inactiveText WRITE setInactiveText)
public:
    explicit SearchLineExtEdit(QWidget *parent = nullptr);

    QString inactiveText() const { return inactive; }
    void setInactiveText(const QString &text) { inactive = text; }
    void updateSearchButton();
    void retranslate();
    SearchButton *searchButton() const { return button; }

signals:
    void textChanged(const QString &text);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    SearchButton *button;
    QString inactive;
};

// The search field of the main window's top bar and of the result window.
class SearchLineEdit : public SearchLineExtEdit
{
    Q_OBJECT
public:
    explicit SearchLineEdit(QWidget *parent = nullptr);
};
