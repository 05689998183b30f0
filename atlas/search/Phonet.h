#pragma once

// The phonet key: context rules turn a word into upper-case letters in which words that sound
// alike come out alike (Meier, Meyer, Mayer: MEIA). src and the key are Windows-1252 text ended
// by a zero byte; len is dest's capacity including that byte. mode is the language code (2 German,
// 1 language-neutral) plus PhonetSecondRuleSet for the second rule set.
// Returns the key's length, or -1 (no dest or len < 1), -2 (no rule table), -3 (tables not set
// up), -4 (no working memory; dest holds the empty key).
enum PhonetMode { PhonetNeutral = 1, PhonetGerman = 2, PhonetSecondRuleSet = 1024 };

int phonet(const char *src, char *dest, int len, int mode);

// Size of the German rule table (for the table's own checks).
int phonetGermanRuleCount();
