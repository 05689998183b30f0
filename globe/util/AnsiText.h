#pragma once
// The system code page, Windows-1252, in which the globe's files, registry texts and fonts
// hold their characters.

class QTextCodec;

QTextCodec *AnsiCodec();
