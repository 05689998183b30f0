// Material files fetched for a symbol link and the web links of symbols: what may be written
// to the temporary folder and handed to the desktop. Only plain file names of document kinds
// are written (never executable), and only http and https addresses are opened.
#pragma once

class QByteArray;
class QString;

// A plain file name (no folder parts, no leading dot, no control characters) of a document
// kind the desktop may open.
bool IsPlainMaterialName(const QString &name);
// Writes the data as name into the folder, readable and writable by the user only; the path,
// or empty when the name is refused or the file cannot be written.
QString WriteMaterialFile(const QString &folder, const QString &name, const QByteArray &data);
// Hands a written material file to the desktop's default program; false when refused.
bool OpenMaterialFile(const QString &path);
// Opens an http or https address with the desktop's browser; false for any other address.
bool OpenSymbolWebLink(const QString &link);
