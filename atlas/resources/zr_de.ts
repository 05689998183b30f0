<?xml version='1.0' encoding='utf-8'?>
<TS version="2.1" language="de" sourcelanguage="de">
<context>
    <name>Anchor</name>
    <message>
        <source>...</source>
        <translation>...</translation>
    </message>
    <message>
        <source>Anker</source>
        <translation>Anker</translation>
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
    <name>CfScene</name>
    <message>
        <source>Information</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>Für die Karte "%1" steht leider kein Download zur Verfügung.</source>
        <translation>Für die Karte "%1" steht leider kein Download zur Verfügung.</translation>
    </message>
    <message>
        <source>Achtung</source>
        <translation>Achtung</translation>
    </message>
    <message>
        <source>Möchten Sie diese Karte aus Ihren Favoriten entfernen?</source>
        <translation>Möchten Sie diese Karte aus Ihren Favoriten entfernen?</translation>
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
    <name>ColorMenu</name>
    <message>
        <source>Rot</source>
        <translation>Rot</translation>
    </message>
    <message>
        <source>Orange</source>
        <translation>Orange</translation>
    </message>
    <message>
        <source>Gelb</source>
        <translation>Gelb</translation>
    </message>
    <message>
        <source>Grün</source>
        <translation>Grün</translation>
    </message>
    <message>
        <source>Schwarz</source>
        <translation>Schwarz</translation>
    </message>
    <message>
        <source>Grau</source>
        <translation>Grau</translation>
    </message>
    <message>
        <source>Weiß</source>
        <translation>Weiß</translation>
    </message>
    <message>
        <source>Hellblau</source>
        <translation>Hellblau</translation>
    </message>
    <message>
        <source>Mittelblau</source>
        <translation>Mittelblau</translation>
    </message>
    <message>
        <source>Dunkelblau</source>
        <translation>Dunkelblau</translation>
    </message>
    <message>
        <source>Violett</source>
        <translation>Violett</translation>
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
        <translation>%1: Im Zielverzeichnis (%2) kann die Sperrdatei nicht angelegt werden.</translation>
    </message>
    <message>
        <source>%1: Im Zielverzeichnis (%2) kann die Sperrdatei nicht angelegt werden, der Datenträger ist voll. Bitte geben Sie Speicherplatz frei und wiederholen Sie den Vorgang.</source>
        <translation>%1: Im Zielverzeichnis (%2) kann die Sperrdatei nicht angelegt werden, der Datenträger ist voll. Bitte geben Sie Speicherplatz frei und wiederholen Sie den Vorgang.</translation>
    </message>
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
    <name>DragAndDropManager2</name>
    <message>
        <source>Die Datei der Lektion konnte nicht gelesen werden: "%1"</source>
        <translation>Die Datei der Lektion konnte nicht gelesen werden: "%1"</translation>
    </message>
    <message>
        <source>Es wurden %1 ausgewählt. Leider steht keiner zur Verfügung.</source>
        <translation>Es wurden %1 ausgewählt. Leider steht keiner zur Verfügung.</translation>
    </message>
    <message>
        <source>Es wurden %1 ausgewählt. Leider steht nur einer zur Verfügung.</source>
        <translation>Es wurden %1 ausgewählt. Leider steht nur einer zur Verfügung.</translation>
    </message>
    <message>
        <source>Es wurden %1 ausgewählt. Leider stehen nur %2 zur Verfügung.</source>
        <translation>Es wurden %1 ausgewählt. Leider stehen nur %2 zur Verfügung.</translation>
    </message>
    <message>
        <source> Trotzdem weiter?</source>
        <translation> Trotzdem weiter?</translation>
    </message>
    <message>
        <source>Warnung</source>
        <translation>Warnung</translation>
    </message>
    <message>
        <source>%1 von %2 richtig.</source>
        <translation>%1 von %2 richtig.</translation>
    </message>
    <message>
        <source>%1 nicht gelöst!</source>
        <translation>%1 nicht gelöst!</translation>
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
        <translation>Fehler</translation>
    </message>
    <message>
        <source>Die Aufgabendatei "%1" konnte nicht gespeichert werden.</source>
        <translation>Die Aufgabendatei "%1" konnte nicht gespeichert werden.</translation>
    </message>
</context>
<context>
    <name>EbenenPage</name>
    <message>
        <source>Alle Inhalte</source>
        <translation>Alle Inhalte</translation>
    </message>
    <message>
        <source>Zeichnungen</source>
        <translation>Zeichnungen</translation>
    </message>
    <message>
        <source>Beschriftung</source>
        <translation>Beschriftung</translation>
    </message>
    <message>
        <source>Starterkarte</source>
        <translation>Starterkarte</translation>
    </message>
    <message>
        <source>Starterkarte anzeigen</source>
        <translation>Starterkarte anzeigen</translation>
    </message>
    <message>
        <source>Auswahl speichern</source>
        <translation>Auswahl speichern</translation>
    </message>
    <message>
        <source>Ebenenauswahl speichern</source>
        <translation>Ebenenauswahl speichern</translation>
    </message>
    <message>
        <source>Auswahl laden</source>
        <translation>Auswahl laden</translation>
    </message>
    <message>
        <source>Gespeicherte Ebenenauswahl laden</source>
        <translation>Gespeicherte Ebenenauswahl laden</translation>
    </message>
    <message>
        <source>Ebenen</source>
        <translation>Ebenen</translation>
    </message>
    <message>
        <source>Ebenenauswahl</source>
        <translation>Ebenenauswahl</translation>
    </message>
    <message>
        <source>Möchten Sie die aktuelle Ebenenauswahl speichern?</source>
        <translation>Möchten Sie die aktuelle Ebenenauswahl speichern?</translation>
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
    <name>FontUtilsWidget</name>
    <message>
        <source>Schrift</source>
        <translation>Schrift</translation>
    </message>
    <message>
        <source>Stil</source>
        <translation>Stil</translation>
    </message>
    <message>
        <source>Farbe</source>
        <translation>Farbe</translation>
    </message>
    <message>
        <source>Größe</source>
        <translation>Größe</translation>
    </message>
    <message>
        <source>Drehung</source>
        <translation>Drehung</translation>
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
        <translation>Fett</translation>
    </message>
    <message>
        <source>Kursiv</source>
        <translation>Kursiv</translation>
    </message>
    <message>
        <source>Schriftgrad vergrößern</source>
        <translation>Schriftgrad vergrößern</translation>
    </message>
    <message>
        <source>Schriftgrad verkleinern</source>
        <translation>Schriftgrad verkleinern</translation>
    </message>
    <message>
        <source>Drehen gegen den Uhrzeigersinn</source>
        <translation>Drehen gegen den Uhrzeigersinn</translation>
    </message>
    <message>
        <source>Drehen im Uhrzeigersinn</source>
        <translation>Drehen im Uhrzeigersinn</translation>
    </message>
    <message>
        <source>Schriftfarbe</source>
        <translation>Schriftfarbe</translation>
    </message>
    <message>
        <source>Textobjekt löschen</source>
        <translation>Textobjekt löschen</translation>
    </message>
    <message>
        <source>Vorschau</source>
        <translation>Vorschau</translation>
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
        <source>Textwerkzeug</source>
        <translation>Textwerkzeug</translation>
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
    <name>InsertLinkDialog</name>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Abbrechen</translation>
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
    <message>
        <source>Information</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>Geladen</source>
        <translation>Geladen</translation>
    </message>
    <message>
        <source>Nicht geladen</source>
        <translation>Nicht geladen</translation>
    </message>
    <message>
        <source>Aktualisieren</source>
        <translation>Aktualisieren</translation>
    </message>
    <message>
        <source>Neu</source>
        <translation>Neu</translation>
    </message>
    <message>
        <source>Fehler</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>Herunterladen ...</source>
        <translation>Herunterladen ...</translation>
    </message>
    <message>
        <source>Version: </source>
        <translation>Version: </translation>
    </message>
    <message>
        <source>Für die Karte "%1" steht leider kein Download zur Verfügung.</source>
        <translation>Für die Karte "%1" steht leider kein Download zur Verfügung.</translation>
    </message>
    <message>
        <source>Bitte wiederholen Sie den Vorgang so bald alle Downloads beendet wurden.</source>
        <translation>Bitte wiederholen Sie den Vorgang so bald alle Downloads beendet wurden.</translation>
    </message>
    <message>
        <source>Es sind Aktualisierungen vorhanden. Möchten Sie diese nun herunterladen?</source>
        <translation>Es sind Aktualisierungen vorhanden. Möchten Sie diese nun herunterladen?</translation>
    </message>
    <message>
        <source>Es sind Aktualisierungen vorhanden. Diese können nun heruntergeladen werden.</source>
        <translation>Es sind Aktualisierungen vorhanden. Diese können nun heruntergeladen werden.</translation>
    </message>
    <message>
        <source>Laden..</source>
        <translation>Laden..</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>Download</translation>
    </message>
    <message>
        <source>Es ist nicht genügend Speicherplatz zum Laden der Inhalte vorhanden. Bitte geben Sie Speicherplatz frei und wiederholen Sie den Vorgang.</source>
        <translation>Es ist nicht genügend Speicherplatz zum Laden der Inhalte vorhanden. Bitte geben Sie Speicherplatz frei und wiederholen Sie den Vorgang.</translation>
    </message>
    <message>
        <source>Es ist ein Fehler beim Herunterladen aufgetreten. Bitte wiederholen Sie den Vorgang.</source>
        <translation>Es ist ein Fehler beim Herunterladen aufgetreten. Bitte wiederholen Sie den Vorgang.</translation>
    </message>
    <message>
        <source>Beim Entpacken der Inhalte ist ein Fehler aufgetreten. Bitte wiederholen Sie den Vorgang.</source>
        <translation>Beim Entpacken der Inhalte ist ein Fehler aufgetreten. Bitte wiederholen Sie den Vorgang.</translation>
    </message>
    <message>
        <source>Beim Kopieren der Inhalte ist ein Fehler aufgetreten. Bitte wiederholen Sie den Vorgang.</source>
        <translation>Beim Kopieren der Inhalte ist ein Fehler aufgetreten. Bitte wiederholen Sie den Vorgang.</translation>
    </message>
    <message>
        <source>Die Liste der installierten Inhalte konnte nicht gespeichert werden (ist der Datenträger voll?). Die Inhalte werden bei der nächsten Prüfung erneut angeboten.</source>
        <translation>Die Liste der installierten Inhalte konnte nicht gespeichert werden (ist der Datenträger voll?). Die Inhalte werden bei der nächsten Prüfung erneut angeboten.</translation>
    </message>
    <message>
        <source>Die heruntergeladenen Daten (%1) sind unvollständig und wurden nicht übernommen; die bisherigen bleiben erhalten. Bitte wiederholen Sie den Vorgang.</source>
        <translation>Die heruntergeladenen Daten (%1) sind unvollständig und wurden nicht übernommen; die bisherigen bleiben erhalten. Bitte wiederholen Sie den Vorgang.</translation>
    </message>
</context>
<context>
    <name>KartenTitelWidget3</name>
    <message>
        <source>Achtung</source>
        <translation>Achtung</translation>
    </message>
    <message>
        <source>Möchten Sie diese Karte aus Ihren Favoriten entfernen?</source>
        <translation>Möchten Sie diese Karte aus Ihren Favoriten entfernen?</translation>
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
    <name>LegendeManager2</name>
    <message>
        <source>Information</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>Die Legende der Karte kann nicht gelesen werden: "%1"</source>
        <translation>Die Legende der Karte kann nicht gelesen werden: "%1"</translation>
    </message>
    <message>
        <source>Legende verkleinern</source>
        <translation>Legende verkleinern</translation>
    </message>
    <message>
        <source>Legende vergrößern</source>
        <translation>Legende vergrößern</translation>
    </message>
</context>
<context>
    <name>LegendePage</name>
    <message>
        <source>Legende vergrößern oder verkleinern</source>
        <translation>Legende vergrößern oder verkleinern</translation>
    </message>
    <message>
        <source>Legende verkleinern</source>
        <translation>Legende verkleinern</translation>
    </message>
    <message>
        <source>Legende vergrößern</source>
        <translation>Legende vergrößern</translation>
    </message>
</context>
<context>
    <name>LektionWidget</name>
    <message>
        <source>Lösung</source>
        <translation>Lösung</translation>
    </message>
    <message>
        <source>Beenden</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>Wiederholen</source>
        <translation>Wiederholen</translation>
    </message>
    <message>
        <source>Nächste Aufgabe</source>
        <translation>Nächste Aufgabe</translation>
    </message>
    <message>
        <source>Kategorie ändern</source>
        <translation>Kategorie ändern</translation>
    </message>
    <message>
        <source>Lektion beenden</source>
        <translation>Lektion beenden</translation>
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
        <translation>Für die gewählte Karte stehen leider keine Aufgaben zur Verfügung.</translation>
    </message>
</context>
<context>
    <name>LektionenWidget</name>
    <message>
        <source>Lektion</source>
        <translation>Lektion</translation>
    </message>
    <message>
        <source>Anzahl</source>
        <translation>Anzahl</translation>
    </message>
    <message>
        <source>Anleitung</source>
        <translation>Anleitung</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Aufgaben</source>
        <translation>Aufgaben</translation>
    </message>
    <message>
        <source>Beenden</source>
        <translation>Beenden</translation>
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
    <name>Map3DToolbar</name>
    <message>
        <source>Zusatzfunktionen</source>
        <translation>Zusatzfunktionen</translation>
    </message>
    <message>
        <source>Modell zurücksetzen</source>
        <translation>Modell zurücksetzen</translation>
    </message>
    <message>
        <source>Automatisches Rotieren an</source>
        <translation>Automatisches Rotieren an</translation>
    </message>
    <message>
        <source>Rotieren aus</source>
        <translation>Rotieren aus</translation>
    </message>
    <message>
        <source>Verschieben an</source>
        <translation>Verschieben an</translation>
    </message>
    <message>
        <source>Herauszoomen</source>
        <translation>Herauszoomen</translation>
    </message>
    <message>
        <source>Hineinzoomen</source>
        <translation>Hineinzoomen</translation>
    </message>
    <message>
        <source>Überhöhung zurücksetzen</source>
        <translation>Überhöhung zurücksetzen</translation>
    </message>
    <message>
        <source>Überhöhung verringern</source>
        <translation>Überhöhung verringern</translation>
    </message>
    <message>
        <source>Überhöhung vergrößern</source>
        <translation>Überhöhung vergrößern</translation>
    </message>
    <message>
        <source>Meeresspiegel an</source>
        <translation>Meeresspiegel an</translation>
    </message>
    <message>
        <source>Meeresspiegel absenken</source>
        <translation>Meeresspiegel absenken</translation>
    </message>
    <message>
        <source>Meeresspiegel erhöhen</source>
        <translation>Meeresspiegel erhöhen</translation>
    </message>
    <message>
        <source>Automatisches Rotieren aus</source>
        <translation>Automatisches Rotieren aus</translation>
    </message>
    <message>
        <source>Rotieren an</source>
        <translation>Rotieren an</translation>
    </message>
    <message>
        <source>Verschieben aus</source>
        <translation>Verschieben aus</translation>
    </message>
    <message>
        <source>Meeresspiegel aus</source>
        <translation>Meeresspiegel aus</translation>
    </message>
    <message>
        <source>Maximieren</source>
        <translation>Maximieren</translation>
    </message>
    <message>
        <source>Minimieren</source>
        <translation>Minimieren</translation>
    </message>
</context>
<context>
    <name>Map3DWidget</name>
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
    <name>Massstab2</name>
    <message>
        <source>Kartenprojektion</source>
        <translation>Kartenprojektion</translation>
    </message>
</context>
<context>
    <name>MesswerkzeugItem2</name>
    <message>
        <source>Symbol-Messwerkzeug</source>
        <translation>Symbol-Messwerkzeug</translation>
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
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>NotizWidget</name>
    <message>
        <source>Minimieren</source>
        <translation>Minimieren</translation>
    </message>
    <message>
        <source>Text bearbeiten</source>
        <translation>Text bearbeiten</translation>
    </message>
    <message>
        <source>Notiz löschen</source>
        <translation>Notiz löschen</translation>
    </message>
    <message>
        <source>Notiz sperren oder freigeben</source>
        <translation>Notiz sperren oder freigeben</translation>
    </message>
    <message>
        <source>...</source>
        <translation>...</translation>
    </message>
    <message>
        <source>unbenannt</source>
        <translation>unbenannt</translation>
    </message>
    <message>
        <source>Maximieren</source>
        <translation>Maximieren</translation>
    </message>
    <message>
        <source>Titel eingeben:</source>
        <translation>Titel eingeben:</translation>
    </message>
    <message>
        <source>Titel:</source>
        <translation>Titel:</translation>
    </message>
</context>
<context>
    <name>PageDoppelseiten2</name>
    <message>
        <source>Seitentitel</source>
        <translation>Seitentitel</translation>
    </message>
</context>
<context>
    <name>PageFavoriten2</name>
    <message>
        <source>Karten</source>
        <translation>Karten</translation>
    </message>
</context>
<context>
    <name>PageProdukte</name>
    <message>
        <source>Meine Atlanten</source>
        <translation>Meine Atlanten</translation>
    </message>
    <message>
        <source>Achtung</source>
        <translation>Achtung</translation>
    </message>
    <message>
        <source>Möchten Sie zu "%1" wechseln?</source>
        <translation>Möchten Sie zu "%1" wechseln?</translation>
    </message>
</context>
<context>
    <name>PageSachgruppen2</name>
    <message>
        <source>Unterthemen</source>
        <translation>Unterthemen</translation>
    </message>
</context>
<context>
    <name>PageSzenen2</name>
    <message>
        <source>Eigene Szenen</source>
        <translation>Eigene Szenen</translation>
    </message>
    <message>
        <source>Eigene Szenen laden</source>
        <translation>Eigene Szenen laden</translation>
    </message>
    <message>
        <source>Veltmar-Szenen</source>
        <translation>Veltmar-Szenen</translation>
    </message>
    <message>
        <source>Veltmar-Szenen laden</source>
        <translation>Veltmar-Szenen laden</translation>
    </message>
    <message>
        <source>Aktualisieren</source>
        <translation>Aktualisieren</translation>
    </message>
    <message>
        <source>Ansicht aktualisieren</source>
        <translation>Ansicht aktualisieren</translation>
    </message>
    <message>
        <source>Bearbeiten</source>
        <translation>Bearbeiten</translation>
    </message>
    <message>
        <source>Szenendateien im Explorer bearbeiten</source>
        <translation>Szenendateien im Explorer bearbeiten</translation>
    </message>
    <message>
        <source>Keine Szenen vorhanden</source>
        <translation>Keine Szenen vorhanden</translation>
    </message>
    <message>
        <source>Achtung</source>
        <translation>Achtung</translation>
    </message>
    <message>
        <source>Die zu ladene Szene enthält Inhalte eines anderen Atlas. Möchten Sie zu diesem Atlas wechseln?</source>
        <translation>Die zu ladene Szene enthält Inhalte eines anderen Atlas. Möchten Sie zu diesem Atlas wechseln?</translation>
    </message>
    <message>
        <source>Die Szene "%1" kann nicht geladen werden (%2).</source>
        <translation>Die Szene "%1" kann nicht geladen werden (%2).</translation>
    </message>
    <message>
        <source>Möchten Sie die ausgewählte Szenen löschen?
"%1"</source>
        <translation>Möchten Sie die ausgewählte Szenen löschen?
"%1"</translation>
    </message>
</context>
<context>
    <name>PageVerlauf</name>
    <message>
        <source>Karten</source>
        <translation>Karten</translation>
    </message>
</context>
<context>
    <name>PageVerzeichnis2</name>
    <message>
        <source>Titel</source>
        <translation>Titel</translation>
    </message>
</context>
<context>
    <name>PaintItemBasis</name>
    <message>
        <source>Zeichnungen</source>
        <translation>Zeichnungen</translation>
    </message>
    <message>
        <source>Alle Zeichnungen, Texte, Signaturen und Notizen löschen?</source>
        <translation>Alle Zeichnungen, Texte, Signaturen und Notizen löschen?</translation>
    </message>
    <message>
        <source>Kopieren</source>
        <translation>Kopieren</translation>
    </message>
    <message>
        <source>Information</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>Die maximale Anzahl von Kartenausschnitten ist erreicht.</source>
        <translation>Die maximale Anzahl von Kartenausschnitten ist erreicht.</translation>
    </message>
    <message>
        <source>Quelle: %1, © %2</source>
        <translation>Quelle: %1, © %2</translation>
    </message>
    <message>
        <source>Der Kartenausschnitt wurde in die Zwischenablage kopiert.</source>
        <translation>Der Kartenausschnitt wurde in die Zwischenablage kopiert.</translation>
    </message>
    <message>
        <source>Kartenausschnitte</source>
        <translation>Kartenausschnitte</translation>
    </message>
    <message>
        <source>Möchten Sie die Kartenausschnitte der letzten geöffneten Karte anzeigen?</source>
        <translation>Möchten Sie die Kartenausschnitte der letzten geöffneten Karte anzeigen?</translation>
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
        <translation>Farbe</translation>
    </message>
    <message>
        <source>Linie</source>
        <translation>Linie</translation>
    </message>
    <message>
        <source>Stärke</source>
        <translation>Stärke</translation>
    </message>
    <message>
        <source>Farbauswahl</source>
        <translation>Farbauswahl</translation>
    </message>
    <message>
        <source>Freihandlinie</source>
        <translation>Freihandlinie</translation>
    </message>
    <message>
        <source>Gerade Linie</source>
        <translation>Gerade Linie</translation>
    </message>
    <message>
        <source>Polylinie</source>
        <translation>Polylinie</translation>
    </message>
    <message>
        <source>Freiform</source>
        <translation>Freiform</translation>
    </message>
    <message>
        <source>Polygon</source>
        <translation>Polygon</translation>
    </message>
    <message>
        <source>Dreieck</source>
        <translation>Dreieck</translation>
    </message>
    <message>
        <source>Quadrat</source>
        <translation>Quadrat</translation>
    </message>
    <message>
        <source>Kreis</source>
        <translation>Kreis</translation>
    </message>
    <message>
        <source>Fein</source>
        <translation>Fein</translation>
    </message>
    <message>
        <source>Halbfett</source>
        <translation>Halbfett</translation>
    </message>
    <message>
        <source>Fett</source>
        <translation>Fett</translation>
    </message>
    <message>
        <source>Extrafett</source>
        <translation>Extrafett</translation>
    </message>
    <message>
        <source>Zeichenwerkzeug</source>
        <translation>Zeichenwerkzeug</translation>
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
    <name>PreviewScene</name>
    <message>
        <source>Achtung</source>
        <translation>Achtung</translation>
    </message>
    <message>
        <source>Möchten Sie diese Karte aus Ihren Favoriten entfernen?</source>
        <translation>Möchten Sie diese Karte aus Ihren Favoriten entfernen?</translation>
    </message>
    <message>
        <source>Information</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>Für die Karte "%1" steht leider kein Download zur Verfügung.</source>
        <translation>Für die Karte "%1" steht leider kein Download zur Verfügung.</translation>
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
    <message>
        <source>Programm</source>
        <translation>Programm</translation>
    </message>
    <message>
        <source>Karten</source>
        <translation>Karten</translation>
    </message>
    <message>
        <source>Neue Karten</source>
        <translation>Neue Karten</translation>
    </message>
    <message>
        <source>Register</source>
        <translation>Register</translation>
    </message>
    <message>
        <source>Kategorie</source>
        <translation>Kategorie</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Kartentyp</source>
        <translation>Kartentyp</translation>
    </message>
    <message>
        <source>Kartentitel</source>
        <translation>Kartentitel</translation>
    </message>
    <message>
        <source>Hinzufügen %1</source>
        <translation>Hinzufügen %1</translation>
    </message>
    <message>
        <source>Lösche %1</source>
        <translation>Lösche %1</translation>
    </message>
    <message>
        <source>Setze %1's Farbe</source>
        <translation>Setze %1's Farbe</translation>
    </message>
    <message>
        <source>Setze %1's Linienstärke</source>
        <translation>Setze %1's Linienstärke</translation>
    </message>
    <message>
        <source>Bewege %1 x: %2 y: %3</source>
        <translation>Bewege %1 x: %2 y: %3</translation>
    </message>
    <message>
        <source>Setze Schrift %1</source>
        <translation>Setze Schrift %1</translation>
    </message>
    <message>
        <source>Rotiere %1</source>
        <translation>Rotiere %1</translation>
    </message>
    <message>
        <source>Skaliere %1</source>
        <translation>Skaliere %1</translation>
    </message>
    <message>
        <source>Ändere "%1" von "%2" zu "%3"</source>
        <translation>Ändere "%1" von "%2" zu "%3"</translation>
    </message>
    <message>
        <source>Polyline hat sich geändert: %1</source>
        <translation>Polyline hat sich geändert: %1</translation>
    </message>
    <message>
        <source>Keine Kategorie</source>
        <translation>Keine Kategorie</translation>
    </message>
    <message>
        <source>Landschaften</source>
        <translation>Landschaften</translation>
    </message>
    <message>
        <source>Gebirge und Berge</source>
        <translation>Gebirge und Berge</translation>
    </message>
    <message>
        <source>Orte</source>
        <translation>Orte</translation>
    </message>
    <message>
        <source>Flüsse</source>
        <translation>Flüsse</translation>
    </message>
    <message>
        <source>Seen</source>
        <translation>Seen</translation>
    </message>
    <message>
        <source>Meere</source>
        <translation>Meere</translation>
    </message>
    <message>
        <source>Inseln und Halbinseln</source>
        <translation>Inseln und Halbinseln</translation>
    </message>
    <message>
        <source>Bilder</source>
        <translation>Bilder</translation>
    </message>
    <message>
        <source>Staaten</source>
        <translation>Staaten</translation>
    </message>
    <message>
        <source>Bundesländer</source>
        <translation>Bundesländer</translation>
    </message>
    <message>
        <source>Hauptstädte</source>
        <translation>Hauptstädte</translation>
    </message>
    <message>
        <source>Der Server verweigert die Verbindung (der Server akzeptiert keine Anfragen).</source>
        <translation>Der Server verweigert die Verbindung (der Server akzeptiert keine Anfragen).</translation>
    </message>
    <message>
        <source>Der Server hat die Verbindung beendet, bevor die Antwort vollständig erhalten und bearbeitet werden konnte.</source>
        <translation>Der Server hat die Verbindung beendet, bevor die Antwort vollständig erhalten und bearbeitet werden konnte.</translation>
    </message>
    <message>
        <source>Der Host-Name wurde nicht gefunden (ungültiger Host-Name).</source>
        <translation>Der Host-Name wurde nicht gefunden (ungültiger Host-Name).</translation>
    </message>
    <message>
        <source>Die Verbindung zum Server konnte nicht hergestellt werden (Zeit abgelaufen).</source>
        <translation>Die Verbindung zum Server konnte nicht hergestellt werden (Zeit abgelaufen).</translation>
    </message>
    <message>
        <source>Die Aktion wurde abgebrochen.</source>
        <translation>Die Aktion wurde abgebrochen.</translation>
    </message>
    <message>
        <source>SSL/TLS-Handshake-Verbindungsfehler: Es konnte kein verschlüsselter Kanal eingerichtet werden.</source>
        <translation>SSL/TLS-Handshake-Verbindungsfehler: Es konnte kein verschlüsselter Kanal eingerichtet werden.</translation>
    </message>
    <message>
        <source>Die Verbindung zum Netzwerk wurde unterbrochen. Das System sucht nach einem anderen Zugangspunkt. Die Anfrage wird erneut gesendet und bearbeitet, sobald die Verbindung wiederhergestellt ist.</source>
        <translation>Die Verbindung zum Netzwerk wurde unterbrochen. Das System sucht nach einem anderen Zugangspunkt. Die Anfrage wird erneut gesendet und bearbeitet, sobald die Verbindung wiederhergestellt ist.</translation>
    </message>
    <message>
        <source>Unbekannter Netwerkfehler.</source>
        <translation>Unbekannter Netwerkfehler.</translation>
    </message>
    <message>
        <source>Der Proxyserver verweigert die Verbindung (der Proxyserver akzeptiert keine Anfragen).</source>
        <translation>Der Proxyserver verweigert die Verbindung (der Proxyserver akzeptiert keine Anfragen).</translation>
    </message>
    <message>
        <source>Der Proxyserver hat die Verbindung beendet, bevor die Antwort vollständig erhalten und bearbeitet werden konnte.</source>
        <translation>Der Proxyserver hat die Verbindung beendet, bevor die Antwort vollständig erhalten und bearbeitet werden konnte.</translation>
    </message>
    <message>
        <source>Der Proxy-Host-Name wurde nicht gefunden (ungültiger Proxy-Host-Name).</source>
        <translation>Der Proxy-Host-Name wurde nicht gefunden (ungültiger Proxy-Host-Name).</translation>
    </message>
    <message>
        <source>Die Verbindung zum Proxyserver konnte nicht hergestellt werden (Timeout).</source>
        <translation>Die Verbindung zum Proxyserver konnte nicht hergestellt werden (Timeout).</translation>
    </message>
    <message>
        <source>Der Proxyserver verlangt nach einer Authentifizierung oder hat diese nicht akzeptiert.</source>
        <translation>Der Proxyserver verlangt nach einer Authentifizierung oder hat diese nicht akzeptiert.</translation>
    </message>
    <message>
        <source>Unbekannter Proxy-Fehler.</source>
        <translation>Unbekannter Proxy-Fehler.</translation>
    </message>
    <message>
        <source>Der Zugang zum Inhalt wurde verweigert (ähnlich HTTP-Fehler 401).</source>
        <translation>Der Zugang zum Inhalt wurde verweigert (ähnlich HTTP-Fehler 401).</translation>
    </message>
    <message>
        <source>Unzulässiger Vorgang - kein Zugriff auf den Inhalt.</source>
        <translation>Unzulässiger Vorgang - kein Zugriff auf den Inhalt.</translation>
    </message>
    <message>
        <source>Der Inhalt wurde auf dem Server nicht gefunden (ähnlich HTTP-Fehler 404).</source>
        <translation>Der Inhalt wurde auf dem Server nicht gefunden (ähnlich HTTP-Fehler 404).</translation>
    </message>
    <message>
        <source>Der Server verlangt nach einer Authentifizierung oder hat diese nicht akzeptiert.</source>
        <translation>Der Server verlangt nach einer Authentifizierung oder hat diese nicht akzeptiert.</translation>
    </message>
    <message>
        <source>Die Anfrage wurde erfolglos erneut gesendet (z.B. weil die hochgeladenen Daten kein zweites Mal gelesen werden konnten).</source>
        <translation>Die Anfrage wurde erfolglos erneut gesendet (z.B. weil die hochgeladenen Daten kein zweites Mal gelesen werden konnten).</translation>
    </message>
    <message>
        <source>Unbekannter Fehler.</source>
        <translation>Unbekannter Fehler.</translation>
    </message>
    <message>
        <source>Die Netzwerkzugangs-API kann die Anfrage nicht bearbeiten, weil das Protokoll unbekannt ist.</source>
        <translation>Die Netzwerkzugangs-API kann die Anfrage nicht bearbeiten, weil das Protokoll unbekannt ist.</translation>
    </message>
    <message>
        <source>Die verlangte Aktion ist für dieses Protokoll ungültig.</source>
        <translation>Die verlangte Aktion ist für dieses Protokoll ungültig.</translation>
    </message>
    <message>
        <source>Ein Absturz-Protokoll wurde festgestellt (Parsing-Fehler, ungültige oder unerwartete Antwort, etc.)</source>
        <translation>Ein Absturz-Protokoll wurde festgestellt (Parsing-Fehler, ungültige oder unerwartete Antwort, etc.)</translation>
    </message>
    <message>
        <source>Möglicher Fehler in der Netzwerkverbindung. Bitte überprüfen Sie Ihre Netzwerkverbindung.</source>
        <translation>Möglicher Fehler in der Netzwerkverbindung. Bitte überprüfen Sie Ihre Netzwerkverbindung.</translation>
    </message>
    <message>
        <source>Der Server hat mit einem Fehler geantwortet (HTTP %1). Bitte versuchen Sie es später noch einmal.</source>
        <translation>Der Server hat mit einem Fehler geantwortet (HTTP %1). Bitte versuchen Sie es später noch einmal.</translation>
    </message>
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
        <translation>Bildgröße anpassen</translation>
    </message>
    <message>
        <source>Breite:</source>
        <translation>Breite:</translation>
    </message>
    <message>
        <source>Höhe:</source>
        <translation>Höhe:</translation>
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
        <source>Seitenverhältnis beibehalten</source>
        <translation>Seitenverhältnis beibehalten</translation>
    </message>
</context>
<context>
    <name>ResultLegende</name>
    <message>
        <source>Legende</source>
        <translation>Legende</translation>
    </message>
</context>
<context>
    <name>ResultView2</name>
    <message>
        <source>Volltreffer (%1)</source>
        <translation>Volltreffer (%1)</translation>
    </message>
    <message>
        <source>Beginnt mit (%1)</source>
        <translation>Beginnt mit (%1)</translation>
    </message>
    <message>
        <source>Beinhaltet (%1)</source>
        <translation>Beinhaltet (%1)</translation>
    </message>
    <message>
        <source>Ähnlich (%1)</source>
        <translation>Ähnlich (%1)</translation>
    </message>
    <message>
        <source>Kartentitel (%1)</source>
        <translation>Kartentitel (%1)</translation>
    </message>
    <message>
        <source>Seitentitel (%1)</source>
        <translation>Seitentitel (%1)</translation>
    </message>
    <message>
        <source>Themen (%1)</source>
        <translation>Themen (%1)</translation>
    </message>
    <message>
        <source>Stichwort (%1)</source>
        <translation>Stichwort (%1)</translation>
    </message>
    <message>
        <source>Kategorie</source>
        <translation>Kategorie</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Kartentyp</source>
        <translation>Kartentyp</translation>
    </message>
    <message>
        <source>Kartentitel</source>
        <translation>Kartentitel</translation>
    </message>
    <message>
        <source>Keine Daten vorhanden</source>
        <translation>Keine Daten vorhanden</translation>
    </message>
    <message>
        <source>Keine Treffer</source>
        <translation>Keine Treffer</translation>
    </message>
    <message>
        <source>Suche abgebrochen: Das Register ist zu umfangreich oder antwortet nicht.</source>
        <translation>Suche abgebrochen: Das Register ist zu umfangreich oder antwortet nicht.</translation>
    </message>
    <message>
        <source>Das Register konnte nicht gelesen werden.</source>
        <translation>Das Register konnte nicht gelesen werden.</translation>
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
        <translation>Die gewählte Karte wird bereits angezeigt.</translation>
    </message>
    <message>
        <source>Ebenenauswahl</source>
        <translation>Ebenenauswahl</translation>
    </message>
    <message>
        <source>Möchten Sie alle Ebenen einschalten, um das Suchergebnis sichtbar zu machen? Ihre aktuelle Ebenenauswahl wird gespeichert.</source>
        <translation>Möchten Sie alle Ebenen einschalten, um das Suchergebnis sichtbar zu machen? Ihre aktuelle Ebenenauswahl wird gespeichert.</translation>
    </message>
</context>
<context>
    <name>ResultWidget5</name>
    <message>
        <source>Suche:</source>
        <translation>Suche:</translation>
    </message>
    <message>
        <source>In allen Karten suchen</source>
        <translation>In allen Karten suchen</translation>
    </message>
    <message>
        <source>Gesamt</source>
        <translation>Gesamt</translation>
    </message>
    <message>
        <source>In aktueller Karte suchen</source>
        <translation>In aktueller Karte suchen</translation>
    </message>
    <message>
        <source>Aktuelle Karte</source>
        <translation>Aktuelle Karte</translation>
    </message>
    <message>
        <source>Suche im Register oder nach Seitenzahl</source>
        <translation>Suche im Register oder nach Seitenzahl</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Erläuterung der Kartentypen</source>
        <translation>Erläuterung der Kartentypen</translation>
    </message>
    <message>
        <source>Legende</source>
        <translation>Legende</translation>
    </message>
    <message>
        <source>Kartentypen:</source>
        <translation>Kartentypen:</translation>
    </message>
    <message>
        <source>Kartenerschließung und Topographie (physische Karte)</source>
        <translation>Kartenerschließung und Topographie (physische Karte)</translation>
    </message>
    <message>
        <source>Natur und Umwelt</source>
        <translation>Natur und Umwelt</translation>
    </message>
    <message>
        <source>Politik und Geschichte</source>
        <translation>Politik und Geschichte</translation>
    </message>
    <message>
        <source>Bevölkerung und Siedlung</source>
        <translation>Bevölkerung und Siedlung</translation>
    </message>
    <message>
        <source>Wirtschaft und Entwicklung</source>
        <translation>Wirtschaft und Entwicklung</translation>
    </message>
    <message>
        <source>Kategorien:</source>
        <translation>Kategorien:</translation>
    </message>
    <message>
        <source>Ort</source>
        <translation>Ort</translation>
    </message>
    <message>
        <source>Landwirtschaft</source>
        <translation>Landwirtschaft</translation>
    </message>
    <message numerus="yes">
        <source>%n Treffer</source>
        <translation>
            <numerusform>%n Treffer</numerusform>
            <numerusform>%n Treffer</numerusform>
        </translation>
    </message>
    <message>
        <source>Suchbegriff oder Seitenzahl</source>
        <translation>Suchbegriff oder Seitenzahl</translation>
    </message>
</context>
<context>
    <name>RichTextEdit</name>
    <message>
        <source>Das Bild kann nicht gelesen werden: "%1"</source>
        <translation>Das Bild kann nicht gelesen werden: "%1"</translation>
    </message>
    <message>
        <source>Standard</source>
        <translation>Standard</translation>
    </message>
    <message>
        <source>Überschrift 1</source>
        <translation>Überschrift 1</translation>
    </message>
    <message>
        <source>Überschrift 2</source>
        <translation>Überschrift 2</translation>
    </message>
    <message>
        <source>Überschrift 3</source>
        <translation>Überschrift 3</translation>
    </message>
    <message>
        <source>Überschrift 4</source>
        <translation>Überschrift 4</translation>
    </message>
    <message>
        <source>Monospace</source>
        <translation>Monospace</translation>
    </message>
    <message>
        <source>Zeichenformatierung entfernen</source>
        <translation>Zeichenformatierung entfernen</translation>
    </message>
    <message>
        <source>Alle Formatierungen entfernen</source>
        <translation>Alle Formatierungen entfernen</translation>
    </message>
    <message>
        <source>Dokumenten Quellcode bearbeiten</source>
        <translation>Dokumenten Quellcode bearbeiten</translation>
    </message>
    <message>
        <source>Dokumenten Quellcode</source>
        <translation>Dokumenten Quellcode</translation>
    </message>
    <message>
        <source>Link einfügen:</source>
        <translation>Link einfügen:</translation>
    </message>
    <message>
        <source>URL:</source>
        <translation>URL:</translation>
    </message>
    <message>
        <source>Bild auswählen</source>
        <translation>Bild auswählen</translation>
    </message>
    <message>
        <source>JPEG (*.jpg);; Gif(*.gif);; PNG (*.png);; BMP (*.bmp);; Alle (*)</source>
        <translation>JPEG (*.jpg);; Gif(*.gif);; PNG (*.png);; BMP (*.bmp);; Alle (*)</translation>
    </message>
</context>
<context>
    <name>RivArurManager2</name>
    <message>
        <source>Warnung</source>
        <translation>Warnung</translation>
    </message>
    <message>
        <source>Die Aufgabe "%1" kann nicht gestartet werden: ihre Datei "%2" konnte nicht gelesen werden.</source>
        <translation>Die Aufgabe "%1" kann nicht gestartet werden: ihre Datei "%2" konnte nicht gelesen werden.</translation>
    </message>
    <message>
        <source>Es wurden %1 ausgewählt. Leider steht keiner zur Verfügung.</source>
        <translation>Es wurden %1 ausgewählt. Leider steht keiner zur Verfügung.</translation>
    </message>
    <message>
        <source>Es wurden %1 ausgewählt. Leider steht nur einer zur Verfügung.</source>
        <translation>Es wurden %1 ausgewählt. Leider steht nur einer zur Verfügung.</translation>
    </message>
    <message>
        <source>Es wurden %1 ausgewählt. Leider stehen nur %2 zur Verfügung.</source>
        <translation>Es wurden %1 ausgewählt. Leider stehen nur %2 zur Verfügung.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Wo liegt</source>
        <translation>Wo liegt</translation>
    </message>
    <message>
        <source>Berlin</source>
        <translation>Berlin</translation>
    </message>
    <message>
        <source>Das war gut!</source>
        <translation>Das war gut!</translation>
    </message>
    <message>
        <source>Abweichung: 5 km</source>
        <translation>Abweichung: 5 km</translation>
    </message>
    <message>
        <source>Frage 0 von 5</source>
        <translation>Frage 0 von 5</translation>
    </message>
    <message>
        <source>0 Punkte</source>
        <translation>0 Punkte</translation>
    </message>
    <message>
        <source>Frage %1 von %2</source>
        <translation>Frage %1 von %2</translation>
    </message>
    <message>
        <source>%3 Punkte</source>
        <translation>%3 Punkte</translation>
    </message>
    <message>
        <source>RivArur beendet</source>
        <translation>RivArur beendet</translation>
    </message>
    <message>
        <source>Gesamtpunkte: %1</source>
        <translation>Gesamtpunkte: %1</translation>
    </message>
    <message>
        <source>Wo liegt %1?</source>
        <translation>Wo liegt %1?</translation>
    </message>
</context>
<context>
    <name>RivArurModel</name>
    <message>
        <source>Sehr genau!</source>
        <translation>Sehr genau!</translation>
    </message>
    <message>
        <source>Exakt getroffen!</source>
        <translation>Exakt getroffen!</translation>
    </message>
    <message>
        <source>Volltreffer!</source>
        <translation>Volltreffer!</translation>
    </message>
    <message>
        <source>Das war gut!</source>
        <translation>Das war gut!</translation>
    </message>
    <message>
        <source>Schon dicht dran!</source>
        <translation>Schon dicht dran!</translation>
    </message>
    <message>
        <source>Da fehlt nicht mehr viel!</source>
        <translation>Da fehlt nicht mehr viel!</translation>
    </message>
    <message>
        <source>Schon ganz okay.</source>
        <translation>Schon ganz okay.</translation>
    </message>
    <message>
        <source>Ganz ordentlich.</source>
        <translation>Ganz ordentlich.</translation>
    </message>
    <message>
        <source>Das war in Ordnung.</source>
        <translation>Das war in Ordnung.</translation>
    </message>
    <message>
        <source>Passt noch nicht so recht.</source>
        <translation>Passt noch nicht so recht.</translation>
    </message>
    <message>
        <source>Sollte dichter dran sein.</source>
        <translation>Sollte dichter dran sein.</translation>
    </message>
    <message>
        <source>Gerade so ausreichend.</source>
        <translation>Gerade so ausreichend.</translation>
    </message>
    <message>
        <source>Da fehlt reichlich Training!</source>
        <translation>Da fehlt reichlich Training!</translation>
    </message>
    <message>
        <source>Noch deutlich zu weit weg.</source>
        <translation>Noch deutlich zu weit weg.</translation>
    </message>
    <message>
        <source>Das reicht noch lange nicht.</source>
        <translation>Das reicht noch lange nicht.</translation>
    </message>
    <message>
        <source>Viel zu weit entfernt!</source>
        <translation>Viel zu weit entfernt!</translation>
    </message>
    <message>
        <source>Absolut daneben.</source>
        <translation>Absolut daneben.</translation>
    </message>
    <message>
        <source>Komplett falsche Richtung.</source>
        <translation>Komplett falsche Richtung.</translation>
    </message>
    <message>
        <source> 5 Punkte!</source>
        <translation> 5 Punkte!</translation>
    </message>
    <message>
        <source> 4 Punkte</source>
        <translation> 4 Punkte</translation>
    </message>
    <message>
        <source> Gute 3 Punkte!</source>
        <translation> Gute 3 Punkte!</translation>
    </message>
    <message>
        <source> Nur 2 Punkte!</source>
        <translation> Nur 2 Punkte!</translation>
    </message>
    <message>
        <source> 1 Punkt.</source>
        <translation> 1 Punkt.</translation>
    </message>
    <message>
        <source> Keinen Punkt.</source>
        <translation> Keinen Punkt.</translation>
    </message>
    <message>
        <source>Abweichung: %1 km</source>
        <translation>Abweichung: %1 km</translation>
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
    <message>
        <source>Die Verbindung zum Server wurde vor dem Ende der Datei "%1" getrennt.</source>
        <translation>Die Verbindung zum Server wurde vor dem Ende der Datei "%1" getrennt.</translation>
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
        <translation>Screenshot speichern unter ...</translation>
    </message>
    <message>
        <source>Bilder (*.png)</source>
        <translation>Bilder (*.png)</translation>
    </message>
    <message>
        <source>Warnung</source>
        <translation>Warnung</translation>
    </message>
    <message>
        <source>Es existiert bereits eine Datei mit dem Namen "%1" im Verzeichnis "%2". Möchten Sie diese überschreiben?</source>
        <translation>Es existiert bereits eine Datei mit dem Namen "%1" im Verzeichnis "%2". Möchten Sie diese überschreiben?</translation>
    </message>
    <message>
        <source>Fehler</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>Fehler beim Speichern des Screenshots: "%1"</source>
        <translation>Fehler beim Speichern des Screenshots: "%1"</translation>
    </message>
</context>
<context>
    <name>SnapShotFrameItem</name>
    <message>
        <source>Schliessen</source>
        <translation>Schliessen</translation>
    </message>
    <message>
        <source>Auswahlrahmen setzen</source>
        <translation>Auswahlrahmen setzen</translation>
    </message>
</context>
<context>
    <name>SnapShotItem</name>
    <message>
        <source>In Zwischenablage kopieren</source>
        <translation>In Zwischenablage kopieren</translation>
    </message>
    <message>
        <source>Schliessen</source>
        <translation>Schliessen</translation>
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
        <translation>Es ist eine Programmaktualisierung vorhanden. Möchten Sie diese nun herunterladen?</translation>
    </message>
    <message>
        <source>Information</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>Download gestartet:
%1 von %2</source>
        <translation>Download gestartet:
%1 von %2</translation>
    </message>
    <message>
        <source>Datensatz %3 von %4
Download gestartet:
%1 von %2</source>
        <translation>Datensatz %3 von %4
Download gestartet:
%1 von %2</translation>
    </message>
    <message>
        <source>Inhalte werden entpackt..</source>
        <translation>Inhalte werden entpackt..</translation>
    </message>
    <message>
        <source>Inhalte werden kopiert..</source>
        <translation>Inhalte werden kopiert..</translation>
    </message>
</context>
<context>
    <name>Szene</name>
    <message>
        <source>Dateifehler</source>
        <translation>Dateifehler</translation>
    </message>
    <message>
        <source>Fehler beim Speichern der Szenendatei "%1"</source>
        <translation>Fehler beim Speichern der Szenendatei "%1"</translation>
    </message>
    <message>
        <source>Ladefehler</source>
        <translation>Ladefehler</translation>
    </message>
    <message>
        <source>Fehler beim Laden der Szene "%1"</source>
        <translation>Fehler beim Laden der Szene "%1"</translation>
    </message>
    <message>
        <source>Die Szenendatei "%1" ist mit %2 MB zu groß; Szenen bis %3 MB werden geladen.</source>
        <translation>Die Szenendatei "%1" ist mit %2 MB zu groß; Szenen bis %3 MB werden geladen.</translation>
    </message>
    <message>
        <source>Fehler beim Parsen</source>
        <translation>Fehler beim Parsen</translation>
    </message>
    <message>
        <source>Es ist nicht möglich die Szenendatei "%1" zu laden (%2).</source>
        <translation>Es ist nicht möglich die Szenendatei "%1" zu laden (%2).</translation>
    </message>
    <message>
        <source>Warnung</source>
        <translation>Warnung</translation>
    </message>
    <message>
        <source>Es existiert bereits eine Datei mit dem Namen "%1" im Verzeichnis "%2". Möchten Sie diese überschreiben?</source>
        <translation>Es existiert bereits eine Datei mit dem Namen "%1" im Verzeichnis "%2". Möchten Sie diese überschreiben?</translation>
    </message>
    <message>
        <source>Information</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>Bitte geben Sie einen Dateinamen für die Szene ein.</source>
        <translation>Bitte geben Sie einen Dateinamen für die Szene ein.</translation>
    </message>
    <message>
        <source>Achtung</source>
        <translation>Achtung</translation>
    </message>
    <message>
        <source>Die zu ladende Szene "%1" existiert nicht mehr. Sie wird aus der Szenenliste entfernt.</source>
        <translation>Die zu ladende Szene "%1" existiert nicht mehr. Sie wird aus der Szenenliste entfernt.</translation>
    </message>
    <message>
        <source>Möchten Sie die ausgewählte Szenen löschen?
"%1"</source>
        <translation>Möchten Sie die ausgewählte Szenen löschen?
"%1"</translation>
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
    <name>SzenenDetailsWidget</name>
    <message>
        <source>Atlas:</source>
        <translation>Atlas:</translation>
    </message>
    <message>
        <source>Titel:</source>
        <translation>Titel:</translation>
    </message>
    <message>
        <source>Beschreibung:</source>
        <translation>Beschreibung:</translation>
    </message>
    <message>
        <source>Löschen</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Laden</source>
        <translation>Laden</translation>
    </message>
    <message>
        <source>Keine Vorschau vorhanden.</source>
        <translation>Keine Vorschau vorhanden.</translation>
    </message>
    <message>
        <source>Vorschau</source>
        <translation>Vorschau</translation>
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
        <translation>Für die Karte "%1" steht leider kein Download zur Verfügung.</translation>
    </message>
</context>
<context>
    <name>Toolbar</name>
    <message>
        <source>Aktuelle Karte aus Ihren Favoriten entfernen</source>
        <translation>Aktuelle Karte aus Ihren Favoriten entfernen</translation>
    </message>
    <message>
        <source>Aktuelle Karte zu Ihren Favoriten hinzufügen</source>
        <translation>Aktuelle Karte zu Ihren Favoriten hinzufügen</translation>
    </message>
    <message>
        <source>Bisherigen Verlauf aufrufen</source>
        <translation>Bisherigen Verlauf aufrufen</translation>
    </message>
    <message>
        <source>Aktuelle Szene speichern</source>
        <translation>Aktuelle Szene speichern</translation>
    </message>
    <message>
        <source>Geteilte Kartenansicht</source>
        <translation>Geteilte Kartenansicht</translation>
    </message>
    <message>
        <source>Geteilte Kartenansicht aufheben</source>
        <translation>Geteilte Kartenansicht aufheben</translation>
    </message>
    <message>
        <source>Geteilte Kartenansicht synchronisieren</source>
        <translation>Geteilte Kartenansicht synchronisieren</translation>
    </message>
    <message>
        <source>Kartenansicht vertikal teilen</source>
        <translation>Kartenansicht vertikal teilen</translation>
    </message>
    <message>
        <source>Kartenansicht horizontal teilen</source>
        <translation>Kartenansicht horizontal teilen</translation>
    </message>
    <message>
        <source>Aufgaben</source>
        <translation>Aufgaben</translation>
    </message>
    <message>
        <source>3D-Relief-Ansicht</source>
        <translation>3D-Relief-Ansicht</translation>
    </message>
    <message>
        <source>Aktuelle Karte auf dem Sphaerix anzeigen</source>
        <translation>Aktuelle Karte auf dem Sphaerix anzeigen</translation>
    </message>
    <message>
        <source>Veltmar-Webseite mit weiteren Informationen zur aktuellen Karte anzeigen</source>
        <translation>Veltmar-Webseite mit weiteren Informationen zur aktuellen Karte anzeigen</translation>
    </message>
    <message>
        <source>Veltmar Coach für die aktuelle Karte aufrufen</source>
        <translation>Veltmar Coach für die aktuelle Karte aufrufen</translation>
    </message>
    <message>
        <source>Palettenauswahl einblenden/ausblenden</source>
        <translation>Palettenauswahl einblenden/ausblenden</translation>
    </message>
    <message>
        <source>Auswahl der anzuzeigenden Paletten</source>
        <translation>Auswahl der anzuzeigenden Paletten</translation>
    </message>
    <message>
        <source>Zusatzfunktionen</source>
        <translation>Zusatzfunktionen</translation>
    </message>
    <message>
        <source>Maximieren</source>
        <translation>Maximieren</translation>
    </message>
    <message>
        <source>Minimieren</source>
        <translation>Minimieren</translation>
    </message>
</context>
<context>
    <name>TransferGuard</name>
    <message>
        <source>Der Server sendet keine Daten mehr.</source>
        <translation>Der Server sendet keine Daten mehr.</translation>
    </message>
    <message>
        <source>Die Antwort des Servers ist größer als %1 KB.</source>
        <translation>Die Antwort des Servers ist größer als %1 KB.</translation>
    </message>
</context>
<context>
    <name>UbersichtenWidget2</name>
    <message>
        <source>Atlanten</source>
        <translation>Atlanten</translation>
    </message>
    <message>
        <source>Karten</source>
        <translation>Karten</translation>
    </message>
    <message>
        <source>Doppelseiten</source>
        <translation>Doppelseiten</translation>
    </message>
    <message>
        <source>Themen</source>
        <translation>Themen</translation>
    </message>
    <message>
        <source>Szenen</source>
        <translation>Szenen</translation>
    </message>
    <message>
        <source>Favoriten</source>
        <translation>Favoriten</translation>
    </message>
    <message>
        <source>Verlauf</source>
        <translation>Verlauf</translation>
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
        <translation>Achtung</translation>
    </message>
    <message>
        <source>Neueste Programmversion</source>
        <translation>Neueste Programmversion</translation>
    </message>
    <message>
        <source>Während des Starten der Aktualisierungen ist ein Fehler aufgetreten.</source>
        <translation>Während des Starten der Aktualisierungen ist ein Fehler aufgetreten.</translation>
    </message>
    <message>
        <source>Bitte installieren Sie die Aktualisierungen manuell. Die zugehörigen Dateien befinden sich im Verzeichnis "%1".</source>
        <translation>Bitte installieren Sie die Aktualisierungen manuell. Die zugehörigen Dateien befinden sich im Verzeichnis "%1".</translation>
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
    <name>UtilsWidget</name>
    <message>
        <source>Kartenwerkzeuge</source>
        <translation>Kartenwerkzeuge</translation>
    </message>
    <message>
        <source>Verschieben und Zoomen</source>
        <translation>Verschieben und Zoomen</translation>
    </message>
    <message>
        <source>Zeichenwerkzeug</source>
        <translation>Zeichenwerkzeug</translation>
    </message>
    <message>
        <source>Entfernungsmessung</source>
        <translation>Entfernungsmessung</translation>
    </message>
    <message>
        <source>Textwerkzeug</source>
        <translation>Textwerkzeug</translation>
    </message>
    <message>
        <source>Signaturen hinzufügen</source>
        <translation>Signaturen hinzufügen</translation>
    </message>
    <message>
        <source>Alle eingefügten Zeichnungen, Texte, Signaturen und Notizen löschen</source>
        <translation>Alle eingefügten Zeichnungen, Texte, Signaturen und Notizen löschen</translation>
    </message>
    <message>
        <source>Aktion rückgängig</source>
        <translation>Aktion rückgängig</translation>
    </message>
    <message>
        <source>Aktion wiederherstellen</source>
        <translation>Aktion wiederherstellen</translation>
    </message>
    <message>
        <source>Screenshot der aktuellen Szene</source>
        <translation>Screenshot der aktuellen Szene</translation>
    </message>
    <message>
        <source>Kartenausschnitt erstellen</source>
        <translation>Kartenausschnitt erstellen</translation>
    </message>
    <message>
        <source>Neutraler Hintergrund</source>
        <translation>Neutraler Hintergrund</translation>
    </message>
    <message>
        <source>Notiz einfügen</source>
        <translation>Notiz einfügen</translation>
    </message>
    <message>
        <source>Maximieren</source>
        <translation>Maximieren</translation>
    </message>
    <message>
        <source>Minimieren</source>
        <translation>Minimieren</translation>
    </message>
    <message>
        <source>Information</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>Das Messen von Entfernungen in Karten dieses Maßstabes führt nur zu Näherungswerten.</source>
        <translation>Das Messen von Entfernungen in Karten dieses Maßstabes führt nur zu Näherungswerten.</translation>
    </message>
    <message>
        <source>Keine Elemente zum Löschen vorhanden.</source>
        <translation>Keine Elemente zum Löschen vorhanden.</translation>
    </message>
</context>
<context>
    <name>ViewSelection</name>
    <message>
        <source>Detaillierte Doppelseitenvorschau</source>
        <translation>Detaillierte Doppelseitenvorschau</translation>
    </message>
    <message>
        <source>Doppelseitenvorschau</source>
        <translation>Doppelseitenvorschau</translation>
    </message>
    <message>
        <source>Coverflow</source>
        <translation>Coverflow</translation>
    </message>
    <message>
        <source>Liste</source>
        <translation>Liste</translation>
    </message>
</context>
<context>
    <name>ViewsWidgetUi2</name>
    <message>
        <source>%1 Karte</source>
        <translation>%1 Karte</translation>
    </message>
    <message>
        <source>%1 Karten</source>
        <translation>%1 Karten</translation>
    </message>
    <message>
        <source>Karte %1/%2</source>
        <translation>Karte %1/%2</translation>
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
    <name>WirtschaftTabMenu</name>
    <message>
        <source>Fein</source>
        <translation>Fein</translation>
    </message>
    <message>
        <source>Halbfett</source>
        <translation>Halbfett</translation>
    </message>
    <message>
        <source>Fett</source>
        <translation>Fett</translation>
    </message>
    <message>
        <source>Extrafett</source>
        <translation>Extrafett</translation>
    </message>
    <message>
        <source>Gruppe</source>
        <translation>Gruppe</translation>
    </message>
    <message>
        <source>Größe</source>
        <translation>Größe</translation>
    </message>
    <message>
        <source>Signaturen</source>
        <translation>Signaturen</translation>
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
    <message>
        <source>Fehler</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>Die Einstellungen konnten nicht gespeichert werden (ist der Datenträger voll?): "%1"</source>
        <translation>Die Einstellungen konnten nicht gespeichert werden (ist der Datenträger voll?): "%1"</translation>
    </message>
</context>
<context>
    <name>ZRLegendeWidget</name>
    <message>
        <source>Legende</source>
        <translation>Legende</translation>
    </message>
    <message>
        <source>Grafiken</source>
        <translation>Grafiken</translation>
    </message>
    <message>
        <source>Maximieren</source>
        <translation>Maximieren</translation>
    </message>
    <message>
        <source>Minimieren</source>
        <translation>Minimieren</translation>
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
    <message>
        <source>Information</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>Die Datenschutzerklärung konnte nicht im Webbrowser geöffnet werden. Sie finden sie unter %1.</source>
        <translation>Die Datenschutzerklärung konnte nicht im Webbrowser geöffnet werden. Sie finden sie unter %1.</translation>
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
        <source>Es ist nicht genügend Speicherplatz zum Laden der Inhalte vorhanden. Bitte geben Sie Speicherplatz frei und wiederholen Sie den Vorgang.</source>
        <translation>Es ist nicht genügend Speicherplatz zum Laden der Inhalte vorhanden. Bitte geben Sie Speicherplatz frei und wiederholen Sie den Vorgang.</translation>
    </message>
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
        <source>Auf das Materialverzeichnis ("%1") kann nicht zugegriffen werden. Bitte überprüfen Sie die Angaben.</source>
        <translation>Auf das Materialverzeichnis ("%1") kann nicht zugegriffen werden. Bitte überprüfen Sie die Angaben.</translation>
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
    <message>
        <source>%1 Wählen Sie "Ja", um den Vorgang zu wiederholen. Wählen Sie "Nein", um das Programm zu beenden.</source>
        <translation>%1 Wählen Sie "Ja", um den Vorgang zu wiederholen. Wählen Sie "Nein", um das Programm zu beenden.</translation>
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
    <name>ZRRichTextEdit2</name>
    <message>
        <source>Schriftgröße</source>
        <translation>Schriftgröße</translation>
    </message>
    <message>
        <source>Aktion rückgängig (Strg+Z)</source>
        <translation>Aktion rückgängig (Strg+Z)</translation>
    </message>
    <message>
        <source>Aktion wiederherstellen</source>
        <translation>Aktion wiederherstellen</translation>
    </message>
    <message>
        <source>Fett (Strg+B)</source>
        <translation>Fett (Strg+B)</translation>
    </message>
    <message>
        <source>Kursiv (Strg+I)</source>
        <translation>Kursiv (Strg+I)</translation>
    </message>
    <message>
        <source>Unterstrichen (Strg+U)</source>
        <translation>Unterstrichen (Strg+U)</translation>
    </message>
    <message>
        <source>Text linksbündig ausrichten</source>
        <translation>Text linksbündig ausrichten</translation>
    </message>
    <message>
        <source>Zentrieren</source>
        <translation>Zentrieren</translation>
    </message>
    <message>
        <source>Text rechtbündig ausrichten</source>
        <translation>Text rechtbündig ausrichten</translation>
    </message>
    <message>
        <source>Im Blocksatz ausrichten</source>
        <translation>Im Blocksatz ausrichten</translation>
    </message>
    <message>
        <source>Textfarbe</source>
        <translation>Textfarbe</translation>
    </message>
    <message>
        <source>Einfügen (Strg+V)</source>
        <translation>Einfügen (Strg+V)</translation>
    </message>
    <message>
        <source>Link einfügen (Strg+L)</source>
        <translation>Link einfügen (Strg+L)</translation>
    </message>
    <message>
        <source>Bild einfügen</source>
        <translation>Bild einfügen</translation>
    </message>
    <message>
        <source>Bildgröße verändern</source>
        <translation>Bildgröße verändern</translation>
    </message>
    <message>
        <source>Übernehmen</source>
        <translation>Übernehmen</translation>
    </message>
    <message>
        <source>Absatzformatierung</source>
        <translation>Absatzformatierung</translation>
    </message>
    <message>
        <source>Ausschneiden (Strg+X)</source>
        <translation>Ausschneiden (Strg+X)</translation>
    </message>
    <message>
        <source>Kopieren (Strg+C)</source>
        <translation>Kopieren (Strg+C)</translation>
    </message>
    <message>
        <source>Durchgestrichen</source>
        <translation>Durchgestrichen</translation>
    </message>
    <message>
        <source>Aufzählungszeichen (Strg+-)</source>
        <translation>Aufzählungszeichen (Strg+-)</translation>
    </message>
    <message>
        <source>Nummerierung (CTRL+=)</source>
        <translation>Nummerierung (CTRL+=)</translation>
    </message>
    <message>
        <source>Einzug verkleinern (Strg+,)</source>
        <translation>Einzug verkleinern (Strg+,)</translation>
    </message>
    <message>
        <source>Einzug vergrößern (Strg+.)</source>
        <translation>Einzug vergrößern (Strg+.)</translation>
    </message>
    <message>
        <source>Texthervorhebungsfarbe</source>
        <translation>Texthervorhebungsfarbe</translation>
    </message>
    <message>
        <source>Sonstige Einstellungen</source>
        <translation>Sonstige Einstellungen</translation>
    </message>
</context>
<context>
    <name>ZRSkinManager</name>
    <message>
        <source>Die Hilfedatei ist nicht vorhanden: "%1"</source>
        <translation>Die Hilfedatei ist nicht vorhanden: "%1"</translation>
    </message>
    <message>
        <source> - Client Modus</source>
        <translation> - Client Modus</translation>
    </message>
    <message>
        <source>Information</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>Download abgeschlossen. Die Aktualisierungen wurden übernommen.</source>
        <translation>Download abgeschlossen. Die Aktualisierungen wurden übernommen.</translation>
    </message>
    <message>
        <source>"Sphaerix" befindet sich nicht an der erwarteten Stelle.</source>
        <translation>"Sphaerix" befindet sich nicht an der erwarteten Stelle.</translation>
    </message>
    <message>
        <source>Um diese Funktion nutzen zu können, installieren Sie bitte den "Sphaerix".</source>
        <translation>Um diese Funktion nutzen zu können, installieren Sie bitte den "Sphaerix".</translation>
    </message>
    <message>
        <source>Achtung</source>
        <translation>Achtung</translation>
    </message>
    <message>
        <source>Möchten Sie diese Karte aus Ihren Favoriten entfernen?</source>
        <translation>Möchten Sie diese Karte aus Ihren Favoriten entfernen?</translation>
    </message>
    <message>
        <source>Alle einblenden</source>
        <translation>Alle einblenden</translation>
    </message>
    <message>
        <source>Alle ausblenden</source>
        <translation>Alle ausblenden</translation>
    </message>
    <message>
        <source>Bitte geben Sie einen Suchbegriff oder eine Seitenzahl ein.</source>
        <translation>Bitte geben Sie einen Suchbegriff oder eine Seitenzahl ein.</translation>
    </message>
    <message>
        <source>Die Seite %1 ist nicht vorhanden.</source>
        <translation>Die Seite %1 ist nicht vorhanden.</translation>
    </message>
    <message>
        <source>&lt;b&gt;Fehlendes Programm zur Anzeige der Hilfe: Bitte laden Sie das Programm &lt;/b&gt;Acrobat Reader&lt;b&gt; herunter und installieren Sie es.&lt;/b&gt;&lt;br&gt;&lt;br&gt;&lt;a href="https://get.adobe.com/de/reader/"&gt;https://get.adobe.com/de/reader/&lt;/a&gt;</source>
        <translation>&lt;b&gt;Fehlendes Programm zur Anzeige der Hilfe: Bitte laden Sie das Programm &lt;/b&gt;Acrobat Reader&lt;b&gt; herunter und installieren Sie es.&lt;/b&gt;&lt;br&gt;&lt;br&gt;&lt;a href="https://get.adobe.com/de/reader/"&gt;https://get.adobe.com/de/reader/&lt;/a&gt;</translation>
    </message>
    <message>
        <source>Fehler</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>Die Karte konnte nicht an den "Sphaerix" übergeben werden: Die Datei "%1" lässt sich nicht schreiben.</source>
        <translation>Die Karte konnte nicht an den "Sphaerix" übergeben werden: Die Datei "%1" lässt sich nicht schreiben.</translation>
    </message>
    <message>
        <source>Die Karte konnte nicht an den "Sphaerix" übergeben werden: Der Ordner "%1" lässt sich nicht so einrichten, dass nur Sie ihn lesen können.</source>
        <translation>Die Karte konnte nicht an den "Sphaerix" übergeben werden: Der Ordner "%1" lässt sich nicht so einrichten, dass nur Sie ihn lesen können.</translation>
    </message>
</context>
<context>
    <name>ZRTabMenu</name>
    <message>
        <source>Ebenen</source>
        <translation>Ebenen</translation>
    </message>
    <message>
        <source>Legende</source>
        <translation>Legende</translation>
    </message>
    <message>
        <source>Grafiken</source>
        <translation>Grafiken</translation>
    </message>
    <message>
        <source>Maximieren</source>
        <translation>Maximieren</translation>
    </message>
    <message>
        <source>Minimieren</source>
        <translation>Minimieren</translation>
    </message>
</context>
<context>
    <name>ZRTextEditor2</name>
    <message>
        <source>Notiz Editor</source>
        <translation>Notiz Editor</translation>
    </message>
</context>
<context>
    <name>ZRUbersichtenWidget2</name>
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
    <name>ZRViewControl</name>
    <message>
        <source>Achtung</source>
        <translation>Achtung</translation>
    </message>
    <message>
        <source>Möchten Sie die aktuelle Szene speichern?</source>
        <translation>Möchten Sie die aktuelle Szene speichern?</translation>
    </message>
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
    <message>
        <source>Information</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>Das ausgewählte 3D Blockbild steht leider nicht zur Verfügung.</source>
        <translation>Das ausgewählte 3D Blockbild steht leider nicht zur Verfügung.</translation>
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
        <translation>Die ausgewählte Karte konnte nicht in Ihrem Materialverzeichnis gefunden werden: "%1" - %2</translation>
    </message>
    <message>
        <source>Die ausgewählte Karte kann nicht gelesen werden, ihre Datei ist beschädigt: "%1" - %2</source>
        <translation>Die ausgewählte Karte kann nicht gelesen werden, ihre Datei ist beschädigt: "%1" - %2</translation>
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
        <translation>Hineinzoomen</translation>
    </message>
    <message>
        <source>Zoom-Regler</source>
        <translation>Zoom-Regler</translation>
    </message>
    <message>
        <source>Herauszoomen</source>
        <translation>Herauszoomen</translation>
    </message>
    <message>
        <source>Automatisches Heraus- und Hineinzoomen zur besseren Übersicht</source>
        <translation>Automatisches Heraus- und Hineinzoomen zur besseren Übersicht</translation>
    </message>
    <message>
        <source>Maximieren</source>
        <translation>Maximieren</translation>
    </message>
    <message>
        <source>Minimieren</source>
        <translation>Minimieren</translation>
    </message>
</context>
<context>
    <name>TitelListviewItemDelegate</name>
    <message>
        <source>Kein Unterthema vorhanden</source>
        <translation>Kein Unterthema vorhanden</translation>
    </message>
</context>
</TS>