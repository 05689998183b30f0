<?xml version='1.0' encoding='utf-8'?>
<TS version="2.1" language="de" sourcelanguage="de">
<context>
    <name>Application</name>
    <message>
        <source>Kartovia</source>
        <translation>Kartovia</translation>
    </message>
    <message>
        <source>Ungültiger Sprachcode spezifiziert: </source>
        <translation>Ungültiger Sprachcode spezifiziert: </translation>
    </message>
    <message>
        <source>Ungültiges Logging level spezifiziert: </source>
        <translation>Ungültiges Logging level spezifiziert: </translation>
    </message>
    <message>
        <source>Die Logdatei '%1' kann nicht geöffnet werden: %2</source>
        <translation>Die Logdatei '%1' kann nicht geöffnet werden: %2</translation>
    </message>
</context>
<context>
    <name>ClearButton</name>
    <message>
        <source>Löschen</source>
        <translation>Löschen</translation>
    </message>
</context>
<context>
    <name>DirectoryLocks</name>
    <message>
        <source>%1: Das Zielverzeichnis (%2) ist höchstwahrscheinlich durch eine andere "%3" Anwendung geblockt. Bitte warten Sie bis diese Anwendung den Bereich wieder freigibt und wiederholen Sie den Vorgang.</source>
        <translation>%1: Das Zielverzeichnis (%2) ist höchstwahrscheinlich durch eine andere "%3" Anwendung geblockt. Bitte warten Sie bis diese Anwendung den Bereich wieder freigibt und wiederholen Sie den Vorgang.</translation>
    </message>
    <message>
        <source>Information</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>

PID: %1
</source>
        <translation>

PID: %1
</translation>
    </message>
    <message>
        <source>Hostname: %1
</source>
        <translation>Hostname: %1
</translation>
    </message>
    <message>
        <source>Anwendung: %1</source>
        <translation>Anwendung: %1</translation>
    </message>
    <message>
        <source>

Fehler: %1</source>
        <translation>

Fehler: %1</translation>
    </message>
</context>
<context>
    <name>ExtLineEdit</name>
    <message>
        <source>Löschen</source>
        <translation>Löschen</translation>
    </message>
</context>
<context>
    <name>HeaderWidget</name>
    <message>
        <source>Minimieren</source>
        <translation>Minimieren</translation>
    </message>
    <message>
        <source>Beenden</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>Maximieren</source>
        <translation>Maximieren</translation>
    </message>
    <message>
        <source>Verkleinern</source>
        <translation>Verkleinern</translation>
    </message>
    <message>
        <source>Vergrößern</source>
        <translation>Vergrößern</translation>
    </message>
</context>
<context>
    <name>HeaderWidgetV</name>
    <message>
        <source>Minimieren</source>
        <translation>Minimieren</translation>
    </message>
    <message>
        <source>Maximieren</source>
        <translation>Maximieren</translation>
    </message>
</context>
<context>
    <name>HomeWidget</name>
    <message>
        <source>Downloads</source>
        <translation>Downloads</translation>
    </message>
    <message>
        <source>Optionen</source>
        <translation>Optionen</translation>
    </message>
</context>
<context>
    <name>KartenDLWidget3</name>
    <message>
        <source>Karten</source>
        <translation>Karten</translation>
    </message>
    <message>
        <source>Fortschritt</source>
        <translation>Fortschritt</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>Auf Aktualisierungen prüfen</source>
        <translation>Auf Aktualisierungen prüfen</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Auswahl laden</source>
        <translation>Auswahl laden</translation>
    </message>
    <message>
        <source>von</source>
        <translation>von</translation>
    </message>
    <message>
        <source>Alle neuen Karten</source>
        <translation>Alle neuen Karten</translation>
    </message>
</context>
<context>
    <name>LanguageSelection</name>
    <message>
        <source>Sprachauswahl:</source>
        <translation>Sprachauswahl:</translation>
    </message>
</context>
<context>
    <name>LocationDialog</name>
    <message>
        <source>Einstellungen</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Achtung</source>
        <translation>Achtung</translation>
    </message>
    <message>
        <source>Bitte geben Sie das Bundesland für diese Installation an.</source>
        <translation>Bitte geben Sie das Bundesland für diese Installation an.</translation>
    </message>
</context>
<context>
    <name>LocationSelection</name>
    <message>
        <source>Bitte wählen Sie das Bundesland für diese Installation:</source>
        <translation>Bitte wählen Sie das Bundesland für diese Installation:</translation>
    </message>
</context>
<context>
    <name>NetworkErrorReport</name>
    <message>
        <source>Keine Fehler</source>
        <translation>Keine Fehler</translation>
    </message>
    <message>
        <source>Netzwerkfehler: </source>
        <translation>Netzwerkfehler: </translation>
    </message>
    <message>
        <source>Proxyfehler: </source>
        <translation>Proxyfehler: </translation>
    </message>
    <message>
        <source>Inhaltsfehler: </source>
        <translation>Inhaltsfehler: </translation>
    </message>
    <message>
        <source>Protokollfehler: </source>
        <translation>Protokollfehler: </translation>
    </message>
    <message>
        <source>Achtung</source>
        <translation>Achtung</translation>
    </message>
</context>
<context>
    <name>PlattformFileStructure</name>
    <message>
        <source>Bitte überprüfen Sie Ihre Sicherheitseinstellungen für den Ordner: "%1".Es wird Vollzugriff benötigt.</source>
        <translation>Bitte überprüfen Sie Ihre Sicherheitseinstellungen für den Ordner: "%1".Es wird Vollzugriff benötigt.</translation>
    </message>
</context>
<context>
    <name>ProduktFileStructure</name>
    <message>
        <source>Materialverzeichnis auswählen</source>
        <translation>Materialverzeichnis auswählen</translation>
    </message>
    <message>
        <source>Achtung</source>
        <translation>Achtung</translation>
    </message>
    <message>
        <source>Es wurde kein Materialverzeichnis angegeben. Bitte geben Sie ein gültiges Verzeichnis an.</source>
        <translation>Es wurde kein Materialverzeichnis angegeben. Bitte geben Sie ein gültiges Verzeichnis an.</translation>
    </message>
    <message>
        <source>Bitte geben Sie ein gültiges Materialverzeichnis an.</source>
        <translation>Bitte geben Sie ein gültiges Materialverzeichnis an.</translation>
    </message>
</context>
<context>
    <name>Produktansicht</name>
    <message>
        <source>Auswählen</source>
        <translation>Auswählen</translation>
    </message>
    <message>
        <source>Inhalte werden geladen..</source>
        <translation>Inhalte werden geladen..</translation>
    </message>
    <message>
        <source>Übernehmen</source>
        <translation>Übernehmen</translation>
    </message>
</context>
<context>
    <name>ProxyAuthentication</name>
    <message>
        <source>Mit Proxyserver verbinden</source>
        <translation>Mit Proxyserver verbinden</translation>
    </message>
    <message>
        <source>Benutzername:</source>
        <translation>Benutzername:</translation>
    </message>
    <message>
        <source>Passwort:</source>
        <translation>Passwort:</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Proxy-Authentifizierung</source>
        <translation>Proxy-Authentifizierung</translation>
    </message>
    <message>
        <source>&lt;qt&gt;Verbindung zum Proxyserver "%1":&lt;/qt&gt;</source>
        <translation>&lt;qt&gt;Verbindung zum Proxyserver "%1":&lt;/qt&gt;</translation>
    </message>
</context>
<context>
    <name>ProxySettingWidget</name>
    <message>
        <source>Kein Proxyserver</source>
        <translation>Kein Proxyserver</translation>
    </message>
    <message>
        <source>Proxy-Einstellungen des Systems verwenden</source>
        <translation>Proxy-Einstellungen des Systems verwenden</translation>
    </message>
    <message>
        <source>Manuelle Proxy-Konfiguration</source>
        <translation>Manuelle Proxy-Konfiguration</translation>
    </message>
    <message>
        <source>Typ:</source>
        <translation>Typ:</translation>
    </message>
    <message>
        <source>Http</source>
        <translation>Http</translation>
    </message>
    <message>
        <source>Host:</source>
        <translation>Host:</translation>
    </message>
    <message>
        <source>Port:</source>
        <translation>Port:</translation>
    </message>
    <message>
        <source>Benutzername:</source>
        <translation>Benutzername:</translation>
    </message>
    <message>
        <source>Passwort:</source>
        <translation>Passwort:</translation>
    </message>
    <message>
        <source>Proxy-Einstellungen testen</source>
        <translation>Proxy-Einstellungen testen</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Übernehmen</source>
        <translation>Übernehmen</translation>
    </message>
    <message>
        <source>Information</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>Bitte geben Sie einen gültigen Hostnamen ein.</source>
        <translation>Bitte geben Sie einen gültigen Hostnamen ein.</translation>
    </message>
    <message>
        <source>Die Proxy-Einstellungen wurden übernommen.</source>
        <translation>Die Proxy-Einstellungen wurden übernommen.</translation>
    </message>
</context>
<context>
    <name>ProxyTest</name>
    <message>
        <source>Der Proxy-Test ist fehlgeschlagen. Bitte überprüfen Sie Ihre Angaben.
</source>
        <translation>Der Proxy-Test ist fehlgeschlagen. Bitte überprüfen Sie Ihre Angaben.
</translation>
    </message>
    <message>
        <source>Information</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>Der Proxy-Test war erfolgreich.</source>
        <translation>Der Proxy-Test war erfolgreich.</translation>
    </message>
    <message>
        <source>Achtung</source>
        <translation>Achtung</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Es wurde kein gültiger Datenordner angegeben. Bitte starten Sie das Programm neu.</source>
        <translation>Es wurde kein gültiger Datenordner angegeben. Bitte starten Sie das Programm neu.</translation>
    </message>
    <message>
        <source>Die Initialisierung des Themen Design ist fehlgeschlagen: "%1"</source>
        <translation>Die Initialisierung des Themen Design ist fehlgeschlagen: "%1"</translation>
    </message>
    <message>
        <source>Fehler: Keine SVG-Datei</source>
        <translation>Fehler: Keine SVG-Datei</translation>
    </message>
    <message>
        <source>Materialverzeichnis auswählen</source>
        <translation>Materialverzeichnis auswählen</translation>
    </message>
</context>
<context>
    <name>SearchLineExtEdit</name>
    <message>
        <source>Suche</source>
        <translation>Suche</translation>
    </message>
</context>
<context>
    <name>SimpleDownloadManager</name>
    <message>
        <source>Die Adresse "%1" nennt keinen gültigen Dateinamen.</source>
        <translation>Die Adresse "%1" nennt keinen gültigen Dateinamen.</translation>
    </message>
    <message>
        <source>Die Datei "%1" kann nicht geschrieben werden: %2</source>
        <translation>Die Datei "%1" kann nicht geschrieben werden: %2</translation>
    </message>
    <message>
        <source>Die Datei "%1" kann nicht nach "%2" umbenannt werden: %3</source>
        <translation>Die Datei "%1" kann nicht nach "%2" umbenannt werden: %3</translation>
    </message>
</context>
<context>
    <name>SzeneInputWidget2</name>
    <message>
        <source>Szene speichern:</source>
        <translation>Szene speichern:</translation>
    </message>
    <message>
        <source>Name:</source>
        <translation>Name:</translation>
    </message>
    <message>
        <source>Szenenname</source>
        <translation>Szenenname</translation>
    </message>
    <message>
        <source>Verzeichnisauswahl im Explorer</source>
        <translation>Verzeichnisauswahl im Explorer</translation>
    </message>
    <message>
        <source>...</source>
        <translation>...</translation>
    </message>
    <message>
        <source>Titel (optional):</source>
        <translation>Titel (optional):</translation>
    </message>
    <message>
        <source>Kurzbeschreibung (optional):</source>
        <translation>Kurzbeschreibung (optional):</translation>
    </message>
    <message>
        <source>Mit Vorschaubild speichern</source>
        <translation>Mit Vorschaubild speichern</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Speichern</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Szene speichern unter ...</source>
        <translation>Szene speichern unter ...</translation>
    </message>
    <message>
        <source>Szene (*%1)</source>
        <translation>Szene (*%1)</translation>
    </message>
</context>
<context>
    <name>UpdateParser</name>
    <message>
        <source>Datenbasis</source>
        <translation>Datenbasis</translation>
    </message>
</context>
<context>
    <name>WidgetSelection</name>
    <message>
        <source>Palettenauswahl</source>
        <translation>Palettenauswahl</translation>
    </message>
    <message>
        <source>Zusatzfunktionen</source>
        <translation>Zusatzfunktionen</translation>
    </message>
    <message>
        <source>Kartenwerkzeuge</source>
        <translation>Kartenwerkzeuge</translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation>Zoom</translation>
    </message>
    <message>
        <source>Ebenen/Legende/Grafiken</source>
        <translation>Ebenen/Legende/Grafiken</translation>
    </message>
    <message>
        <source>Navigator</source>
        <translation>Navigator</translation>
    </message>
    <message>
        <source>Alle ausblenden</source>
        <translation>Alle ausblenden</translation>
    </message>
    <message>
        <source>Alle zurücksetzen</source>
        <translation>Alle zurücksetzen</translation>
    </message>
    <message>
        <source>Alle einblenden</source>
        <translation>Alle einblenden</translation>
    </message>
</context>
<context>
    <name>ZRApplication</name>
    <message>
        <source>Information</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>Diese Software läuft ab Windows 7 und höher!</source>
        <translation>Diese Software läuft ab Windows 7 und höher!</translation>
    </message>
    <message>
        <source>Für diese Anwendung ist ihre Grafikkartenkonfiguration nicht ausreichend!</source>
        <translation>Für diese Anwendung ist ihre Grafikkartenkonfiguration nicht ausreichend!</translation>
    </message>
    <message>
        <source>Für diese Anwendung ist ihre Grafikkartenkonfiguration mit der OpenGL Version %1 nicht ausreichend!</source>
        <translation>Für diese Anwendung ist ihre Grafikkartenkonfiguration mit der OpenGL Version %1 nicht ausreichend!</translation>
    </message>
    <message>
        <source>Bitte überprüfen Sie auf der Internetseite Ihres Grafikkartenherstellers (z.B. Nvidia, AMD bzw. ATI oder Intel), ob eine aktuellere Treiberversion mit einer OpenGL Unterstützung ab Version 2.1 zur Verfügung steht.</source>
        <translation>Bitte überprüfen Sie auf der Internetseite Ihres Grafikkartenherstellers (z.B. Nvidia, AMD bzw. ATI oder Intel), ob eine aktuellere Treiberversion mit einer OpenGL Unterstützung ab Version 2.1 zur Verfügung steht.</translation>
    </message>
    <message>
        <source>Fehler beim Starten der Software!</source>
        <translation>Fehler beim Starten der Software!</translation>
    </message>
    <message>
        <source>%1 : Ungültiges Argument</source>
        <translation>%1 : Ungültiges Argument</translation>
    </message>
    <message>
        <source>%1 wird bereits ausgeführt</source>
        <translation>%1 wird bereits ausgeführt</translation>
    </message>
    <message>
        <source>Diese Anwendung läuft möglicherweise bereits. Möchten Sie dennoch fortfahren?</source>
        <translation>Diese Anwendung läuft möglicherweise bereits. Möchten Sie dennoch fortfahren?</translation>
    </message>
    <message>
        <source>Das Programm wurde möglicherweise nicht korrekt beendet. Es werden nun die Standardeinstellungen geladen.</source>
        <translation>Das Programm wurde möglicherweise nicht korrekt beendet. Es werden nun die Standardeinstellungen geladen.</translation>
    </message>
</context>
<context>
    <name>ZRMainWidget</name>
    <message>
        <source>Mein Veltmar</source>
        <translation>Mein Veltmar</translation>
    </message>
    <message>
        <source>Downloads und Optionen</source>
        <translation>Downloads und Optionen</translation>
    </message>
    <message>
        <source>Kartenbrowser</source>
        <translation>Kartenbrowser</translation>
    </message>
    <message>
        <source>Karten, Szenen und Favoriten</source>
        <translation>Karten, Szenen und Favoriten</translation>
    </message>
    <message>
        <source>Hilfe</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>Suche im Register oder nach Seitenzahl</source>
        <translation>Suche im Register oder nach Seitenzahl</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>ZRMapManager</name>
    <message>
        <source>3D Karten</source>
        <translation>3D Karten</translation>
    </message>
    <message>
        <source>Veltmar Coach</source>
        <translation>Veltmar Coach</translation>
    </message>
    <message>
        <source>Aufgaben</source>
        <translation>Aufgaben</translation>
    </message>
</context>
<context>
    <name>ZRNetworkInfo</name>
    <message>
        <source>zu den Netzwerkeinstellungen</source>
        <translation>zu den Netzwerkeinstellungen</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Achtung</source>
        <translation>Achtung</translation>
    </message>
    <message>
        <source>Bitte überprüfen Sie Ihre Internetverbindung.</source>
        <translation>Bitte überprüfen Sie Ihre Internetverbindung.</translation>
    </message>
</context>
<context>
    <name>ZRNetworkWidget</name>
    <message>
        <source>Netzwerkeinstellungen</source>
        <translation>Netzwerkeinstellungen</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>Ok</translation>
    </message>
    <message>
        <source>Übernehmen</source>
        <translation>Übernehmen</translation>
    </message>
</context>
<context>
    <name>ZROptionen</name>
    <message>
        <source>&lt;p&gt;Version: %1</source>
        <translation>&lt;p&gt;Version: %1</translation>
    </message>
    <message>
        <source>Bitte geben Sie ein gültiges Materialverzeichnis an.</source>
        <translation>Bitte geben Sie ein gültiges Materialverzeichnis an.</translation>
    </message>
</context>
<context>
    <name>ZROptionen2</name>
    <message>
        <source>Einstellungen</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Netzwerkeinstellungen</source>
        <translation>Netzwerkeinstellungen</translation>
    </message>
    <message>
        <source>Lizenzbedingungen</source>
        <translation>Lizenzbedingungen</translation>
    </message>
    <message>
        <source>Über</source>
        <translation>Über</translation>
    </message>
    <message>
        <source>Datenschutz</source>
        <translation>Datenschutz</translation>
    </message>
    <message>
        <source>Nach Programmstart letzte Karte anzeigen</source>
        <translation>Nach Programmstart letzte Karte anzeigen</translation>
    </message>
    <message>
        <source>Automatisch auf Aktualisierungen prüfen</source>
        <translation>Automatisch auf Aktualisierungen prüfen</translation>
    </message>
    <message>
        <source>Anzeigeeinstellungen zurücksetzen (Neustart erforderlich)</source>
        <translation>Anzeigeeinstellungen zurücksetzen (Neustart erforderlich)</translation>
    </message>
    <message>
        <source>Individuelle Pfad-Angaben:</source>
        <translation>Individuelle Pfad-Angaben:</translation>
    </message>
    <message>
        <source>Materialverzeichnis</source>
        <translation>Materialverzeichnis</translation>
    </message>
    <message>
        <source>...</source>
        <translation>...</translation>
    </message>
    <message>
        <source>Übernehmen</source>
        <translation>Übernehmen</translation>
    </message>
</context>
<context>
    <name>ZRPlattform2</name>
    <message>
        <source>Version </source>
        <translation>Version </translation>
    </message>
    <message>
        <source>Bitte warten ... Das Programm wird für den Start vorbereitet.</source>
        <translation>Bitte warten ... Das Programm wird für den Start vorbereitet.</translation>
    </message>
    <message>
        <source>Beenden</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>Programm beenden?</source>
        <translation>Programm beenden?</translation>
    </message>
    <message>
        <source>Achtung</source>
        <translation>Achtung</translation>
    </message>
    <message>
        <source>Auf das Materialverzeichnis (&quot;%1&quot;) kann nicht zugegriffen werden. Bitte überprüfen Sie die Angaben.</source>
        <translation>Auf das Materialverzeichnis (&quot;%1&quot;) kann nicht zugegriffen werden. Bitte überprüfen Sie die Angaben.</translation>
    </message>
    <message>
        <source>Möchten Sie ein neues Materialverzeichnis angeben?</source>
        <translation>Möchten Sie ein neues Materialverzeichnis angeben?</translation>
    </message>
    <message>
        <source>Die Kartenliste kann nicht gelesen werden.</source>
        <translation>Die Kartenliste kann nicht gelesen werden.</translation>
    </message>
    <message>
        <source>Die Kartenliste konnte nicht ausgewertet werden.</source>
        <translation>Die Kartenliste konnte nicht ausgewertet werden.</translation>
    </message>
    <message>
        <source>Das Herunterladen der Kartenliste ist fehlgeschlagen.</source>
        <translation>Das Herunterladen der Kartenliste ist fehlgeschlagen.</translation>
    </message>
    <message>
        <source>Die notwendige Programmaktualisierung wurde nicht durchgeführt.</source>
        <translation>Die notwendige Programmaktualisierung wurde nicht durchgeführt.</translation>
    </message>
    <message>
        <source>Es konnten keine Download Informationen extrahiert werden.</source>
        <translation>Es konnten keine Download Informationen extrahiert werden.</translation>
    </message>
    <message>
        <source>Der Download des Startpaketes ist fehlgeschlagen.</source>
        <translation>Der Download des Startpaketes ist fehlgeschlagen.</translation>
    </message>
    <message>
        <source>Das Zielverzeichnis konnte nicht geblockt werden.</source>
        <translation>Das Zielverzeichnis konnte nicht geblockt werden.</translation>
    </message>
    <message>
        <source>Es wurde ein Fehler beim Herunterladen der Startpakete festgestellt.</source>
        <translation>Es wurde ein Fehler beim Herunterladen der Startpakete festgestellt.</translation>
    </message>
    <message>
        <source>Information</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>Der gewünschte Atlaswechsel kann nicht vollzogen werden. Der gewählte Atlas ist unbekannt.</source>
        <translation>Der gewünschte Atlaswechsel kann nicht vollzogen werden. Der gewählte Atlas ist unbekannt.</translation>
    </message>
</context>
<context>
    <name>ZRProdukt</name>
    <message>
        <source>Die Initialisierung des Themen Design ist fehlgeschlagen.</source>
        <translation>Die Initialisierung des Themen Design ist fehlgeschlagen.</translation>
    </message>
    <message>
        <source>Beenden</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>Programm beenden?</source>
        <translation>Programm beenden?</translation>
    </message>
</context>
<context>
    <name>ZRSkinManager</name>
    <message>
        <source> - Client Modus</source>
        <translation> - Client Modus</translation>
    </message>
</context>
<context>
    <name>ZRViewControl</name>
    <message>
        <source>Fehlendes Kartenmaterial</source>
        <translation>Fehlendes Kartenmaterial</translation>
    </message>
    <message>
        <source> und </source>
        <translation> und </translation>
    </message>
    <message>
        <source>Es soll die Karte </source>
        <translation>Es soll die Karte </translation>
    </message>
    <message>
        <source> angezeigt werden. Diese Karte befindet sich nicht in Ihrem Materialverzeichnis. Möchten Sie diese Karte jetzt herunterladen?</source>
        <translation> angezeigt werden. Diese Karte befindet sich nicht in Ihrem Materialverzeichnis. Möchten Sie diese Karte jetzt herunterladen?</translation>
    </message>
    <message>
        <source>Es sollen die Karten </source>
        <translation>Es sollen die Karten </translation>
    </message>
    <message>
        <source> angezeigt werden. Diese Karten befinden sich nicht in Ihrem Materialverzeichnis. Möchten Sie diese Karten jetzt herunterladen?</source>
        <translation> angezeigt werden. Diese Karten befinden sich nicht in Ihrem Materialverzeichnis. Möchten Sie diese Karten jetzt herunterladen?</translation>
    </message>
</context>
<context>
    <name>ZRViewObject</name>
    <message>
        <source>Information</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>Die ausgewählte Karte konnte nicht in Ihrem Materialverzeichnis gefunden werden: &quot;%1&quot; - %2</source>
        <translation>Die ausgewählte Karte konnte nicht in Ihrem Materialverzeichnis gefunden werden: &quot;%1&quot; - %2</translation>
    </message>
</context>
</TS>