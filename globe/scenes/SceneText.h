// Texts of scene and flypath documents. Scene documents carry the Latin-1 bytes the engine
// holds, with only "<", ">" and "&" written as references so that a name or label text cannot
// break the markup. Flypath documents carry UTF-8. The reader takes every form written so far:
// Latin-1 without references, and UTF-8 with numeric references.
#pragma once

#include <string>

// Latin-1 text for a scene document: the same bytes, "<", ">" and "&" as "&lt;", "&gt;" and
// "&amp;".
std::string EncodeSceneText(const std::string &latin1);
// UTF-8 text for a flypath document: markup characters, tab and line breaks as references,
// every other byte kept.
std::string EscapeSceneText(const std::string &utf8);
// Text of a document element back to Latin-1: character references decoded, UTF-8 converted
// when the bytes are UTF-8, otherwise taken as Latin-1; characters beyond Latin-1 become "?".
std::string DecodeSceneText(const std::string &raw);
// A name reduced to a plain file name: no folder parts, no characters that file systems
// refuse; "szene" when nothing is left.
std::string PlainFileName(const std::string &name);
