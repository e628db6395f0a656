#pragma once
// The program's texts are 8-bit (Windows-1252) everywhere but in the widgets; these
// functions convert at that boundary through the core's code page module. File paths use
// QFile::encodeName/decodeName instead.
#include <QString>
#include <string>

QString FromAnsi(const std::string& Text);
// Characters without a Windows-1252 code become "?".
std::string ToAnsi(const QString& Text);
// Strict form for texts that go into a map: false and a message naming the refused
// character and its place when the code page can't hold the whole text.
bool TryToAnsi(const QString& Text, std::string& Result, QString& Error);
