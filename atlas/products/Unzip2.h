#pragma once

#include "products/Unzipper.h"

#include <QObject>
#include <memory>

// The program's unpack front: hands jobs to its worker and re-emits the worker's signals in
// its own thread. Callers connect before arm() and disconnect in their slot.
class Unzip2 : public QObject
{
    Q_OBJECT
public:
    explicit Unzip2(QObject *parent = nullptr);
    ~Unzip2() override;

    void addFile(const QString &archiveFolder, const QString &archiveName, int options);
    void add(const UnzipInfo &job);
    void arm();
    void unzip(const QString &archiveFolder, const QString &archiveName, int options);

signals:
    void signalFinishedAll();
    void signalUnzipFinished(const QString &id);

private:
    std::unique_ptr<Unzipper> unzipper;
};
