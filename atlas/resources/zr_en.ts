<?xml version='1.0' encoding='utf-8'?>
<TS version="2.1" language="en" sourcelanguage="de">
<context>
    <name>Application</name>
    <message>
        <source>Kartovia</source>
        <translation>Kartovia</translation>
    </message>
    <message>
        <source>Ungültiger Sprachcode spezifiziert: </source>
        <translation>Invalid language code specified: </translation>
    </message>
    <message>
        <source>Ungültiges Logging level spezifiziert: </source>
        <translation>Invalid logging level specified: </translation>
    </message>
    <message>
        <source>Die Logdatei '%1' kann nicht geöffnet werden: %2</source>
        <translation>The log file '%1' cannot be opened: %2</translation>
    </message>
</context>
<context>
    <name>ClearButton</name>
    <message>
        <source>Löschen</source>
        <translation>Clear</translation>
    </message>
</context>
<context>
    <name>DirectoryLocks</name>
    <message>
        <source>%1: Das Zielverzeichnis (%2) ist höchstwahrscheinlich durch eine andere "%3" Anwendung geblockt. Bitte warten Sie bis diese Anwendung den Bereich wieder freigibt und wiederholen Sie den Vorgang.</source>
        <translation>%1: The target folder (%2) is most likely blocked by another "%3" application. Please wait until that application releases it and try again.</translation>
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
        <translation>Host name: %1
</translation>
    </message>
    <message>
        <source>Anwendung: %1</source>
        <translation>Application: %1</translation>
    </message>
    <message>
        <source>

Fehler: %1</source>
        <translation>

Error: %1</translation>
    </message>
</context>
<context>
    <name>ExtLineEdit</name>
    <message>
        <source>Löschen</source>
        <translation>Clear</translation>
    </message>
</context>
<context>
    <name>HeaderWidget</name>
    <message>
        <source>Minimieren</source>
        <translation>Minimise</translation>
    </message>
    <message>
        <source>Beenden</source>
        <translation>Quit</translation>
    </message>
    <message>
        <source>Maximieren</source>
        <translation>Maximise</translation>
    </message>
    <message>
        <source>Verkleinern</source>
        <translation>Restore</translation>
    </message>
    <message>
        <source>Vergrößern</source>
        <translation>Enlarge</translation>
    </message>
</context>
<context>
    <name>HeaderWidgetV</name>
    <message>
        <source>Minimieren</source>
        <translation>Minimise</translation>
    </message>
    <message>
        <source>Maximieren</source>
        <translation>Maximise</translation>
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
        <translation>Options</translation>
    </message>
</context>
<context>
    <name>KartenDLWidget3</name>
    <message>
        <source>Karten</source>
        <translation>Maps</translation>
    </message>
    <message>
        <source>Fortschritt</source>
        <translation>Progress</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>Auf Aktualisierungen prüfen</source>
        <translation>Check for updates</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Auswahl laden</source>
        <translation>Load selection</translation>
    </message>
    <message>
        <source>von</source>
        <translation>of</translation>
    </message>
    <message>
        <source>Alle neuen Karten</source>
        <translation>All new maps</translation>
    </message>
</context>
<context>
    <name>LanguageSelection</name>
    <message>
        <source>Sprachauswahl:</source>
        <translation>Language:</translation>
    </message>
</context>
<context>
    <name>LocationDialog</name>
    <message>
        <source>Einstellungen</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>Achtung</source>
        <translation>Attention</translation>
    </message>
    <message>
        <source>Bitte geben Sie das Bundesland für diese Installation an.</source>
        <translation>Please state the federal state of this installation.</translation>
    </message>
</context>
<context>
    <name>LocationSelection</name>
    <message>
        <source>Bitte wählen Sie das Bundesland für diese Installation:</source>
        <translation>Please choose the federal state of this installation:</translation>
    </message>
</context>
<context>
    <name>NetworkErrorReport</name>
    <message>
        <source>Keine Fehler</source>
        <translation>No errors</translation>
    </message>
    <message>
        <source>Netzwerkfehler: </source>
        <translation>Network error: </translation>
    </message>
    <message>
        <source>Proxyfehler: </source>
        <translation>Proxy error: </translation>
    </message>
    <message>
        <source>Inhaltsfehler: </source>
        <translation>Content error: </translation>
    </message>
    <message>
        <source>Protokollfehler: </source>
        <translation>Protocol error: </translation>
    </message>
    <message>
        <source>Achtung</source>
        <translation>Attention</translation>
    </message>
</context>
<context>
    <name>PlattformFileStructure</name>
    <message>
        <source>Bitte überprüfen Sie Ihre Sicherheitseinstellungen für den Ordner: "%1".Es wird Vollzugriff benötigt.</source>
        <translation>Please check the security settings of the folder: "%1". Full access is required.</translation>
    </message>
</context>
<context>
    <name>ProduktFileStructure</name>
    <message>
        <source>Materialverzeichnis auswählen</source>
        <translation>Choose the material folder</translation>
    </message>
    <message>
        <source>Achtung</source>
        <translation>Attention</translation>
    </message>
    <message>
        <source>Es wurde kein Materialverzeichnis angegeben. Bitte geben Sie ein gültiges Verzeichnis an.</source>
        <translation>No material folder was given. Please choose a valid folder.</translation>
    </message>
    <message>
        <source>Bitte geben Sie ein gültiges Materialverzeichnis an.</source>
        <translation>Please choose a valid material folder.</translation>
    </message>
</context>
<context>
    <name>Produktansicht</name>
    <message>
        <source>Auswählen</source>
        <translation>Select</translation>
    </message>
    <message>
        <source>Inhalte werden geladen..</source>
        <translation>Loading contents..</translation>
    </message>
    <message>
        <source>Übernehmen</source>
        <translation>Apply</translation>
    </message>
</context>
<context>
    <name>ProxyAuthentication</name>
    <message>
        <source>Mit Proxyserver verbinden</source>
        <translation>Connect to proxy server</translation>
    </message>
    <message>
        <source>Benutzername:</source>
        <translation>User name:</translation>
    </message>
    <message>
        <source>Passwort:</source>
        <translation>Password:</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Proxy-Authentifizierung</source>
        <translation>Proxy authentication</translation>
    </message>
    <message>
        <source>&lt;qt&gt;Verbindung zum Proxyserver "%1":&lt;/qt&gt;</source>
        <translation>&lt;qt&gt;Connection to proxy server "%1":&lt;/qt&gt;</translation>
    </message>
</context>
<context>
    <name>ProxySettingWidget</name>
    <message>
        <source>Kein Proxyserver</source>
        <translation>No proxy server</translation>
    </message>
    <message>
        <source>Proxy-Einstellungen des Systems verwenden</source>
        <translation>Use the system's proxy settings</translation>
    </message>
    <message>
        <source>Manuelle Proxy-Konfiguration</source>
        <translation>Manual proxy configuration</translation>
    </message>
    <message>
        <source>Typ:</source>
        <translation>Type:</translation>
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
        <translation>User name:</translation>
    </message>
    <message>
        <source>Passwort:</source>
        <translation>Password:</translation>
    </message>
    <message>
        <source>Proxy-Einstellungen testen</source>
        <translation>Test proxy settings</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Übernehmen</source>
        <translation>Apply</translation>
    </message>
    <message>
        <source>Information</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>Bitte geben Sie einen gültigen Hostnamen ein.</source>
        <translation>Please enter a valid host name.</translation>
    </message>
    <message>
        <source>Die Proxy-Einstellungen wurden übernommen.</source>
        <translation>The proxy settings have been applied.</translation>
    </message>
</context>
<context>
    <name>ProxyTest</name>
    <message>
        <source>Der Proxy-Test ist fehlgeschlagen. Bitte überprüfen Sie Ihre Angaben.
</source>
        <translation>The proxy test failed. Please check your entries.
</translation>
    </message>
    <message>
        <source>Information</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>Der Proxy-Test war erfolgreich.</source>
        <translation>The proxy test was successful.</translation>
    </message>
    <message>
        <source>Achtung</source>
        <translation>Attention</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Es wurde kein gültiger Datenordner angegeben. Bitte starten Sie das Programm neu.</source>
        <translation>No valid data folder was given. Please restart the program.</translation>
    </message>
    <message>
        <source>Die Initialisierung des Themen Design ist fehlgeschlagen: "%1"</source>
        <translation>The theme design could not be initialised: "%1"</translation>
    </message>
    <message>
        <source>Fehler: Keine SVG-Datei</source>
        <translation>Error: not an SVG file</translation>
    </message>
    <message>
        <source>Materialverzeichnis auswählen</source>
        <translation>Choose the material folder</translation>
    </message>
</context>
<context>
    <name>SearchLineExtEdit</name>
    <message>
        <source>Suche</source>
        <translation>Search</translation>
    </message>
</context>
<context>
    <name>SimpleDownloadManager</name>
    <message>
        <source>Die Adresse "%1" nennt keinen gültigen Dateinamen.</source>
        <translation>The address "%1" does not name a valid file.</translation>
    </message>
    <message>
        <source>Die Datei "%1" kann nicht geschrieben werden: %2</source>
        <translation>The file "%1" cannot be written: %2</translation>
    </message>
    <message>
        <source>Die Datei "%1" kann nicht nach "%2" umbenannt werden: %3</source>
        <translation>The file "%1" cannot be renamed to "%2": %3</translation>
    </message>
</context>
<context>
    <name>SzeneInputWidget2</name>
    <message>
        <source>Szene speichern:</source>
        <translation>Save scene:</translation>
    </message>
    <message>
        <source>Name:</source>
        <translation>Name:</translation>
    </message>
    <message>
        <source>Szenenname</source>
        <translation>Scene name</translation>
    </message>
    <message>
        <source>Verzeichnisauswahl im Explorer</source>
        <translation>Choose a folder</translation>
    </message>
    <message>
        <source>...</source>
        <translation>...</translation>
    </message>
    <message>
        <source>Titel (optional):</source>
        <translation>Title (optional):</translation>
    </message>
    <message>
        <source>Kurzbeschreibung (optional):</source>
        <translation>Short description (optional):</translation>
    </message>
    <message>
        <source>Mit Vorschaubild speichern</source>
        <translation>Save with a preview picture</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Speichern</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Szene speichern unter ...</source>
        <translation>Save scene as ...</translation>
    </message>
    <message>
        <source>Szene (*%1)</source>
        <translation>Scene (*%1)</translation>
    </message>
</context>
<context>
    <name>UpdateParser</name>
    <message>
        <source>Datenbasis</source>
        <translation>Database</translation>
    </message>
</context>
<context>
    <name>WidgetSelection</name>
    <message>
        <source>Palettenauswahl</source>
        <translation>Panel selection</translation>
    </message>
    <message>
        <source>Zusatzfunktionen</source>
        <translation>Extra functions</translation>
    </message>
    <message>
        <source>Kartenwerkzeuge</source>
        <translation>Map tools</translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation>Zoom</translation>
    </message>
    <message>
        <source>Ebenen/Legende/Grafiken</source>
        <translation>Layers/legend/graphics</translation>
    </message>
    <message>
        <source>Navigator</source>
        <translation>Navigator</translation>
    </message>
    <message>
        <source>Alle ausblenden</source>
        <translation>Hide all</translation>
    </message>
    <message>
        <source>Alle zurücksetzen</source>
        <translation>Reset all</translation>
    </message>
    <message>
        <source>Alle einblenden</source>
        <translation>Show all</translation>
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
        <translation>This software requires Windows 7 or later!</translation>
    </message>
    <message>
        <source>Für diese Anwendung ist ihre Grafikkartenkonfiguration nicht ausreichend!</source>
        <translation>Your graphics configuration is not sufficient for this application!</translation>
    </message>
    <message>
        <source>Für diese Anwendung ist ihre Grafikkartenkonfiguration mit der OpenGL Version %1 nicht ausreichend!</source>
        <translation>Your graphics configuration with OpenGL version %1 is not sufficient for this application!</translation>
    </message>
    <message>
        <source>Bitte überprüfen Sie auf der Internetseite Ihres Grafikkartenherstellers (z.B. Nvidia, AMD bzw. ATI oder Intel), ob eine aktuellere Treiberversion mit einer OpenGL Unterstützung ab Version 2.1 zur Verfügung steht.</source>
        <translation>Please check on the website of your graphics card's maker (e.g. Nvidia, AMD or ATI, or Intel) whether a newer driver with support for OpenGL 2.1 or later is available.</translation>
    </message>
    <message>
        <source>Fehler beim Starten der Software!</source>
        <translation>Error while starting the software!</translation>
    </message>
    <message>
        <source>%1 : Ungültiges Argument</source>
        <translation>%1 : Invalid argument</translation>
    </message>
    <message>
        <source>%1 wird bereits ausgeführt</source>
        <translation>%1 is already running</translation>
    </message>
    <message>
        <source>Diese Anwendung läuft möglicherweise bereits. Möchten Sie dennoch fortfahren?</source>
        <translation>This application may already be running. Do you want to continue anyway?</translation>
    </message>
    <message>
        <source>Das Programm wurde möglicherweise nicht korrekt beendet. Es werden nun die Standardeinstellungen geladen.</source>
        <translation>The program may not have been closed properly. The default settings will now be loaded.</translation>
    </message>
</context>
<context>
    <name>ZRMainWidget</name>
    <message>
        <source>Mein Veltmar</source>
        <translation>My Veltmar</translation>
    </message>
    <message>
        <source>Downloads und Optionen</source>
        <translation>Downloads and options</translation>
    </message>
    <message>
        <source>Kartenbrowser</source>
        <translation>Map browser</translation>
    </message>
    <message>
        <source>Karten, Szenen und Favoriten</source>
        <translation>Maps, scenes and favourites</translation>
    </message>
    <message>
        <source>Hilfe</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>Suche im Register oder nach Seitenzahl</source>
        <translation>Search the index or by page number</translation>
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
        <translation>3D maps</translation>
    </message>
    <message>
        <source>Veltmar Coach</source>
        <translation>Veltmar Coach</translation>
    </message>
    <message>
        <source>Aufgaben</source>
        <translation>Tasks</translation>
    </message>
</context>
<context>
    <name>ZRNetworkInfo</name>
    <message>
        <source>zu den Netzwerkeinstellungen</source>
        <translation>to the network settings</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Achtung</source>
        <translation>Attention</translation>
    </message>
    <message>
        <source>Bitte überprüfen Sie Ihre Internetverbindung.</source>
        <translation>Please check your internet connection.</translation>
    </message>
</context>
<context>
    <name>ZRNetworkWidget</name>
    <message>
        <source>Netzwerkeinstellungen</source>
        <translation>Network settings</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>Ok</translation>
    </message>
    <message>
        <source>Übernehmen</source>
        <translation>Apply</translation>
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
        <translation>Please enter a valid material folder.</translation>
    </message>
</context>
<context>
    <name>ZROptionen2</name>
    <message>
        <source>Einstellungen</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>Netzwerkeinstellungen</source>
        <translation>Network settings</translation>
    </message>
    <message>
        <source>Lizenzbedingungen</source>
        <translation>Terms of use</translation>
    </message>
    <message>
        <source>Über</source>
        <translation>About</translation>
    </message>
    <message>
        <source>Datenschutz</source>
        <translation>Privacy</translation>
    </message>
    <message>
        <source>Nach Programmstart letzte Karte anzeigen</source>
        <translation>Show the last map after the program starts</translation>
    </message>
    <message>
        <source>Automatisch auf Aktualisierungen prüfen</source>
        <translation>Check for updates automatically</translation>
    </message>
    <message>
        <source>Anzeigeeinstellungen zurücksetzen (Neustart erforderlich)</source>
        <translation>Reset the display settings (restart required)</translation>
    </message>
    <message>
        <source>Individuelle Pfad-Angaben:</source>
        <translation>Custom paths:</translation>
    </message>
    <message>
        <source>Materialverzeichnis</source>
        <translation>Material folder</translation>
    </message>
    <message>
        <source>...</source>
        <translation>...</translation>
    </message>
    <message>
        <source>Übernehmen</source>
        <translation>Apply</translation>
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
        <translation>Please wait ... The program is being prepared for start.</translation>
    </message>
    <message>
        <source>Beenden</source>
        <translation>Quit</translation>
    </message>
    <message>
        <source>Programm beenden?</source>
        <translation>Quit the program?</translation>
    </message>
    <message>
        <source>Achtung</source>
        <translation>Attention</translation>
    </message>
    <message>
        <source>Auf das Materialverzeichnis (&quot;%1&quot;) kann nicht zugegriffen werden. Bitte überprüfen Sie die Angaben.</source>
        <translation>The material folder (&quot;%1&quot;) cannot be accessed. Please check the setting.</translation>
    </message>
    <message>
        <source>Möchten Sie ein neues Materialverzeichnis angeben?</source>
        <translation>Do you want to choose another material folder?</translation>
    </message>
    <message>
        <source>Die Kartenliste kann nicht gelesen werden.</source>
        <translation>The map list cannot be read.</translation>
    </message>
    <message>
        <source>Die Kartenliste konnte nicht ausgewertet werden.</source>
        <translation>The map list could not be evaluated.</translation>
    </message>
    <message>
        <source>Das Herunterladen der Kartenliste ist fehlgeschlagen.</source>
        <translation>Downloading the map list failed.</translation>
    </message>
    <message>
        <source>Die notwendige Programmaktualisierung wurde nicht durchgeführt.</source>
        <translation>The required program update was not carried out.</translation>
    </message>
    <message>
        <source>Es konnten keine Download Informationen extrahiert werden.</source>
        <translation>No download information could be extracted.</translation>
    </message>
    <message>
        <source>Der Download des Startpaketes ist fehlgeschlagen.</source>
        <translation>Downloading the starter package failed.</translation>
    </message>
    <message>
        <source>Das Zielverzeichnis konnte nicht geblockt werden.</source>
        <translation>The target folder could not be locked.</translation>
    </message>
    <message>
        <source>Es wurde ein Fehler beim Herunterladen der Startpakete festgestellt.</source>
        <translation>An error occurred while downloading the starter packages.</translation>
    </message>
    <message>
        <source>Information</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>Der gewünschte Atlaswechsel kann nicht vollzogen werden. Der gewählte Atlas ist unbekannt.</source>
        <translation>The atlas cannot be switched. The chosen atlas is unknown.</translation>
    </message>
</context>
<context>
    <name>ZRProdukt</name>
    <message>
        <source>Die Initialisierung des Themen Design ist fehlgeschlagen.</source>
        <translation>The theme design could not be initialised.</translation>
    </message>
    <message>
        <source>Beenden</source>
        <translation>Quit</translation>
    </message>
    <message>
        <source>Programm beenden?</source>
        <translation>Quit the program?</translation>
    </message>
</context>
<context>
    <name>ZRSkinManager</name>
    <message>
        <source> - Client Modus</source>
        <translation> - client mode</translation>
    </message>
</context>
<context>
    <name>ZRViewControl</name>
    <message>
        <source>Fehlendes Kartenmaterial</source>
        <translation>Missing map material</translation>
    </message>
    <message>
        <source> und </source>
        <translation> and </translation>
    </message>
    <message>
        <source>Es soll die Karte </source>
        <translation>The map </translation>
    </message>
    <message>
        <source> angezeigt werden. Diese Karte befindet sich nicht in Ihrem Materialverzeichnis. Möchten Sie diese Karte jetzt herunterladen?</source>
        <translation> is to be shown. This map is not in your material folder. Do you want to download it now?</translation>
    </message>
    <message>
        <source>Es sollen die Karten </source>
        <translation>The maps </translation>
    </message>
    <message>
        <source> angezeigt werden. Diese Karten befinden sich nicht in Ihrem Materialverzeichnis. Möchten Sie diese Karten jetzt herunterladen?</source>
        <translation> are to be shown. These maps are not in your material folder. Do you want to download them now?</translation>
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
        <translation>The chosen map could not be found in your material folder: &quot;%1&quot; - %2</translation>
    </message>
</context>
</TS>