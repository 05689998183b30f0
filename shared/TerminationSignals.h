#pragma once

#include <QObject>

#include <functional>

class QSocketNotifier;

// Stands in for the window system's close and end-of-session messages: on Linux SIGTERM,
// SIGINT and SIGHUP are turned into one call in the GUI thread, so the program ends through
// its normal exit path instead of dying with its process-id file left behind.
class TerminationSignals : public QObject
{
    Q_OBJECT
public:
    explicit TerminationSignals(std::function<void()> onRequest, QObject *parent = nullptr);
    ~TerminationSignals() override;

private:
    void readSignal();

    std::function<void()> request;
    QSocketNotifier *notifier = nullptr;
};
