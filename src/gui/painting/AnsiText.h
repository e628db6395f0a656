#pragma once
// The program's texts are 8-bit (Windows-1252) everywhere but in the widgets; these two
// functions convert at that boundary. File paths use QFile::encodeName/decodeName instead.
#include <QString>
#include <string>

QString FromAnsi(const std::string& Text);
// Characters without a Windows-1252 code become "?".
std::string ToAnsi(const QString& Text);
