#pragma once

#include "products/Parser2.h"

// Reads the answer to a version request into the offered version and update texts.
class VersionParser : public Parser2
{
    Q_OBJECT
public:
    explicit VersionParser(QObject *parent = nullptr);

    // Read by the owner after finishedAllRequests(10).
    QString version;
    QString updateVersion;

protected:
    void parseReply(QNetworkReply *reply) override;
    int networkErrorCode() const override { return 9; }
};
