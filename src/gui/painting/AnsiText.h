#pragma once
// The program's texts are 8-bit (Windows-1252) everywhere but in the widgets; these
// functions convert at that boundary through the core's code page module. File paths use
// QFile::encodeName/decodeName instead.
#include <QString>
#include <string>

#include "core/rules/Errors.h"

QString FromAnsi(const std::string& Text);
// Characters without a Windows-1252 code become "?".
std::string ToAnsi(const QString& Text);
// Strict form for texts that go into a map: the text, or a message naming the refused
// character and its place when the code page can't hold the whole text.
TResult<std::string, QString> TryToAnsi(const QString& Text);
