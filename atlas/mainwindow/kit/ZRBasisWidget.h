#pragma once

#include "mainwindow/kit/ZRWidget.h"

// Base of the larger tool windows: a floating panel that closes on Esc and Ctrl+W through one
// slot that subclasses may replace.
class ZRBasisWidget : public ZRWidget
{
    Q_OBJECT
public:
    explicit ZRBasisWidget(
        const QString &name, QWidget *parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());

public slots:
    virtual void slotClose();

protected:
    // What closing means for this window; by default it just closes.
    virtual void closeWindow();
};
