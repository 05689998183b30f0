/*
 * Turns a stored network error into German text for the user and puts it in an information box. A
 * caller first stores a code and its details with set(), as logParserError() does from a parser's
 * fields, and show() then builds the text through message() and displays it. The code stays stored
 * until the next set(), so message() and show() can be called repeatedly. The two HTTP status
 * helpers are static and use none of that state.
 */
#include "products/NetworkErrorReport.h"

#include "core/Messages.h"
#include "core/ShellHooks.h"

#include <QCoreApplication>
#include <QMessageBox>

void NetworkErrorReport::set(int errorCode, const QString &errorDetails)
{
    code = errorCode;
    details = errorDetails;
    // Drops only the label and its line break, at every place it occurs; the text that follows the
    // label stays in the details.
    details.remove(QStringLiteral("Request:\n"), Qt::CaseSensitive);
}

// The class is no QObject and so has no tr() of its own. Translations are looked up in the
// "QObject" context; without a match there, the German source text is returned.
static QString tr(const char *text)
{
    return QCoreApplication::translate("QObject", text);
}

// The case numbers are the values of QNetworkReply::NetworkError, which the parsers store as their
// errorCode, so they must stay in step with Qt's enum.
static QString codeText(int code)
{
    switch (code) {
    case 1:
        return tr("Der Server verweigert die Verbindung (der Server akzeptiert keine Anfragen).");
    case 2:
        return tr("Der Server hat die Verbindung beendet, bevor die Antwort vollständig erhalten "
                  "und bearbeitet werden konnte.");
    case 3: return tr("Der Host-Name wurde nicht gefunden (ungültiger Host-Name).");
    case 4:
        return tr("Die Verbindung zum Server konnte nicht hergestellt werden (Zeit abgelaufen).");
    case 5: return tr("Die Aktion wurde abgebrochen.");
    case 6:
        return tr("SSL/TLS-Handshake-Verbindungsfehler: Es konnte kein verschlüsselter Kanal "
                  "eingerichtet werden.");
    case 7:
        return tr("Die Verbindung zum Netzwerk wurde unterbrochen. Das System sucht nach einem "
                  "anderen Zugangspunkt. Die Anfrage wird erneut gesendet und bearbeitet, sobald "
                  "die Verbindung wiederhergestellt ist.");
    case 99: return tr("Unbekannter Netwerkfehler.");
    case 101:
        return tr("Der Proxyserver verweigert die Verbindung (der Proxyserver akzeptiert keine "
                  "Anfragen).");
    case 102:
        return tr("Der Proxyserver hat die Verbindung beendet, bevor die Antwort vollständig "
                  "erhalten und bearbeitet werden konnte.");
    case 103: return tr("Der Proxy-Host-Name wurde nicht gefunden (ungültiger Proxy-Host-Name).");
    case 104:
        return tr("Die Verbindung zum Proxyserver konnte nicht hergestellt werden (Timeout).");
    case 105:
        return tr("Der Proxyserver verlangt nach einer Authentifizierung oder hat diese nicht "
                  "akzeptiert.");
    case 199: return tr("Unbekannter Proxy-Fehler.");
    case 201: return tr("Der Zugang zum Inhalt wurde verweigert (ähnlich HTTP-Fehler 401).");
    case 202: return tr("Unzulässiger Vorgang - kein Zugriff auf den Inhalt.");
    case 203:
        return tr("Der Inhalt wurde auf dem Server nicht gefunden (ähnlich HTTP-Fehler 404).");
    case 204:
        return tr(
            "Der Server verlangt nach einer Authentifizierung oder hat diese nicht akzeptiert.");
    case 205:
        return tr("Die Anfrage wurde erfolglos erneut gesendet (z.B. weil die hochgeladenen Daten "
                  "kein zweites Mal gelesen werden konnten).");
    case 299: return tr("Unbekannter Fehler.");
    case 301:
        return tr("Die Netzwerkzugangs-API kann die Anfrage nicht bearbeiten, weil das Protokoll "
                  "unbekannt ist.");
    case 302: return tr("Die verlangte Aktion ist für dieses Protokoll ungültig.");
    case 399:
        return tr("Ein Absturz-Protokoll wurde festgestellt (Parsing-Fehler, ungültige oder "
                  "unerwartete Antwort, etc.)");
    // Also reached by codes inside a known range that have no case: 8 gives "Netzwerkfehler: "
    // followed by this general text.
    default:
        return tr("Möglicher Fehler in der Netzwerkverbindung. Bitte überprüfen Sie Ihre "
                  "Netzwerkverbindung.");
    }
}

QString NetworkErrorReport::message(const QString &extra) const
{
    QString text;
    if (code == 0) {
        text = tr("Keine Fehler");
    } else {
        // The prefix depends on the range alone. Codes outside the four ranges, such as 401, get
        // no prefix and only the general text from codeText().
        if (code >= 1 && code <= 99)
            text = tr("Netzwerkfehler: ");
        else if (code >= 101 && code <= 199)
            text = tr("Proxyfehler: ");
        else if (code >= 201 && code <= 299)
            text = tr("Inhaltsfehler: ");
        else if (code >= 301 && code <= 399)
            text = tr("Protokollfehler: ");
        text += codeText(code);
    }
    // Details are appended even when the code is 0, so set(0, text) shows "Keine Fehler" followed
    // by that text.
    if (!details.isEmpty())
        text += QLatin1String("\n\nDetails: ") + details + QLatin1String("\n\n");
    if (!extra.isEmpty())
        text += QLatin1String("\n\n") + extra;
    return text;
}

void NetworkErrorReport::show(const QString &extra, QWidget *parent) const
{
    // The program's own message box over its top window; a bare box only where the program
    // object does not exist (tools, tests of the parsers).
    if (Messages::Box *box = Messages::shared()) {
        QWidget *owner = parent ? parent : ShellHooks::topWidget();
        box->information(owner, tr("Achtung"), message(extra), QMessageBox::Ok);
        return;
    }
    // This static call is modal and returns only once the user has closed the box. A null parent
    // is allowed.
    QMessageBox::information(parent, tr("Achtung"), message(extra), QMessageBox::Ok);
}

bool NetworkErrorReport::isServerError(int httpStatus)
{
    // A reply that never got an HTTP status reads as 0 in Parser2 and so counts as no server
    // error; 399 gives false, 404 and 503 give true.
    return httpStatus >= 400 && httpStatus != 407;
}

QString NetworkErrorReport::serverErrorText(int httpStatus)
{
    // The number is filled in after translation, so a translated text must keep the %1; 503 gives
    // "(HTTP 503)".
    return tr("Der Server hat mit einem Fehler geantwortet (HTTP %1). Bitte versuchen Sie es "
              "später noch einmal.")
        .arg(httpStatus);
}
