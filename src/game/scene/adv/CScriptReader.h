#pragma once
// A story script held whole in memory and handed out one item at a time.
//
// An item is a statement written between "<" and ">" (both kept), or a run
// of text up to the next "<". Blanks and ";" comments between items are
// passed over. A NUL byte is the end mark: one follows the file's bytes,
// and a NUL inside the file ends the script there. A Shift-JIS lead byte is
// taken with the byte after it, unless that byte is the end mark; so the
// second byte of a two-byte character never ends or starts anything, and
// the reader never steps over the end mark.
//
// Typical use:
//   CScriptReader reader;
//   if (reader.Load("script/script016.txt") != 0) ...report...;
//   for (std::string item = reader.ReadNext(); !item.empty(); item = reader.ReadNext()) ...

#include <string>
#include <vector>

class CScriptReader {
public:
    // An empty reader: at its end.
    CScriptReader();

    // Reads the whole file (a loose file first, then the archives): 0, or 1
    // with nothing changed when it cannot be opened or read whole.
    int Load(const std::string& path);
    // The same from bytes in memory (tests, fuzzing, tools).
    void LoadFromMemory(const std::string& bytes, const std::string& path);

    // The next item; the empty string at the end of the script.
    std::string ReadNext();
    bool AtEnd() const { return text_[position_] == '\0'; }
    void Rewind() { position_ = 0; }

    int GetPosition() const { return position_; }
    // Positions outside the text are taken as the end mark's.
    void SetPosition(int position);

    const std::string& GetPath() const { return path_; }
    // Line feeds passed so far.
    int GetLine() const { return line_; }

private:
    // Bytes of the character at the position: 2 for a lead byte followed by
    // anything but the end mark, else 1.
    int CharWidth(int at) const;
    void SkipBlanksAndComments();

    std::vector<char> text_;  // the file's bytes, then the end mark
    int position_ = 0;
    int line_ = 0;
    std::string path_;
};
