#pragma once
// An ordered list of 8-bit text lines, the common base of the race list and the
// name=value tables.
#include <string>
#include <vector>

class TStringList {
public:
    int Count() const { return static_cast<int>(Lines.size()); }
    // Line by 0-based index; an index outside the list raises EListError.
    const std::string& Get(int Index) const;
    void Put(int Index, const std::string& Value);
    int Add(const std::string& Value);
    void Insert(int Index, const std::string& Value);
    void Delete(int Index);
    void Clear() { Lines.clear(); }
    // The whole text, each line followed by CR LF.
    std::string Text() const;
    // Replaces the lines by those of Text (CR LF, bare LF and bare CR end a line).
    void SetText(const std::string& Text);

    // name=value access: the name part is the text before the first "=", matched without
    // regard to letter case.
    int IndexOfName(const std::string& Name) const;
    std::string Value(const std::string& Name) const; // empty when absent
    // Sets the value of Name; an empty value removes the entry.
    void SetValue(const std::string& Name, const std::string& Value);

    std::vector<std::string> Lines;
};
