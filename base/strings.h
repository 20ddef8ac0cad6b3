// Zero-terminated texts as the data files hold them: names, quoted values, bounded copies.
#pragma once

// Names in the data files compare without regard to the case of the Latin letters a to z only.
bool namesEqual(const char* a, const char* b);

// Removes one leading double quote in place (quoted values keep their opening quote).
char* removeLeadingQuote(char* text);
// Returns text + 1 when it starts with a double quote, else text.
const char* skipLeadingQuote(const char* text);

// The blanks that "%s", "%d" and "%f" of C skip in the C locale: the space, and the tab,
// line feed, vertical tab, form feed and carriage return. `c` is a byte or getc's result.
bool isBlank(int c);

// Copies at most maxChars characters of `from` and a terminating zero into `to`.
void copyLimited(char* to, const char* from, int maxChars);
