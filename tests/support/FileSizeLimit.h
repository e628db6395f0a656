#pragma once
// A full disk as the file size limit (RLIMIT_FSIZE) makes it look: every write past the
// limit fails. The limit holds for the whole process while the guard lives, and the signal
// the system sends on such a write is ignored, so the write just fails. Root passes every
// permission check, so this is the one refusal a test can count on.

class TFileSizeLimit {
public:
    explicit TFileSizeLimit(unsigned long Bytes);
    ~TFileSizeLimit();
    TFileSizeLimit(const TFileSizeLimit&) = delete;
    TFileSizeLimit& operator=(const TFileSizeLimit&) = delete;

    // False when the system has no such limit or refused to set it.
    bool Active() const { return Set; }

private:
    bool Set = false;
    unsigned long long Saved = 0;
    void (*SavedHandler)(int) = nullptr;
};

// The same limit for the rest of the process, for a child process before it starts another
// program. False when it cannot be set.
bool LimitFileSize(unsigned long Bytes);
