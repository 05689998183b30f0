// The main menu's tab widget; a class of its own so that the form can name it.
#pragma once

#include <QTabWidget>

class CQtTabWidget : public QTabWidget
{
    Q_OBJECT
public:
    explicit CQtTabWidget(QWidget *parent = nullptr)
        : QTabWidget(parent)
    {
    }
};
