// An owned, nullable, zero-terminated text. The readers keep what they load in these.
#pragma once

class vstring {
  public:
    vstring() = default;
    ~vstring() { release(); }
    vstring(const vstring&) = delete;
    vstring& operator=(const vstring&) = delete;

    // Releases the held text, then holds a private copy of `text`. Returns the held text.
    const char* assign(const char* text);
    // Frees the held text; afterwards the vstring holds none.
    void release();

    const char* get() const { return text_; }  // null when empty
    explicit operator bool() const { return text_ != nullptr; }

  private:
    char* text_ = nullptr;
};
