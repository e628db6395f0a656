/*
 * Converts between Qt strings and 8-bit texts: byte by byte towards Qt, and by way of UTF-8 in the
 * other direction, because that is what the core's functions take.
 */
#include "gui/painting/AnsiText.h"

#include "core/rules/Cp1252.h"

QString FromAnsi(const std::string& Text) {
    QString Result;
    Result.reserve(static_cast<qsizetype>(Text.size()));
    // Every Windows-1252 character lies in the basic plane: one UTF-16 unit per byte.
    for (unsigned char C : Text)
        Result.append(QChar(static_cast<char16_t>(Cp1252ToUnicode(C))));
    return Result;
}

std::string ToAnsi(const QString& Text) {
    return Utf8ToCp1252Lossy(Text.toStdString());
}

TResult<std::string, QString> TryToAnsi(const QString& Text) {
    TResult<std::string> Converted = TryUtf8ToCp1252(Text.toStdString());
    // The core's message is passed on, turned into a QString.
    if (!Converted)
        return Failure(QString::fromStdString(Converted.Error()));
    return std::move(Converted).Value();
}
