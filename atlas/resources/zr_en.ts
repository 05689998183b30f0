<?xml version='1.0' encoding='utf-8'?>
<TS version="2.1" language="en" sourcelanguage="de">
<context>
    <name>Anchor</name>
    <message>
        <source>...</source>
        <translation>...</translation>
    </message>
    <message>
        <source>Anker</source>
        <translation>Anchor</translation>
    </message>
</context>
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
    <name>CfScene</name>
    <message>
        <source>Information</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>Für die Karte "%1" steht leider kein Download zur Verfügung.</source>
        <translation>Unfortunately no download is available for the map "%1".</translation>
    </message>
    <message>
        <source>Achtung</source>
        <translation>Attention</translation>
    </message>
    <message>
        <source>Möchten Sie diese Karte aus Ihren Favoriten entfernen?</source>
        <translation>Do you want to remove this map from your favourites?</translation>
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
    <name>ColorMenu</name>
    <message>
        <source>Rot</source>
        <translation>Red</translation>
    </message>
    <message>
        <source>Orange</source>
        <translation>Orange</translation>
    </message>
    <message>
        <source>Gelb</source>
        <translation>Yellow</translation>
    </message>
    <message>
        <source>Grün</source>
        <translation>Green</translation>
    </message>
    <message>
        <source>Schwarz</source>
        <translation>Black</translation>
    </message>
    <message>
        <source>Grau</source>
        <translation>Grey</translation>
    </message>
    <message>
        <source>Weiß</source>
        <translation>White</translation>
    </message>
    <message>
        <source>Hellblau</source>
        <translation>Light blue</translation>
    </message>
    <message>
        <source>Mittelblau</source>
        <translation>Medium blue</translation>
    </message>
    <message>
        <source>Dunkelblau</source>
        <translation>Dark blue</translation>
    </message>
    <message>
        <source>Violett</source>
        <translation>Violet</translation>
    </message>
    <message>
        <source>Pink</source>
        <translation>Pink</translation>
    </message>
</context>
<context>
    <name>DirectoryLocks</name>
    <message>
        <source>%1: Im Zielverzeichnis (%2) kann die Sperrdatei nicht angelegt werden.</source>
        <translation>%1: The lock file cannot be created in the target folder (%2).</translation>
    </message>
    <message>
        <source>%1: Im Zielverzeichnis (%2) kann die Sperrdatei nicht angelegt werden, der Datenträger ist voll. Bitte geben Sie Speicherplatz frei und wiederholen Sie den Vorgang.</source>
        <translation>%1: The lock file cannot be created in the target folder (%2): the disk is full. Please free some space and try again.</translation>
    </message>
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
    <name>DragAndDropManager2</name>
    <message>
        <source>Die Datei der Lektion konnte nicht gelesen werden: "%1"</source>
        <translation>The lesson's file could not be read: "%1"</translation>
    </message>
    <message>
        <source>Es wurden %1 ausgewählt. Leider steht keiner zur Verfügung.</source>
        <translation>%1 were selected. Unfortunately none is available.</translation>
    </message>
    <message>
        <source>Es wurden %1 ausgewählt. Leider steht nur einer zur Verfügung.</source>
        <translation>%1 were selected. Unfortunately only one is available.</translation>
    </message>
    <message>
        <source>Es wurden %1 ausgewählt. Leider stehen nur %2 zur Verfügung.</source>
        <translation>%1 were selected. Unfortunately only %2 are available.</translation>
    </message>
    <message>
        <source> Trotzdem weiter?</source>
        <translation> Continue anyway?</translation>
    </message>
    <message>
        <source>Warnung</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>%1 von %2 richtig.</source>
        <translation>%1 of %2 correct.</translation>
    </message>
    <message>
        <source>%1 nicht gelöst!</source>
        <translation>%1 not solved!</translation>
    </message>
    <message>
        <source>X</source>
        <translation>X</translation>
    </message>
    <message>
        <source>1:1</source>
        <translation>1:1</translation>
    </message>
    <message>
        <source>Fehler</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Die Aufgabendatei "%1" konnte nicht gespeichert werden.</source>
        <translation>The exercise file "%1" could not be saved.</translation>
    </message>
</context>
<context>
    <name>EbenenPage</name>
    <message>
        <source>Alle Inhalte</source>
        <translation>All contents</translation>
    </message>
    <message>
        <source>Zeichnungen</source>
        <translation>Drawings</translation>
    </message>
    <message>
        <source>Beschriftung</source>
        <translation>Labels</translation>
    </message>
    <message>
        <source>Starterkarte</source>
        <translation>Starter map</translation>
    </message>
    <message>
        <source>Starterkarte anzeigen</source>
        <translation>Show the starter map</translation>
    </message>
    <message>
        <source>Auswahl speichern</source>
        <translation>Save selection</translation>
    </message>
    <message>
        <source>Ebenenauswahl speichern</source>
        <translation>Save layer selection</translation>
    </message>
    <message>
        <source>Auswahl laden</source>
        <translation>Load selection</translation>
    </message>
    <message>
        <source>Gespeicherte Ebenenauswahl laden</source>
        <translation>Load the saved layer selection</translation>
    </message>
    <message>
        <source>Ebenen</source>
        <translation>Layers</translation>
    </message>
    <message>
        <source>Ebenenauswahl</source>
        <translation>Layer selection</translation>
    </message>
    <message>
        <source>Möchten Sie die aktuelle Ebenenauswahl speichern?</source>
        <translation>Do you want to save the current layer selection?</translation>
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
    <name>FontUtilsWidget</name>
    <message>
        <source>Schrift</source>
        <translation>Font</translation>
    </message>
    <message>
        <source>Stil</source>
        <translation>Style</translation>
    </message>
    <message>
        <source>Farbe</source>
        <translation>Colour</translation>
    </message>
    <message>
        <source>Größe</source>
        <translation>Size</translation>
    </message>
    <message>
        <source>Drehung</source>
        <translation>Rotation</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>Normal</source>
        <translation>Normal</translation>
    </message>
    <message>
        <source>Fett</source>
        <translation>Bold</translation>
    </message>
    <message>
        <source>Kursiv</source>
        <translation>Italic</translation>
    </message>
    <message>
        <source>Schriftgrad vergrößern</source>
        <translation>Increase font size</translation>
    </message>
    <message>
        <source>Schriftgrad verkleinern</source>
        <translation>Decrease font size</translation>
    </message>
    <message>
        <source>Drehen gegen den Uhrzeigersinn</source>
        <translation>Rotate anticlockwise</translation>
    </message>
    <message>
        <source>Drehen im Uhrzeigersinn</source>
        <translation>Rotate clockwise</translation>
    </message>
    <message>
        <source>Schriftfarbe</source>
        <translation>Font colour</translation>
    </message>
    <message>
        <source>Textobjekt löschen</source>
        <translation>Delete text object</translation>
    </message>
    <message>
        <source>Vorschau</source>
        <translation>Preview</translation>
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
        <source>Textwerkzeug</source>
        <translation>Text tool</translation>
    </message>
</context>
<context>
    <name>GraphicsPathItem</name>
    <message>
        <source>Path</source>
        <translation>Path</translation>
    </message>
</context>
<context>
    <name>GraphicsSimpleTextItem</name>
    <message>
        <source>Simple Text</source>
        <translation>Simple Text</translation>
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
    <name>InsertLinkDialog</name>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Cancel</translation>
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
    <message>
        <source>Information</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>Geladen</source>
        <translation>Loaded</translation>
    </message>
    <message>
        <source>Nicht geladen</source>
        <translation>Not loaded</translation>
    </message>
    <message>
        <source>Aktualisieren</source>
        <translation>Update</translation>
    </message>
    <message>
        <source>Neu</source>
        <translation>New</translation>
    </message>
    <message>
        <source>Fehler</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Herunterladen ...</source>
        <translation>Download ...</translation>
    </message>
    <message>
        <source>Version: </source>
        <translation>Version: </translation>
    </message>
    <message>
        <source>Für die Karte "%1" steht leider kein Download zur Verfügung.</source>
        <translation>Unfortunately no download is available for the map "%1".</translation>
    </message>
    <message>
        <source>Bitte wiederholen Sie den Vorgang so bald alle Downloads beendet wurden.</source>
        <translation>Please try again as soon as all downloads have finished.</translation>
    </message>
    <message>
        <source>Es sind Aktualisierungen vorhanden. Möchten Sie diese nun herunterladen?</source>
        <translation>Updates are available. Do you want to download them now?</translation>
    </message>
    <message>
        <source>Es sind Aktualisierungen vorhanden. Diese können nun heruntergeladen werden.</source>
        <translation>Updates are available. They can be downloaded now.</translation>
    </message>
    <message>
        <source>Laden..</source>
        <translation>Loading..</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>Download</translation>
    </message>
    <message>
        <source>Es ist nicht genügend Speicherplatz zum Laden der Inhalte vorhanden. Bitte geben Sie Speicherplatz frei und wiederholen Sie den Vorgang.</source>
        <translation>There is not enough disk space to load the contents. Please free some space and try again.</translation>
    </message>
    <message>
        <source>Es ist ein Fehler beim Herunterladen aufgetreten. Bitte wiederholen Sie den Vorgang.</source>
        <translation>An error occurred while downloading. Please try again.</translation>
    </message>
    <message>
        <source>Beim Entpacken der Inhalte ist ein Fehler aufgetreten. Bitte wiederholen Sie den Vorgang.</source>
        <translation>An error occurred while unpacking the contents. Please try again.</translation>
    </message>
    <message>
        <source>Beim Kopieren der Inhalte ist ein Fehler aufgetreten. Bitte wiederholen Sie den Vorgang.</source>
        <translation>An error occurred while copying the contents. Please try again.</translation>
    </message>
    <message>
        <source>Die Liste der installierten Inhalte konnte nicht gespeichert werden (ist der Datenträger voll?). Die Inhalte werden bei der nächsten Prüfung erneut angeboten.</source>
        <translation>The list of installed contents could not be saved (is the disk full?). The contents will be offered again at the next check.</translation>
    </message>
    <message>
        <source>Die heruntergeladenen Daten (%1) sind unvollständig und wurden nicht übernommen; die bisherigen bleiben erhalten. Bitte wiederholen Sie den Vorgang.</source>
        <translation>The downloaded data (%1) are incomplete and were not installed; the previous data are kept. Please try again.</translation>
    </message>
</context>
<context>
    <name>KartenTitelWidget3</name>
    <message>
        <source>Achtung</source>
        <translation>Attention</translation>
    </message>
    <message>
        <source>Möchten Sie diese Karte aus Ihren Favoriten entfernen?</source>
        <translation>Do you want to remove this map from your favourites?</translation>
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
    <name>LegendeManager2</name>
    <message>
        <source>Information</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>Die Legende der Karte kann nicht gelesen werden: "%1"</source>
        <translation>The legend of the map cannot be read: "%1"</translation>
    </message>
    <message>
        <source>Legende verkleinern</source>
        <translation>Reduce the legend</translation>
    </message>
    <message>
        <source>Legende vergrößern</source>
        <translation>Enlarge the legend</translation>
    </message>
</context>
<context>
    <name>LegendePage</name>
    <message>
        <source>Legende vergrößern oder verkleinern</source>
        <translation>Enlarge or reduce the legend</translation>
    </message>
    <message>
        <source>Legende verkleinern</source>
        <translation>Reduce the legend</translation>
    </message>
    <message>
        <source>Legende vergrößern</source>
        <translation>Enlarge the legend</translation>
    </message>
</context>
<context>
    <name>LektionWidget</name>
    <message>
        <source>Lösung</source>
        <translation>Solution</translation>
    </message>
    <message>
        <source>Beenden</source>
        <translation>Finish</translation>
    </message>
    <message>
        <source>Wiederholen</source>
        <translation>Repeat</translation>
    </message>
    <message>
        <source>Nächste Aufgabe</source>
        <translation>Next exercise</translation>
    </message>
    <message>
        <source>Kategorie ändern</source>
        <translation>Change category</translation>
    </message>
    <message>
        <source>Lektion beenden</source>
        <translation>Finish lesson</translation>
    </message>
</context>
<context>
    <name>LektionenManager</name>
    <message>
        <source>Information</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>Für die gewählte Karte stehen leider keine Aufgaben zur Verfügung.</source>
        <translation>Unfortunately no exercises are available for the selected map.</translation>
    </message>
</context>
<context>
    <name>LektionenWidget</name>
    <message>
        <source>Lektion</source>
        <translation>Lesson</translation>
    </message>
    <message>
        <source>Anzahl</source>
        <translation>Number</translation>
    </message>
    <message>
        <source>Anleitung</source>
        <translation>Instructions</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Aufgaben</source>
        <translation>Exercises</translation>
    </message>
    <message>
        <source>Beenden</source>
        <translation>Finish</translation>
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
    <name>Map3DToolbar</name>
    <message>
        <source>Zusatzfunktionen</source>
        <translation>Additional functions</translation>
    </message>
    <message>
        <source>Modell zurücksetzen</source>
        <translation>Reset model</translation>
    </message>
    <message>
        <source>Automatisches Rotieren an</source>
        <translation>Automatic rotation on</translation>
    </message>
    <message>
        <source>Rotieren aus</source>
        <translation>Rotate off</translation>
    </message>
    <message>
        <source>Verschieben an</source>
        <translation>Move on</translation>
    </message>
    <message>
        <source>Herauszoomen</source>
        <translation>Zoom out</translation>
    </message>
    <message>
        <source>Hineinzoomen</source>
        <translation>Zoom in</translation>
    </message>
    <message>
        <source>Überhöhung zurücksetzen</source>
        <translation>Reset exaggeration</translation>
    </message>
    <message>
        <source>Überhöhung verringern</source>
        <translation>Decrease exaggeration</translation>
    </message>
    <message>
        <source>Überhöhung vergrößern</source>
        <translation>Increase exaggeration</translation>
    </message>
    <message>
        <source>Meeresspiegel an</source>
        <translation>Sea level on</translation>
    </message>
    <message>
        <source>Meeresspiegel absenken</source>
        <translation>Lower sea level</translation>
    </message>
    <message>
        <source>Meeresspiegel erhöhen</source>
        <translation>Raise sea level</translation>
    </message>
    <message>
        <source>Automatisches Rotieren aus</source>
        <translation>Automatic rotation off</translation>
    </message>
    <message>
        <source>Rotieren an</source>
        <translation>Rotate on</translation>
    </message>
    <message>
        <source>Verschieben aus</source>
        <translation>Move off</translation>
    </message>
    <message>
        <source>Meeresspiegel aus</source>
        <translation>Sea level off</translation>
    </message>
    <message>
        <source>Maximieren</source>
        <translation>Maximise</translation>
    </message>
    <message>
        <source>Minimieren</source>
        <translation>Minimise</translation>
    </message>
</context>
<context>
    <name>Map3DWidget</name>
    <message>
        <source>Verkleinern</source>
        <translation>Restore</translation>
    </message>
    <message>
        <source>Vergrößern</source>
        <translation>Maximise</translation>
    </message>
</context>
<context>
    <name>Massstab2</name>
    <message>
        <source>Kartenprojektion</source>
        <translation>Map projection</translation>
    </message>
</context>
<context>
    <name>MesswerkzeugItem2</name>
    <message>
        <source>Symbol-Messwerkzeug</source>
        <translation>Symbol measuring tool</translation>
    </message>
</context>
<context>
    <name>NotizTitelDialog</name>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>NotizWidget</name>
    <message>
        <source>Minimieren</source>
        <translation>Minimise</translation>
    </message>
    <message>
        <source>Text bearbeiten</source>
        <translation>Edit text</translation>
    </message>
    <message>
        <source>Notiz löschen</source>
        <translation>Delete note</translation>
    </message>
    <message>
        <source>Notiz sperren oder freigeben</source>
        <translation>Lock or unlock note</translation>
    </message>
    <message>
        <source>...</source>
        <translation>...</translation>
    </message>
    <message>
        <source>unbenannt</source>
        <translation>untitled</translation>
    </message>
    <message>
        <source>Maximieren</source>
        <translation>Maximise</translation>
    </message>
    <message>
        <source>Titel eingeben:</source>
        <translation>Enter title:</translation>
    </message>
    <message>
        <source>Titel:</source>
        <translation>Title:</translation>
    </message>
</context>
<context>
    <name>PageDoppelseiten2</name>
    <message>
        <source>Seitentitel</source>
        <translation>Page title</translation>
    </message>
</context>
<context>
    <name>PageFavoriten2</name>
    <message>
        <source>Karten</source>
        <translation>Maps</translation>
    </message>
</context>
<context>
    <name>PageProdukte</name>
    <message>
        <source>Meine Atlanten</source>
        <translation>My atlases</translation>
    </message>
    <message>
        <source>Achtung</source>
        <translation>Attention</translation>
    </message>
    <message>
        <source>Möchten Sie zu "%1" wechseln?</source>
        <translation>Do you want to switch to "%1"?</translation>
    </message>
</context>
<context>
    <name>PageSachgruppen2</name>
    <message>
        <source>Unterthemen</source>
        <translation>Subtopics</translation>
    </message>
</context>
<context>
    <name>PageSzenen2</name>
    <message>
        <source>Eigene Szenen</source>
        <translation>Own scenes</translation>
    </message>
    <message>
        <source>Eigene Szenen laden</source>
        <translation>Load own scenes</translation>
    </message>
    <message>
        <source>Veltmar-Szenen</source>
        <translation>Veltmar scenes</translation>
    </message>
    <message>
        <source>Veltmar-Szenen laden</source>
        <translation>Load Veltmar scenes</translation>
    </message>
    <message>
        <source>Aktualisieren</source>
        <translation>Update</translation>
    </message>
    <message>
        <source>Ansicht aktualisieren</source>
        <translation>Refresh view</translation>
    </message>
    <message>
        <source>Bearbeiten</source>
        <translation>Edit</translation>
    </message>
    <message>
        <source>Szenendateien im Explorer bearbeiten</source>
        <translation>Edit scene files in the file manager</translation>
    </message>
    <message>
        <source>Keine Szenen vorhanden</source>
        <translation>No scenes available</translation>
    </message>
    <message>
        <source>Achtung</source>
        <translation>Attention</translation>
    </message>
    <message>
        <source>Die zu ladene Szene enthält Inhalte eines anderen Atlas. Möchten Sie zu diesem Atlas wechseln?</source>
        <translation>The scene contains contents of another atlas. Do you want to switch to that atlas?</translation>
    </message>
    <message>
        <source>Die Szene "%1" kann nicht geladen werden (%2).</source>
        <translation>The scene "%1" cannot be loaded (%2).</translation>
    </message>
    <message>
        <source>Möchten Sie die ausgewählte Szenen löschen?
"%1"</source>
        <translation>Do you want to delete the selected scene?
"%1"</translation>
    </message>
</context>
<context>
    <name>PageVerlauf</name>
    <message>
        <source>Karten</source>
        <translation>Maps</translation>
    </message>
</context>
<context>
    <name>PageVerzeichnis2</name>
    <message>
        <source>Titel</source>
        <translation>Title</translation>
    </message>
</context>
<context>
    <name>PaintItemBasis</name>
    <message>
        <source>Zeichnungen</source>
        <translation>Drawings</translation>
    </message>
    <message>
        <source>Alle Zeichnungen, Texte, Signaturen und Notizen löschen?</source>
        <translation>Delete all drawings, texts, symbols and notes?</translation>
    </message>
    <message>
        <source>Kopieren</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>Information</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>Die maximale Anzahl von Kartenausschnitten ist erreicht.</source>
        <translation>The maximum number of map sections has been reached.</translation>
    </message>
    <message>
        <source>Quelle: %1, © %2</source>
        <translation>Source: %1, © %2</translation>
    </message>
    <message>
        <source>Der Kartenausschnitt wurde in die Zwischenablage kopiert.</source>
        <translation>The map section was copied to the clipboard.</translation>
    </message>
    <message>
        <source>Kartenausschnitte</source>
        <translation>Map sections</translation>
    </message>
    <message>
        <source>Möchten Sie die Kartenausschnitte der letzten geöffneten Karte anzeigen?</source>
        <translation>Do you want to show the map sections of the last opened map?</translation>
    </message>
</context>
<context>
    <name>PaintItemManager</name>
    <message>
        <source>X</source>
        <translation>X</translation>
    </message>
    <message>
        <source>1:1</source>
        <translation>1:1</translation>
    </message>
</context>
<context>
    <name>PaletteWidget</name>
    <message>
        <source>Farbe</source>
        <translation>Colour</translation>
    </message>
    <message>
        <source>Linie</source>
        <translation>Line</translation>
    </message>
    <message>
        <source>Stärke</source>
        <translation>Width</translation>
    </message>
    <message>
        <source>Farbauswahl</source>
        <translation>Colour selection</translation>
    </message>
    <message>
        <source>Freihandlinie</source>
        <translation>Freehand line</translation>
    </message>
    <message>
        <source>Gerade Linie</source>
        <translation>Straight line</translation>
    </message>
    <message>
        <source>Polylinie</source>
        <translation>Polyline</translation>
    </message>
    <message>
        <source>Freiform</source>
        <translation>Freeform</translation>
    </message>
    <message>
        <source>Polygon</source>
        <translation>Polygon</translation>
    </message>
    <message>
        <source>Dreieck</source>
        <translation>Triangle</translation>
    </message>
    <message>
        <source>Quadrat</source>
        <translation>Square</translation>
    </message>
    <message>
        <source>Kreis</source>
        <translation>Circle</translation>
    </message>
    <message>
        <source>Fein</source>
        <translation>Fine</translation>
    </message>
    <message>
        <source>Halbfett</source>
        <translation>Semi-bold</translation>
    </message>
    <message>
        <source>Fett</source>
        <translation>Bold</translation>
    </message>
    <message>
        <source>Extrafett</source>
        <translation>Extra bold</translation>
    </message>
    <message>
        <source>Zeichenwerkzeug</source>
        <translation>Drawing tool</translation>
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
    <name>PreviewScene</name>
    <message>
        <source>Achtung</source>
        <translation>Attention</translation>
    </message>
    <message>
        <source>Möchten Sie diese Karte aus Ihren Favoriten entfernen?</source>
        <translation>Do you want to remove this map from your favourites?</translation>
    </message>
    <message>
        <source>Information</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>Für die Karte "%1" steht leider kein Download zur Verfügung.</source>
        <translation>Unfortunately no download is available for the map "%1".</translation>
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
    <message>
        <source>Programm</source>
        <translation>Program</translation>
    </message>
    <message>
        <source>Karten</source>
        <translation>Maps</translation>
    </message>
    <message>
        <source>Neue Karten</source>
        <translation>New maps</translation>
    </message>
    <message>
        <source>Register</source>
        <translation>Register</translation>
    </message>
    <message>
        <source>Kategorie</source>
        <translation>Category</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Kartentyp</source>
        <translation>Map type</translation>
    </message>
    <message>
        <source>Kartentitel</source>
        <translation>Map title</translation>
    </message>
    <message>
        <source>Hinzufügen %1</source>
        <translation>Add %1</translation>
    </message>
    <message>
        <source>Lösche %1</source>
        <translation>Delete %1</translation>
    </message>
    <message>
        <source>Setze %1's Farbe</source>
        <translation>Set %1's colour</translation>
    </message>
    <message>
        <source>Setze %1's Linienstärke</source>
        <translation>Set %1's line width</translation>
    </message>
    <message>
        <source>Bewege %1 x: %2 y: %3</source>
        <translation>Move %1 x: %2 y: %3</translation>
    </message>
    <message>
        <source>Setze Schrift %1</source>
        <translation>Set font %1</translation>
    </message>
    <message>
        <source>Rotiere %1</source>
        <translation>Rotate %1</translation>
    </message>
    <message>
        <source>Skaliere %1</source>
        <translation>Scale %1</translation>
    </message>
    <message>
        <source>Ändere "%1" von "%2" zu "%3"</source>
        <translation>Change "%1" from "%2" to "%3"</translation>
    </message>
    <message>
        <source>Polyline hat sich geändert: %1</source>
        <translation>Polyline changed: %1</translation>
    </message>
    <message>
        <source>Keine Kategorie</source>
        <translation>No category</translation>
    </message>
    <message>
        <source>Landschaften</source>
        <translation>Landscapes</translation>
    </message>
    <message>
        <source>Gebirge und Berge</source>
        <translation>Mountain ranges and mountains</translation>
    </message>
    <message>
        <source>Orte</source>
        <translation>Places</translation>
    </message>
    <message>
        <source>Flüsse</source>
        <translation>Rivers</translation>
    </message>
    <message>
        <source>Seen</source>
        <translation>Lakes</translation>
    </message>
    <message>
        <source>Meere</source>
        <translation>Seas</translation>
    </message>
    <message>
        <source>Inseln und Halbinseln</source>
        <translation>Islands and peninsulas</translation>
    </message>
    <message>
        <source>Bilder</source>
        <translation>Pictures</translation>
    </message>
    <message>
        <source>Staaten</source>
        <translation>Countries</translation>
    </message>
    <message>
        <source>Bundesländer</source>
        <translation>Federal states</translation>
    </message>
    <message>
        <source>Hauptstädte</source>
        <translation>Capitals</translation>
    </message>
    <message>
        <source>Der Server verweigert die Verbindung (der Server akzeptiert keine Anfragen).</source>
        <translation>The server refused the connection (the server is not accepting requests).</translation>
    </message>
    <message>
        <source>Der Server hat die Verbindung beendet, bevor die Antwort vollständig erhalten und bearbeitet werden konnte.</source>
        <translation>The server closed the connection before the entire reply was received and processed.</translation>
    </message>
    <message>
        <source>Der Host-Name wurde nicht gefunden (ungültiger Host-Name).</source>
        <translation>The host name was not found (invalid host name).</translation>
    </message>
    <message>
        <source>Die Verbindung zum Server konnte nicht hergestellt werden (Zeit abgelaufen).</source>
        <translation>The connection to the server could not be established (timed out).</translation>
    </message>
    <message>
        <source>Die Aktion wurde abgebrochen.</source>
        <translation>The operation was cancelled.</translation>
    </message>
    <message>
        <source>SSL/TLS-Handshake-Verbindungsfehler: Es konnte kein verschlüsselter Kanal eingerichtet werden.</source>
        <translation>SSL/TLS handshake failed: no encrypted channel could be established.</translation>
    </message>
    <message>
        <source>Die Verbindung zum Netzwerk wurde unterbrochen. Das System sucht nach einem anderen Zugangspunkt. Die Anfrage wird erneut gesendet und bearbeitet, sobald die Verbindung wiederhergestellt ist.</source>
        <translation>The connection to the network was interrupted. The system is looking for another access point. The request will be sent again and processed as soon as the connection is restored.</translation>
    </message>
    <message>
        <source>Unbekannter Netwerkfehler.</source>
        <translation>Unknown network error.</translation>
    </message>
    <message>
        <source>Der Proxyserver verweigert die Verbindung (der Proxyserver akzeptiert keine Anfragen).</source>
        <translation>The proxy server refused the connection (the proxy server is not accepting requests).</translation>
    </message>
    <message>
        <source>Der Proxyserver hat die Verbindung beendet, bevor die Antwort vollständig erhalten und bearbeitet werden konnte.</source>
        <translation>The proxy server closed the connection before the entire reply was received and processed.</translation>
    </message>
    <message>
        <source>Der Proxy-Host-Name wurde nicht gefunden (ungültiger Proxy-Host-Name).</source>
        <translation>The proxy host name was not found (invalid proxy host name).</translation>
    </message>
    <message>
        <source>Die Verbindung zum Proxyserver konnte nicht hergestellt werden (Timeout).</source>
        <translation>The connection to the proxy server could not be established (timeout).</translation>
    </message>
    <message>
        <source>Der Proxyserver verlangt nach einer Authentifizierung oder hat diese nicht akzeptiert.</source>
        <translation>The proxy server requires authentication or did not accept it.</translation>
    </message>
    <message>
        <source>Unbekannter Proxy-Fehler.</source>
        <translation>Unknown proxy error.</translation>
    </message>
    <message>
        <source>Der Zugang zum Inhalt wurde verweigert (ähnlich HTTP-Fehler 401).</source>
        <translation>Access to the content was denied (similar to HTTP error 401).</translation>
    </message>
    <message>
        <source>Unzulässiger Vorgang - kein Zugriff auf den Inhalt.</source>
        <translation>Operation not permitted - no access to the content.</translation>
    </message>
    <message>
        <source>Der Inhalt wurde auf dem Server nicht gefunden (ähnlich HTTP-Fehler 404).</source>
        <translation>The content was not found on the server (similar to HTTP error 404).</translation>
    </message>
    <message>
        <source>Der Server verlangt nach einer Authentifizierung oder hat diese nicht akzeptiert.</source>
        <translation>The server requires authentication or did not accept it.</translation>
    </message>
    <message>
        <source>Die Anfrage wurde erfolglos erneut gesendet (z.B. weil die hochgeladenen Daten kein zweites Mal gelesen werden konnten).</source>
        <translation>The request was sent again without success (for example because the uploaded data could not be read a second time).</translation>
    </message>
    <message>
        <source>Unbekannter Fehler.</source>
        <translation>Unknown error.</translation>
    </message>
    <message>
        <source>Die Netzwerkzugangs-API kann die Anfrage nicht bearbeiten, weil das Protokoll unbekannt ist.</source>
        <translation>The network access API cannot handle the request because the protocol is unknown.</translation>
    </message>
    <message>
        <source>Die verlangte Aktion ist für dieses Protokoll ungültig.</source>
        <translation>The requested operation is invalid for this protocol.</translation>
    </message>
    <message>
        <source>Ein Absturz-Protokoll wurde festgestellt (Parsing-Fehler, ungültige oder unerwartete Antwort, etc.)</source>
        <translation>A breakdown in the protocol was detected (parsing error, invalid or unexpected reply, etc.)</translation>
    </message>
    <message>
        <source>Möglicher Fehler in der Netzwerkverbindung. Bitte überprüfen Sie Ihre Netzwerkverbindung.</source>
        <translation>Possible fault in the network connection. Please check your network connection.</translation>
    </message>
    <message>
        <source>Der Server hat mit einem Fehler geantwortet (HTTP %1). Bitte versuchen Sie es später noch einmal.</source>
        <translation>The server answered with an error (HTTP %1). Please try again later.</translation>
    </message>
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
    <name>RegisterSearch</name>
    <message>
        <source>ID</source>
        <translation>ID</translation>
    </message>
    <message>
        <source>Register</source>
        <translation>Register</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>XPos</source>
        <translation>XPos</translation>
    </message>
    <message>
        <source>YPos</source>
        <translation>YPos</translation>
    </message>
</context>
<context>
    <name>ResizeImageDialog</name>
    <message>
        <source>Bildgröße anpassen</source>
        <translation>Resize image</translation>
    </message>
    <message>
        <source>Breite:</source>
        <translation>Width:</translation>
    </message>
    <message>
        <source>Höhe:</source>
        <translation>Height:</translation>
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
        <source>Seitenverhältnis beibehalten</source>
        <translation>Keep aspect ratio</translation>
    </message>
</context>
<context>
    <name>ResultLegende</name>
    <message>
        <source>Legende</source>
        <translation>Legend</translation>
    </message>
</context>
<context>
    <name>ResultView2</name>
    <message>
        <source>Volltreffer (%1)</source>
        <translation>Exact matches (%1)</translation>
    </message>
    <message>
        <source>Beginnt mit (%1)</source>
        <translation>Begins with (%1)</translation>
    </message>
    <message>
        <source>Beinhaltet (%1)</source>
        <translation>Contains (%1)</translation>
    </message>
    <message>
        <source>Ähnlich (%1)</source>
        <translation>Similar (%1)</translation>
    </message>
    <message>
        <source>Kartentitel (%1)</source>
        <translation>Map titles (%1)</translation>
    </message>
    <message>
        <source>Seitentitel (%1)</source>
        <translation>Page titles (%1)</translation>
    </message>
    <message>
        <source>Themen (%1)</source>
        <translation>Topics (%1)</translation>
    </message>
    <message>
        <source>Stichwort (%1)</source>
        <translation>Keywords (%1)</translation>
    </message>
    <message>
        <source>Kategorie</source>
        <translation>Category</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Kartentyp</source>
        <translation>Map type</translation>
    </message>
    <message>
        <source>Kartentitel</source>
        <translation>Map title</translation>
    </message>
    <message>
        <source>Keine Daten vorhanden</source>
        <translation>No data available</translation>
    </message>
    <message>
        <source>Keine Treffer</source>
        <translation>No hits</translation>
    </message>
    <message>
        <source>Suche abgebrochen: Das Register ist zu umfangreich oder antwortet nicht.</source>
        <translation>Search stopped: the register is too large or does not answer.</translation>
    </message>
    <message>
        <source>Das Register konnte nicht gelesen werden.</source>
        <translation>The register could not be read.</translation>
    </message>
    <message>
        <source>-</source>
        <translation>-</translation>
    </message>
    <message>
        <source>Information</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>Die gewählte Karte wird bereits angezeigt.</source>
        <translation>The chosen map is already shown.</translation>
    </message>
    <message>
        <source>Ebenenauswahl</source>
        <translation>Layer selection</translation>
    </message>
    <message>
        <source>Möchten Sie alle Ebenen einschalten, um das Suchergebnis sichtbar zu machen? Ihre aktuelle Ebenenauswahl wird gespeichert.</source>
        <translation>Do you want to switch on all layers to make the search result visible? Your current layer selection is saved.</translation>
    </message>
</context>
<context>
    <name>ResultWidget5</name>
    <message>
        <source>Suche:</source>
        <translation>Search:</translation>
    </message>
    <message>
        <source>In allen Karten suchen</source>
        <translation>Search all maps</translation>
    </message>
    <message>
        <source>Gesamt</source>
        <translation>All</translation>
    </message>
    <message>
        <source>In aktueller Karte suchen</source>
        <translation>Search the current map</translation>
    </message>
    <message>
        <source>Aktuelle Karte</source>
        <translation>Current map</translation>
    </message>
    <message>
        <source>Suche im Register oder nach Seitenzahl</source>
        <translation>Search the register or by page number</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Erläuterung der Kartentypen</source>
        <translation>Explanation of the map types</translation>
    </message>
    <message>
        <source>Legende</source>
        <translation>Legend</translation>
    </message>
    <message>
        <source>Kartentypen:</source>
        <translation>Map types:</translation>
    </message>
    <message>
        <source>Kartenerschließung und Topographie (physische Karte)</source>
        <translation>Map reading and topography (physical map)</translation>
    </message>
    <message>
        <source>Natur und Umwelt</source>
        <translation>Nature and environment</translation>
    </message>
    <message>
        <source>Politik und Geschichte</source>
        <translation>Politics and history</translation>
    </message>
    <message>
        <source>Bevölkerung und Siedlung</source>
        <translation>Population and settlement</translation>
    </message>
    <message>
        <source>Wirtschaft und Entwicklung</source>
        <translation>Economy and development</translation>
    </message>
    <message>
        <source>Kategorien:</source>
        <translation>Categories:</translation>
    </message>
    <message>
        <source>Ort</source>
        <translation>Place</translation>
    </message>
    <message>
        <source>Landwirtschaft</source>
        <translation>Agriculture</translation>
    </message>
    <message numerus="yes">
        <source>%n Treffer</source>
        <translation>
            <numerusform>%n hit</numerusform>
            <numerusform>%n hits</numerusform>
        </translation>
    </message>
    <message>
        <source>Suchbegriff oder Seitenzahl</source>
        <translation>Search term or page number</translation>
    </message>
</context>
<context>
    <name>RichTextEdit</name>
    <message>
        <source>Das Bild kann nicht gelesen werden: "%1"</source>
        <translation>The picture cannot be read: "%1"</translation>
    </message>
    <message>
        <source>Standard</source>
        <translation>Standard</translation>
    </message>
    <message>
        <source>Überschrift 1</source>
        <translation>Heading 1</translation>
    </message>
    <message>
        <source>Überschrift 2</source>
        <translation>Heading 2</translation>
    </message>
    <message>
        <source>Überschrift 3</source>
        <translation>Heading 3</translation>
    </message>
    <message>
        <source>Überschrift 4</source>
        <translation>Heading 4</translation>
    </message>
    <message>
        <source>Monospace</source>
        <translation>Monospace</translation>
    </message>
    <message>
        <source>Zeichenformatierung entfernen</source>
        <translation>Remove character formatting</translation>
    </message>
    <message>
        <source>Alle Formatierungen entfernen</source>
        <translation>Remove all formatting</translation>
    </message>
    <message>
        <source>Dokumenten Quellcode bearbeiten</source>
        <translation>Edit document source</translation>
    </message>
    <message>
        <source>Dokumenten Quellcode</source>
        <translation>Document source</translation>
    </message>
    <message>
        <source>Link einfügen:</source>
        <translation>Insert link:</translation>
    </message>
    <message>
        <source>URL:</source>
        <translation>URL:</translation>
    </message>
    <message>
        <source>Bild auswählen</source>
        <translation>Select image</translation>
    </message>
    <message>
        <source>JPEG (*.jpg);; Gif(*.gif);; PNG (*.png);; BMP (*.bmp);; Alle (*)</source>
        <translation>JPEG (*.jpg);; Gif(*.gif);; PNG (*.png);; BMP (*.bmp);; All (*)</translation>
    </message>
</context>
<context>
    <name>RivArurManager2</name>
    <message>
        <source>Warnung</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>Die Aufgabe "%1" kann nicht gestartet werden: ihre Datei "%2" konnte nicht gelesen werden.</source>
        <translation>The task "%1" cannot be started: its file "%2" could not be read.</translation>
    </message>
    <message>
        <source>Es wurden %1 ausgewählt. Leider steht keiner zur Verfügung.</source>
        <translation>%1 were selected. Unfortunately none is available.</translation>
    </message>
    <message>
        <source>Es wurden %1 ausgewählt. Leider steht nur einer zur Verfügung.</source>
        <translation>%1 were selected. Unfortunately only one is available.</translation>
    </message>
    <message>
        <source>Es wurden %1 ausgewählt. Leider stehen nur %2 zur Verfügung.</source>
        <translation>%1 were selected. Unfortunately only %2 are available.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Wo liegt</source>
        <translation>Where is</translation>
    </message>
    <message>
        <source>Berlin</source>
        <translation>Berlin</translation>
    </message>
    <message>
        <source>Das war gut!</source>
        <translation>That was good!</translation>
    </message>
    <message>
        <source>Abweichung: 5 km</source>
        <translation>Deviation: 5 km</translation>
    </message>
    <message>
        <source>Frage 0 von 5</source>
        <translation>Question 0 of 5</translation>
    </message>
    <message>
        <source>0 Punkte</source>
        <translation>0 points</translation>
    </message>
    <message>
        <source>Frage %1 von %2</source>
        <translation>Question %1 of %2</translation>
    </message>
    <message>
        <source>%3 Punkte</source>
        <translation>%3 points</translation>
    </message>
    <message>
        <source>RivArur beendet</source>
        <translation>RivArur finished</translation>
    </message>
    <message>
        <source>Gesamtpunkte: %1</source>
        <translation>Total points: %1</translation>
    </message>
    <message>
        <source>Wo liegt %1?</source>
        <translation>Where is %1?</translation>
    </message>
</context>
<context>
    <name>RivArurModel</name>
    <message>
        <source>Sehr genau!</source>
        <translation>Very precise!</translation>
    </message>
    <message>
        <source>Exakt getroffen!</source>
        <translation>Spot on!</translation>
    </message>
    <message>
        <source>Volltreffer!</source>
        <translation>Bull&apos;s eye!</translation>
    </message>
    <message>
        <source>Das war gut!</source>
        <translation>That was good!</translation>
    </message>
    <message>
        <source>Schon dicht dran!</source>
        <translation>Close already!</translation>
    </message>
    <message>
        <source>Da fehlt nicht mehr viel!</source>
        <translation>Not much missing now!</translation>
    </message>
    <message>
        <source>Schon ganz okay.</source>
        <translation>Quite okay.</translation>
    </message>
    <message>
        <source>Ganz ordentlich.</source>
        <translation>Fairly decent.</translation>
    </message>
    <message>
        <source>Das war in Ordnung.</source>
        <translation>That was all right.</translation>
    </message>
    <message>
        <source>Passt noch nicht so recht.</source>
        <translation>Not quite right yet.</translation>
    </message>
    <message>
        <source>Sollte dichter dran sein.</source>
        <translation>Should be closer.</translation>
    </message>
    <message>
        <source>Gerade so ausreichend.</source>
        <translation>Only just enough.</translation>
    </message>
    <message>
        <source>Da fehlt reichlich Training!</source>
        <translation>That needs plenty of practice!</translation>
    </message>
    <message>
        <source>Noch deutlich zu weit weg.</source>
        <translation>Still clearly too far away.</translation>
    </message>
    <message>
        <source>Das reicht noch lange nicht.</source>
        <translation>Not nearly good enough yet.</translation>
    </message>
    <message>
        <source>Viel zu weit entfernt!</source>
        <translation>Much too far away!</translation>
    </message>
    <message>
        <source>Absolut daneben.</source>
        <translation>Way off.</translation>
    </message>
    <message>
        <source>Komplett falsche Richtung.</source>
        <translation>Completely the wrong direction.</translation>
    </message>
    <message>
        <source> 5 Punkte!</source>
        <translation> 5 points!</translation>
    </message>
    <message>
        <source> 4 Punkte</source>
        <translation> 4 points</translation>
    </message>
    <message>
        <source> Gute 3 Punkte!</source>
        <translation> A good 3 points!</translation>
    </message>
    <message>
        <source> Nur 2 Punkte!</source>
        <translation> Only 2 points!</translation>
    </message>
    <message>
        <source> 1 Punkt.</source>
        <translation> 1 point.</translation>
    </message>
    <message>
        <source> Keinen Punkt.</source>
        <translation> No points.</translation>
    </message>
    <message>
        <source>Abweichung: %1 km</source>
        <translation>Deviation: %1 km</translation>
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
    <message>
        <source>Die Verbindung zum Server wurde vor dem Ende der Datei "%1" getrennt.</source>
        <translation>The connection to the server closed before the end of the file "%1".</translation>
    </message>
</context>
<context>
    <name>SnapShot</name>
    <message>
        <source>Screenshot</source>
        <translation>Screenshot</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>X</source>
        <translation>X</translation>
    </message>
    <message>
        <source>Screenshot speichern unter ...</source>
        <translation>Save screenshot as ...</translation>
    </message>
    <message>
        <source>Bilder (*.png)</source>
        <translation>Images (*.png)</translation>
    </message>
    <message>
        <source>Warnung</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>Es existiert bereits eine Datei mit dem Namen "%1" im Verzeichnis "%2". Möchten Sie diese überschreiben?</source>
        <translation>A file named "%1" already exists in the folder "%2". Do you want to overwrite it?</translation>
    </message>
    <message>
        <source>Fehler</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Fehler beim Speichern des Screenshots: "%1"</source>
        <translation>Error saving the screenshot: "%1"</translation>
    </message>
</context>
<context>
    <name>SnapShotFrameItem</name>
    <message>
        <source>Schliessen</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Auswahlrahmen setzen</source>
        <translation>Set selection frame</translation>
    </message>
</context>
<context>
    <name>SnapShotItem</name>
    <message>
        <source>In Zwischenablage kopieren</source>
        <translation>Copy to clipboard</translation>
    </message>
    <message>
        <source>Schliessen</source>
        <translation>Close</translation>
    </message>
</context>
<context>
    <name>StarterPaketManager</name>
    <message>
        <source>Start</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Es ist eine Programmaktualisierung vorhanden. Möchten Sie diese nun herunterladen?</source>
        <translation>A program update is available. Do you want to download it now?</translation>
    </message>
    <message>
        <source>Information</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>Download gestartet:
%1 von %2</source>
        <translation>Download started:
%1 of %2</translation>
    </message>
    <message>
        <source>Datensatz %3 von %4
Download gestartet:
%1 von %2</source>
        <translation>Record %3 of %4
Download started:
%1 of %2</translation>
    </message>
    <message>
        <source>Inhalte werden entpackt..</source>
        <translation>Unpacking contents..</translation>
    </message>
    <message>
        <source>Inhalte werden kopiert..</source>
        <translation>Copying contents..</translation>
    </message>
</context>
<context>
    <name>Szene</name>
    <message>
        <source>Dateifehler</source>
        <translation>File error</translation>
    </message>
    <message>
        <source>Fehler beim Speichern der Szenendatei "%1"</source>
        <translation>Error saving the scene file "%1"</translation>
    </message>
    <message>
        <source>Ladefehler</source>
        <translation>Loading error</translation>
    </message>
    <message>
        <source>Fehler beim Laden der Szene "%1"</source>
        <translation>Error loading the scene "%1"</translation>
    </message>
    <message>
        <source>Die Szenendatei "%1" ist mit %2 MB zu groß; Szenen bis %3 MB werden geladen.</source>
        <translation>The scene file "%1" is too large at %2 MB; scenes up to %3 MB are loaded.</translation>
    </message>
    <message>
        <source>Fehler beim Parsen</source>
        <translation>Parse error</translation>
    </message>
    <message>
        <source>Es ist nicht möglich die Szenendatei "%1" zu laden (%2).</source>
        <translation>The scene file "%1" cannot be loaded (%2).</translation>
    </message>
    <message>
        <source>Warnung</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>Es existiert bereits eine Datei mit dem Namen "%1" im Verzeichnis "%2". Möchten Sie diese überschreiben?</source>
        <translation>A file named "%1" already exists in the folder "%2". Do you want to overwrite it?</translation>
    </message>
    <message>
        <source>Information</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>Bitte geben Sie einen Dateinamen für die Szene ein.</source>
        <translation>Please enter a file name for the scene.</translation>
    </message>
    <message>
        <source>Achtung</source>
        <translation>Attention</translation>
    </message>
    <message>
        <source>Die zu ladende Szene "%1" existiert nicht mehr. Sie wird aus der Szenenliste entfernt.</source>
        <translation>The scene "%1" no longer exists. It is removed from the scene list.</translation>
    </message>
    <message>
        <source>Möchten Sie die ausgewählte Szenen löschen?
"%1"</source>
        <translation>Do you want to delete the selected scene?
"%1"</translation>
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
    <name>SzenenDetailsWidget</name>
    <message>
        <source>Atlas:</source>
        <translation>Atlas:</translation>
    </message>
    <message>
        <source>Titel:</source>
        <translation>Title:</translation>
    </message>
    <message>
        <source>Beschreibung:</source>
        <translation>Description:</translation>
    </message>
    <message>
        <source>Löschen</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Laden</source>
        <translation>Load</translation>
    </message>
    <message>
        <source>Keine Vorschau vorhanden.</source>
        <translation>No preview available.</translation>
    </message>
    <message>
        <source>Vorschau</source>
        <translation>Preview</translation>
    </message>
</context>
<context>
    <name>TextContent</name>
    <message>
        <source>Text</source>
        <translation>Text</translation>
    </message>
</context>
<context>
    <name>ThumbnailListviewItemDelegate</name>
    <message>
        <source>Information</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>Für die Karte "%1" steht leider kein Download zur Verfügung.</source>
        <translation>Unfortunately no download is available for the map "%1".</translation>
    </message>
</context>
<context>
    <name>Toolbar</name>
    <message>
        <source>Aktuelle Karte aus Ihren Favoriten entfernen</source>
        <translation>Remove the current map from your favourites</translation>
    </message>
    <message>
        <source>Aktuelle Karte zu Ihren Favoriten hinzufügen</source>
        <translation>Add the current map to your favourites</translation>
    </message>
    <message>
        <source>Bisherigen Verlauf aufrufen</source>
        <translation>Show the history</translation>
    </message>
    <message>
        <source>Aktuelle Szene speichern</source>
        <translation>Save the current scene</translation>
    </message>
    <message>
        <source>Geteilte Kartenansicht</source>
        <translation>Split map view</translation>
    </message>
    <message>
        <source>Geteilte Kartenansicht aufheben</source>
        <translation>Close the split map view</translation>
    </message>
    <message>
        <source>Geteilte Kartenansicht synchronisieren</source>
        <translation>Synchronise the split map view</translation>
    </message>
    <message>
        <source>Kartenansicht vertikal teilen</source>
        <translation>Split the map view vertically</translation>
    </message>
    <message>
        <source>Kartenansicht horizontal teilen</source>
        <translation>Split the map view horizontally</translation>
    </message>
    <message>
        <source>Aufgaben</source>
        <translation>Exercises</translation>
    </message>
    <message>
        <source>3D-Relief-Ansicht</source>
        <translation>3D relief view</translation>
    </message>
    <message>
        <source>Aktuelle Karte auf dem Sphaerix anzeigen</source>
        <translation>Show the current map on the Sphaerix</translation>
    </message>
    <message>
        <source>Veltmar-Webseite mit weiteren Informationen zur aktuellen Karte anzeigen</source>
        <translation>Show the Veltmar website with more information on the current map</translation>
    </message>
    <message>
        <source>Veltmar Coach für die aktuelle Karte aufrufen</source>
        <translation>Open the Veltmar Coach for the current map</translation>
    </message>
    <message>
        <source>Palettenauswahl einblenden/ausblenden</source>
        <translation>Show/hide the palette selection</translation>
    </message>
    <message>
        <source>Auswahl der anzuzeigenden Paletten</source>
        <translation>Choice of the palettes to show</translation>
    </message>
    <message>
        <source>Zusatzfunktionen</source>
        <translation>Additional functions</translation>
    </message>
    <message>
        <source>Maximieren</source>
        <translation>Maximise</translation>
    </message>
    <message>
        <source>Minimieren</source>
        <translation>Minimise</translation>
    </message>
</context>
<context>
    <name>TransferGuard</name>
    <message>
        <source>Der Server sendet keine Daten mehr.</source>
        <translation>The server has stopped sending data.</translation>
    </message>
    <message>
        <source>Die Antwort des Servers ist größer als %1 KB.</source>
        <translation>The server's answer is larger than %1 KB.</translation>
    </message>
</context>
<context>
    <name>UbersichtenWidget2</name>
    <message>
        <source>Atlanten</source>
        <translation>Atlases</translation>
    </message>
    <message>
        <source>Karten</source>
        <translation>Maps</translation>
    </message>
    <message>
        <source>Doppelseiten</source>
        <translation>Double pages</translation>
    </message>
    <message>
        <source>Themen</source>
        <translation>Topics</translation>
    </message>
    <message>
        <source>Szenen</source>
        <translation>Scenes</translation>
    </message>
    <message>
        <source>Favoriten</source>
        <translation>Favourites</translation>
    </message>
    <message>
        <source>Verlauf</source>
        <translation>History</translation>
    </message>
    <message>
        <source>Verkleinern</source>
        <translation>Reduce</translation>
    </message>
    <message>
        <source>Vergrößern</source>
        <translation>Enlarge</translation>
    </message>
</context>
<context>
    <name>UndoWindow</name>
    <message>
        <source>Ctrl+Z</source>
        <translation>Ctrl+Z</translation>
    </message>
    <message>
        <source>Shift+Ctrl+Z</source>
        <translation>Shift+Ctrl+Z</translation>
    </message>
    <message>
        <source>Ctrl+Y</source>
        <translation>Ctrl+Y</translation>
    </message>
</context>
<context>
    <name>UpdateManager</name>
    <message>
        <source>Achtung</source>
        <translation>Attention</translation>
    </message>
    <message>
        <source>Neueste Programmversion</source>
        <translation>Latest program version</translation>
    </message>
    <message>
        <source>Während des Starten der Aktualisierungen ist ein Fehler aufgetreten.</source>
        <translation>An error occurred while starting the updates.</translation>
    </message>
    <message>
        <source>Bitte installieren Sie die Aktualisierungen manuell. Die zugehörigen Dateien befinden sich im Verzeichnis "%1".</source>
        <translation>Please install the updates manually. Their files are in the folder "%1".</translation>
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
    <name>UtilsWidget</name>
    <message>
        <source>Kartenwerkzeuge</source>
        <translation>Map tools</translation>
    </message>
    <message>
        <source>Verschieben und Zoomen</source>
        <translation>Pan and zoom</translation>
    </message>
    <message>
        <source>Zeichenwerkzeug</source>
        <translation>Drawing tool</translation>
    </message>
    <message>
        <source>Entfernungsmessung</source>
        <translation>Distance measurement</translation>
    </message>
    <message>
        <source>Textwerkzeug</source>
        <translation>Text tool</translation>
    </message>
    <message>
        <source>Signaturen hinzufügen</source>
        <translation>Add symbols</translation>
    </message>
    <message>
        <source>Alle eingefügten Zeichnungen, Texte, Signaturen und Notizen löschen</source>
        <translation>Delete all inserted drawings, texts, symbols and notes</translation>
    </message>
    <message>
        <source>Aktion rückgängig</source>
        <translation>Undo action</translation>
    </message>
    <message>
        <source>Aktion wiederherstellen</source>
        <translation>Redo action</translation>
    </message>
    <message>
        <source>Screenshot der aktuellen Szene</source>
        <translation>Screenshot of the current scene</translation>
    </message>
    <message>
        <source>Kartenausschnitt erstellen</source>
        <translation>Create map section</translation>
    </message>
    <message>
        <source>Neutraler Hintergrund</source>
        <translation>Neutral background</translation>
    </message>
    <message>
        <source>Notiz einfügen</source>
        <translation>Insert note</translation>
    </message>
    <message>
        <source>Maximieren</source>
        <translation>Maximise</translation>
    </message>
    <message>
        <source>Minimieren</source>
        <translation>Minimise</translation>
    </message>
    <message>
        <source>Information</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>Das Messen von Entfernungen in Karten dieses Maßstabes führt nur zu Näherungswerten.</source>
        <translation>Measuring distances on maps of this scale gives approximate values only.</translation>
    </message>
    <message>
        <source>Keine Elemente zum Löschen vorhanden.</source>
        <translation>There are no items to delete.</translation>
    </message>
</context>
<context>
    <name>ViewSelection</name>
    <message>
        <source>Detaillierte Doppelseitenvorschau</source>
        <translation>Detailed double-page preview</translation>
    </message>
    <message>
        <source>Doppelseitenvorschau</source>
        <translation>Double-page preview</translation>
    </message>
    <message>
        <source>Coverflow</source>
        <translation>Cover flow</translation>
    </message>
    <message>
        <source>Liste</source>
        <translation>List</translation>
    </message>
</context>
<context>
    <name>ViewsWidgetUi2</name>
    <message>
        <source>%1 Karte</source>
        <translation>%1 map</translation>
    </message>
    <message>
        <source>%1 Karten</source>
        <translation>%1 maps</translation>
    </message>
    <message>
        <source>Karte %1/%2</source>
        <translation>Map %1/%2</translation>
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
    <name>WirtschaftTabMenu</name>
    <message>
        <source>Fein</source>
        <translation>Fine</translation>
    </message>
    <message>
        <source>Halbfett</source>
        <translation>Semi-bold</translation>
    </message>
    <message>
        <source>Fett</source>
        <translation>Bold</translation>
    </message>
    <message>
        <source>Extrafett</source>
        <translation>Extra bold</translation>
    </message>
    <message>
        <source>Gruppe</source>
        <translation>Group</translation>
    </message>
    <message>
        <source>Größe</source>
        <translation>Size</translation>
    </message>
    <message>
        <source>Signaturen</source>
        <translation>Symbols</translation>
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
    <message>
        <source>Fehler</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Die Einstellungen konnten nicht gespeichert werden (ist der Datenträger voll?): "%1"</source>
        <translation>The settings could not be saved (is the disk full?): "%1"</translation>
    </message>
</context>
<context>
    <name>ZRLegendeWidget</name>
    <message>
        <source>Legende</source>
        <translation>Legend</translation>
    </message>
    <message>
        <source>Grafiken</source>
        <translation>Graphics</translation>
    </message>
    <message>
        <source>Maximieren</source>
        <translation>Maximise</translation>
    </message>
    <message>
        <source>Minimieren</source>
        <translation>Minimise</translation>
    </message>
</context>
<context>
    <name>ZRLocatorWidget2</name>
    <message>
        <source>Navigator</source>
        <translation>Navigator</translation>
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
    <message>
        <source>Information</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>Die Datenschutzerklärung konnte nicht im Webbrowser geöffnet werden. Sie finden sie unter %1.</source>
        <translation>The privacy policy could not be opened in the web browser. You can find it at %1.</translation>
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
        <source>Es ist nicht genügend Speicherplatz zum Laden der Inhalte vorhanden. Bitte geben Sie Speicherplatz frei und wiederholen Sie den Vorgang.</source>
        <translation>There is not enough disk space to load the contents. Please free some space and try again.</translation>
    </message>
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
        <source>Auf das Materialverzeichnis ("%1") kann nicht zugegriffen werden. Bitte überprüfen Sie die Angaben.</source>
        <translation>The material folder ("%1") cannot be accessed. Please check the setting.</translation>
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
    <message>
        <source>%1 Wählen Sie "Ja", um den Vorgang zu wiederholen. Wählen Sie "Nein", um das Programm zu beenden.</source>
        <translation>%1 Choose "Yes" to retry. Choose "No" to quit the program.</translation>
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
    <name>ZRRichTextEdit2</name>
    <message>
        <source>Schriftgröße</source>
        <translation>Font size</translation>
    </message>
    <message>
        <source>Aktion rückgängig (Strg+Z)</source>
        <translation>Undo action (Ctrl+Z)</translation>
    </message>
    <message>
        <source>Aktion wiederherstellen</source>
        <translation>Redo action</translation>
    </message>
    <message>
        <source>Fett (Strg+B)</source>
        <translation>Bold (Ctrl+B)</translation>
    </message>
    <message>
        <source>Kursiv (Strg+I)</source>
        <translation>Italic (Ctrl+I)</translation>
    </message>
    <message>
        <source>Unterstrichen (Strg+U)</source>
        <translation>Underline (Ctrl+U)</translation>
    </message>
    <message>
        <source>Text linksbündig ausrichten</source>
        <translation>Align text left</translation>
    </message>
    <message>
        <source>Zentrieren</source>
        <translation>Centre</translation>
    </message>
    <message>
        <source>Text rechtbündig ausrichten</source>
        <translation>Align text right</translation>
    </message>
    <message>
        <source>Im Blocksatz ausrichten</source>
        <translation>Justify</translation>
    </message>
    <message>
        <source>Textfarbe</source>
        <translation>Text colour</translation>
    </message>
    <message>
        <source>Einfügen (Strg+V)</source>
        <translation>Paste (Ctrl+V)</translation>
    </message>
    <message>
        <source>Link einfügen (Strg+L)</source>
        <translation>Insert link (Ctrl+L)</translation>
    </message>
    <message>
        <source>Bild einfügen</source>
        <translation>Insert image</translation>
    </message>
    <message>
        <source>Bildgröße verändern</source>
        <translation>Resize image</translation>
    </message>
    <message>
        <source>Übernehmen</source>
        <translation>Apply</translation>
    </message>
    <message>
        <source>Absatzformatierung</source>
        <translation>Paragraph formatting</translation>
    </message>
    <message>
        <source>Ausschneiden (Strg+X)</source>
        <translation>Cut (Ctrl+X)</translation>
    </message>
    <message>
        <source>Kopieren (Strg+C)</source>
        <translation>Copy (Ctrl+C)</translation>
    </message>
    <message>
        <source>Durchgestrichen</source>
        <translation>Strikethrough</translation>
    </message>
    <message>
        <source>Aufzählungszeichen (Strg+-)</source>
        <translation>Bullets (Ctrl+-)</translation>
    </message>
    <message>
        <source>Nummerierung (CTRL+=)</source>
        <translation>Numbering (Ctrl+=)</translation>
    </message>
    <message>
        <source>Einzug verkleinern (Strg+,)</source>
        <translation>Decrease indent (Ctrl+,)</translation>
    </message>
    <message>
        <source>Einzug vergrößern (Strg+.)</source>
        <translation>Increase indent (Ctrl+.)</translation>
    </message>
    <message>
        <source>Texthervorhebungsfarbe</source>
        <translation>Text highlight colour</translation>
    </message>
    <message>
        <source>Sonstige Einstellungen</source>
        <translation>Other settings</translation>
    </message>
</context>
<context>
    <name>ZRSkinManager</name>
    <message>
        <source>Die Hilfedatei ist nicht vorhanden: "%1"</source>
        <translation>The help file is missing: "%1"</translation>
    </message>
    <message>
        <source> - Client Modus</source>
        <translation> - client mode</translation>
    </message>
    <message>
        <source>Information</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>Download abgeschlossen. Die Aktualisierungen wurden übernommen.</source>
        <translation>Download finished. The updates have been applied.</translation>
    </message>
    <message>
        <source>"Sphaerix" befindet sich nicht an der erwarteten Stelle.</source>
        <translation>"Sphaerix" is not in the expected place.</translation>
    </message>
    <message>
        <source>Um diese Funktion nutzen zu können, installieren Sie bitte den "Sphaerix".</source>
        <translation>To use this function, please install "Sphaerix".</translation>
    </message>
    <message>
        <source>Achtung</source>
        <translation>Attention</translation>
    </message>
    <message>
        <source>Möchten Sie diese Karte aus Ihren Favoriten entfernen?</source>
        <translation>Do you want to remove this map from your favourites?</translation>
    </message>
    <message>
        <source>Alle einblenden</source>
        <translation>Show all</translation>
    </message>
    <message>
        <source>Alle ausblenden</source>
        <translation>Hide all</translation>
    </message>
    <message>
        <source>Bitte geben Sie einen Suchbegriff oder eine Seitenzahl ein.</source>
        <translation>Please enter a search term or a page number.</translation>
    </message>
    <message>
        <source>Die Seite %1 ist nicht vorhanden.</source>
        <translation>Page %1 does not exist.</translation>
    </message>
    <message>
        <source>&lt;b&gt;Fehlendes Programm zur Anzeige der Hilfe: Bitte laden Sie das Programm &lt;/b&gt;Acrobat Reader&lt;b&gt; herunter und installieren Sie es.&lt;/b&gt;&lt;br&gt;&lt;br&gt;&lt;a href="https://get.adobe.com/de/reader/"&gt;https://get.adobe.com/de/reader/&lt;/a&gt;</source>
        <translation>&lt;b&gt;No program to show the help: please download and install &lt;/b&gt;Acrobat Reader&lt;b&gt;.&lt;/b&gt;&lt;br&gt;&lt;br&gt;&lt;a href="https://get.adobe.com/reader/"&gt;https://get.adobe.com/reader/&lt;/a&gt;</translation>
    </message>
    <message>
        <source>Fehler</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Die Karte konnte nicht an den "Sphaerix" übergeben werden: Die Datei "%1" lässt sich nicht schreiben.</source>
        <translation>The map could not be handed to "Sphaerix": the file "%1" cannot be written.</translation>
    </message>
    <message>
        <source>Die Karte konnte nicht an den "Sphaerix" übergeben werden: Der Ordner "%1" lässt sich nicht so einrichten, dass nur Sie ihn lesen können.</source>
        <translation>The map could not be handed to "Sphaerix": the folder "%1" cannot be set up so that only you can read it.</translation>
    </message>
</context>
<context>
    <name>ZRTabMenu</name>
    <message>
        <source>Ebenen</source>
        <translation>Layers</translation>
    </message>
    <message>
        <source>Legende</source>
        <translation>Legend</translation>
    </message>
    <message>
        <source>Grafiken</source>
        <translation>Graphics</translation>
    </message>
    <message>
        <source>Maximieren</source>
        <translation>Maximise</translation>
    </message>
    <message>
        <source>Minimieren</source>
        <translation>Minimise</translation>
    </message>
</context>
<context>
    <name>ZRTextEditor2</name>
    <message>
        <source>Notiz Editor</source>
        <translation>Note editor</translation>
    </message>
</context>
<context>
    <name>ZRUbersichtenWidget2</name>
    <message>
        <source>Verkleinern</source>
        <translation>Reduce</translation>
    </message>
    <message>
        <source>Vergrößern</source>
        <translation>Enlarge</translation>
    </message>
</context>
<context>
    <name>ZRViewControl</name>
    <message>
        <source>Achtung</source>
        <translation>Attention</translation>
    </message>
    <message>
        <source>Möchten Sie die aktuelle Szene speichern?</source>
        <translation>Do you want to save the current scene?</translation>
    </message>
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
    <message>
        <source>Information</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>Das ausgewählte 3D Blockbild steht leider nicht zur Verfügung.</source>
        <translation>Sorry, the selected 3D block diagram is not available.</translation>
    </message>
</context>
<context>
    <name>ZRViewObject</name>
    <message>
        <source>Information</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>Die ausgewählte Karte konnte nicht in Ihrem Materialverzeichnis gefunden werden: "%1" - %2</source>
        <translation>The chosen map could not be found in your material folder: "%1" - %2</translation>
    </message>
    <message>
        <source>Die ausgewählte Karte kann nicht gelesen werden, ihre Datei ist beschädigt: "%1" - %2</source>
        <translation>The chosen map cannot be read, its file is damaged: "%1" - %2</translation>
    </message>
</context>
<context>
    <name>ZoomWidget</name>
    <message>
        <source>Zoom</source>
        <translation>Zoom</translation>
    </message>
    <message>
        <source>Hineinzoomen</source>
        <translation>Zoom in</translation>
    </message>
    <message>
        <source>Zoom-Regler</source>
        <translation>Zoom slider</translation>
    </message>
    <message>
        <source>Herauszoomen</source>
        <translation>Zoom out</translation>
    </message>
    <message>
        <source>Automatisches Heraus- und Hineinzoomen zur besseren Übersicht</source>
        <translation>Automatic zoom out and in for a better overview</translation>
    </message>
    <message>
        <source>Maximieren</source>
        <translation>Maximise</translation>
    </message>
    <message>
        <source>Minimieren</source>
        <translation>Minimise</translation>
    </message>
</context>
<context>
    <name>TitelListviewItemDelegate</name>
    <message>
        <source>Kein Unterthema vorhanden</source>
        <translation>No subtopic</translation>
    </message>
</context>
</TS>