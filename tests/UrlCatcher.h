// Catches the addresses that code under test opens through QDesktopServices, in place of a
// browser or file manager: registered with QDesktopServices::setUrlHandler(scheme, &catcher,
// "open"). A test that includes it lists this header among its sources, for moc.
#pragma once

#include <QList>
#include <QObject>
#include <QUrl>

class UrlCatcher : public QObject
{
    Q_OBJECT

public:
    QList<QUrl> mUrls;

public slots:
    void open(const QUrl &url) { mUrls << url; }
};
