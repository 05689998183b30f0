#include "products/VersionParser.h"

#include <QDomDocument>

VersionParser::VersionParser(QObject *parent)
    : Parser2(parent)
{
}

void VersionParser::parseReply(QNetworkReply *reply)
{
    version.clear();
    updateVersion.clear();
    if (!reply)
        return;
    errorCode = reply->error();
    if (errorCode != 0) {
        resultCode = 9;
        errorText = reply->errorString();
        return;
    }
    const QByteArray body = reply->readAll();
    if (!contentHashMatches(body, reply->rawHeader("Content-Hash"))) {
        resultCode = 7;
        return;
    }
    QDomDocument document;
    if (!document.setContent(body, true)) {
        resultCode = 8;
        return;
    }
    const QDomElement root = document.documentElement();
    if (root.tagName() != QLatin1String("tpx")) {
        resultCode = 8;
        return;
    }
    QDomElement container = root.firstChildElement(QStringLiteral("karte"));
    if (container.isNull())
        container = root.firstChildElement(QStringLiteral("produkte"));
    auto widen = [](const QString &text) {
        return text.isEmpty() ? text : QLatin1String("0.0.") + text + QLatin1String(".0");
    };
    version = widen(container.firstChildElement(QStringLiteral("version")).text());
    updateVersion = widen(container.firstChildElement(QStringLiteral("update")).text());
    resultCode = 10;
}
