// Texts of scene and flypath documents. The engine holds texts in Latin-1; documents carry
// UTF-8 with "<", ">" and "&" as numeric character references, so any name or label text
// keeps the document readable. Older documents (Latin-1 bytes, nothing escaped) read as before.
#pragma once

#include <string>

// Latin-1 text as escaped UTF-8 for a document ("<", ">", "&", TAB, CR and LF as references).
std::string EncodeSceneText(const std::string &latin1);
// UTF-8 text for a document: the same characters as references, every other byte kept.
std::string EscapeSceneText(const std::string &utf8);
// Text of a document element back to Latin-1: character references decoded, UTF-8 converted
// when the bytes are UTF-8, otherwise taken as Latin-1; characters beyond Latin-1 become "?".
std::string DecodeSceneText(const std::string &raw);
// A name reduced to a plain file name: no folder parts, no characters that file systems
// refuse; "szene" when nothing is left.
std::string PlainFileName(const std::string &name);
