// Helpers of the network tests: our local content server (tools/contentserver) in a child
// process on 127.0.0.1, and an answerer for the modal windows the code under test opens.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QEvent>
#include <QMessageBox>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QPointer>
#include <QProcess>
#include <QSignalSpy>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <functional>

#include "../../TestFolders.h"
#include "products/ZRNetworkInfo.h"

namespace nettest {

// One content server for the life of the object; stopped when its standard input closes.
class ContentServer
{
public:
    ContentServer() = default;
    ~ContentServer() { stop(); }
    ContentServer(const ContentServer &) = delete;
    ContentServer &operator=(const ContentServer &) = delete;

    // Starts the server with the arguments; false when it did not come up.
    bool start(const QStringList &arguments)
    {
        m_process.start(QStringLiteral("python3"),
            QStringList {testtools::sourcePath("tools/contentserver/contentserver.py")}
                + arguments);
        if (!m_process.waitForStarted(10000))
            return false;
        QElapsedTimer timer;
        timer.start();
        while (!m_process.canReadLine() && timer.elapsed() < 30000)
            m_process.waitForReadyRead(1000);
        const QByteArray line = m_process.readLine().trimmed();
        if (!line.startsWith("PORT "))
            return false;
        m_port = line.mid(5).toInt();
        return true;
    }
    void stop()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(5000))
            m_process.kill();
        m_process.waitForFinished(5000);
    }
    int port() const { return m_port; }
    QString base() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_port); }

    // A plain GET on the server, bypassing every proxy.
    QByteArray get(const QString &path)
    {
        QNetworkAccessManager manager;
        manager.setProxy(QNetworkProxy::NoProxy);
        QNetworkReply *reply = manager.get(QNetworkRequest(QUrl(base() + path)));
        QSignalSpy done(reply, &QNetworkReply::finished);
        if (!reply->isFinished())
            done.wait(10000);
        const QByteArray body = reply->readAll();
        delete reply;
        return body;
    }
    // Sets run-time switches ("name=value&..."); true when the server took them.
    bool control(const QString &query) { return get("/_control?" + query) == "ok"; }

private:
    QProcess m_process;
    int m_port = 0;
};

// Answers every modal window when it shows: message boxes are recorded as "title|text" and
// closed with their first button unless the handler takes them; other dialogs go to the
// handler (or are rejected).
class ModalAnswerer : public QObject
{
public:
    using Handler = std::function<bool(QWidget *)>;

    explicit ModalAnswerer(Handler handler = Handler())
        : m_handler(std::move(handler))
    {
        qApp->installEventFilter(this);
    }
    ~ModalAnswerer() override { qApp->removeEventFilter(this); }

    void setHandler(Handler handler) { m_handler = std::move(handler); }

    QStringList boxes;
    int dialogs = 0;

    // Waits until `count` message boxes were answered; false on time-out.
    bool waitForBoxes(int count, int timeoutMs = 20000)
    {
        QElapsedTimer timer;
        timer.start();
        while (boxes.size() < count && timer.elapsed() < timeoutMs)
            QTest::qWait(20);
        return boxes.size() >= count;
    }

    bool eventFilter(QObject *object, QEvent *event) override
    {
        if (event->type() == QEvent::Show && object->isWidgetType()) {
            auto *widget = static_cast<QWidget *>(object);
            if (widget->isWindow() && widget->isModal()) {
                QPointer<QWidget> guard(widget);
                QTimer::singleShot(0, this, [this, guard] {
                    if (guard && guard->isVisible())
                        answer(guard);
                });
            }
        }
        return false;
    }

private:
    void answer(QWidget *widget)
    {
        if (auto *box = qobject_cast<QMessageBox *>(widget)) {
            boxes << box->windowTitle() + QLatin1Char('|') + box->text();
            if (m_handler && m_handler(widget))
                return;
            if (QAbstractButton *button = box->buttons().value(0))
                button->click();
            return;
        }
        ++dialogs;
        if (m_handler && m_handler(widget))
            return;
        if (auto *dialog = qobject_cast<QDialog *>(widget))
            dialog->reject();
    }

    Handler m_handler;
};

// A ModalAnswerer handler for the network notice, answered as the user does: each notice is
// counted in `notices`; "OK" (repeat the request) is pressed when `retry`, asked as the notice
// shows, says so (it may mend the server first), else "Abbrechen".
inline ModalAnswerer::Handler answerNetworkNotice(int &notices, std::function<bool()> retry)
{
    return [&notices, retry = std::move(retry)](QWidget *widget) {
        auto *notice = qobject_cast<ZRNetworkInfo *>(widget);
        if (!notice)
            return false;
        ++notices;
        const char *button = retry() ? "btnOkay" : "btnCancel";
        QTest::mouseClick(notice->findChild<QAbstractButton *>(button), Qt::LeftButton);
        return true;
    };
}

} // namespace nettest
