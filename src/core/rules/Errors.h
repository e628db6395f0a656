#pragma once
// The program's one error route. An error that ends an operation is an exception derived
// from EOrvandelError carrying its message text; the core raises it and never shows it. It
// is caught at the window's action handlers (shown through TMainForm::ShowError) and at the
// command-line tool's command runner (printed, with its exit code). A function whose
// failure its caller handles itself instead gives back a TResult: the value, or the reason
// there is none.
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>

// The base of every error the program raises.
class EOrvandelError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Text that is not a number ("'%s' is not a valid integer value", ...).
class EConvertError : public EOrvandelError {
public:
    using EOrvandelError::EOrvandelError;
};

// An index outside a list ("List index out of bounds (%d)").
class EListError : public EOrvandelError {
public:
    using EOrvandelError::EOrvandelError;
};

// A file the system refuses to write ("Unable to write to %s").
class EWriteError : public EOrvandelError {
public:
    using EOrvandelError::EOrvandelError;
};

// The reason a TResult holds instead of its value: `return Failure("why")`.
template <typename E> struct TFailure { E Reason; };
template <typename E> TFailure<std::decay_t<E>> Failure(E&& Reason) {
    return {std::forward<E>(Reason)};
}
inline TFailure<std::string> Failure(const char* Reason) {
    return {Reason};
}

// A value, or the reason (of type E) there is none. The value and the reason may have the
// same type: which one is held is told by how it was made (a TFailure is the reason).
template <typename T, typename E = std::string> class TResult {
public:
    TResult(T Value) : Held(std::in_place_index<0>, std::move(Value)) {}
    template <typename F>
    requires std::is_constructible_v<E, F&&> TResult(TFailure<F> Failed)
        : Held(std::in_place_index<1>, E(std::move(Failed.Reason))) {}

    bool Ok() const { return Held.index() == 0; }
    explicit operator bool() const { return Ok(); }
    // The value; only when Ok.
    const T& Value() const& { return std::get<0>(Held); }
    T& Value() & { return std::get<0>(Held); }
    T&& Value() && { return std::get<0>(std::move(Held)); }
    const T& operator*() const& { return Value(); }
    const T* operator->() const { return &Value(); }
    // The reason; only when not Ok.
    const E& Error() const { return std::get<1>(Held); }

private:
    std::variant<T, E> Held;
};

// An operation that gives nothing back but may fail: done, or the reason it was not.
template <typename E> class TResult<void, E> {
public:
    TResult() = default;
    template <typename F>
    requires std::is_constructible_v<E, F&&> TResult(TFailure<F> Failed)
        : Reason(std::move(Failed.Reason)), Done(false) {}

    bool Ok() const { return Done; }
    explicit operator bool() const { return Ok(); }
    const E& Error() const { return Reason; }

private:
    E Reason{};
    bool Done = true;
};

// Where a bad setting stands, as a line added under the message about it:
// "FILE: [Section] Key".
inline std::string SettingPlace(const std::string& File, const std::string& Section,
                                const std::string& Key) {
    return File + ": [" + Section + "] " + Key;
}
