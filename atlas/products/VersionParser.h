#pragma once

#include "products/Parser2.h"

// Reads the answer to a version request into the offered version and update texts.
class VersionParser : public Parser2
{
    Q_OBJECT
public:
    explicit VersionParser(QObject *parent = nullptr);
    ~VersionParser() override;

    // Codes of finishedAllRequests.
    enum Result { HashMismatch = 7, NotReadable = 8, NetworkError = 9, VersionRead = 10 };

    // Read by the owner after finishedAllRequests(VersionRead).
    QString version;
    QString updateVersion;

protected:
    void parseReply(QNetworkReply *reply) override;
    int networkErrorCode() const override { return NetworkError; }
};
