#pragma once
// The numbered German and English texts of the globe program, read once from
// "daten/strings.tabsv" and looked up by number in the language chosen last.

#include <string>

bool LoadTextTable(const char *path);
void SetTextLanguage(int language);
int GetTextLanguage();
// "?" when the number is not in the table; the pointer stays valid until the program ends.
// The table file is UTF-8, so the dialogs take the texts with QString::fromUtf8.
const char *GetText(unsigned int id);
// "Der Datenserver ist nicht erreichbar. Bitte versuchen Sie es später noch einmal."
constexpr unsigned int kTextServerUnreachable = 3004;
// "Der Server hat mit einem Fehler geantwortet. ..."
constexpr unsigned int kTextServerError = 3061;
// "Die Antwort des Servers konnte nicht gelesen werden. ..."
constexpr unsigned int kTextReplyUnreadable = 3062;
// "Die Materialdatei %1 konnte nicht geladen werden."
constexpr unsigned int kTextMaterialNotLoaded = 3065;
// "Der Kachelserver antwortet nicht; ..."
constexpr unsigned int kTextTilesFailing = 3066;
// "Datei kann nicht geschrieben werden (vielleicht ist die Festplatte voll): %1"
constexpr unsigned int kTextFileNotWritten = 3082;
// "Die Szene konnte nicht geladen werden."
constexpr unsigned int kTextSceneNotLoaded = 3048;
// The letter for east longitude: "O", "E".
constexpr unsigned int kTextEast = 3060;
std::string TextBeforeBracket(const std::string &name);
