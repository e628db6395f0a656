#pragma once
// The errors that end an operation carry their message text.
#include <stdexcept>
#include <string>

// Text that is not a number ("'%s' is not a valid integer value", ...).
class EConvertError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// An index outside a list ("List index out of bounds (%d)").
class EListError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A file the system refuses to write ("Unable to write to %s").
class EWriteError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Where a bad setting stands, as a line added under the message about it:
// "FILE: [Section] Key".
inline std::string SettingPlace(const std::string& File, const std::string& Section,
                                const std::string& Key) {
    return File + ": [" + Section + "] " + Key;
}
