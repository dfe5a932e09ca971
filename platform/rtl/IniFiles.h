// INI files: TCustomIniFile with the disk-backed TIniFile and the in-memory
// TMemIniFile. Both share one reading of the text:
// - "[name]" starts a section; "name=value" is a key; a line whose first
//   non-blank character is ";" is a comment; other lines are kept but mean
//   nothing. Text before the first section belongs to no section.
// - Section and key names match ASCII-case-insensitively; names and values
//   are trimmed, and one pair of matching quotes (' or ") around a value is
//   removed on read, as the system's INI reader does.
// - Of two equal keys in a section the first wins; a section that appears
//   twice is read as one, its first occurrence winning.
// - A write replaces a value in place (keeping the line when the value is
//   unchanged), puts a new key after the last key of its section and a new
//   section at the end of the text. Comments, blank lines and untouched lines
//   are kept exactly as read.
// - The file keeps the encoding it was read in (see ChooseTextEncoding); a
//   new file is ANSI when its text fits, else UTF-8 with a byte-order mark.
#pragma once

#include <memory>

#include "platform/rtl/Object.h"
#include "platform/rtl/Encoding.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Types.h"

namespace kx {

KX_DECLARE_EXCEPTION(EIniFileException, Exception);

class TStrings;
class TStream;

namespace detail {
class IniData;
}

class TCustomIniFile : public TObject {
public:
    explicit TCustomIniFile(const String& FileName);
    ~TCustomIniFile() override;
    const String& FileName() const { return fileName_; }

    virtual String ReadString(const String& Section, const String& Ident, const String& Default) = 0;
    virtual void WriteString(const String& Section, const String& Ident, const String& Value) = 0;
    // The platform's integer syntax (StrToInt); Default when missing or not an integer.
    virtual Integer ReadInteger(const String& Section, const String& Ident, Integer Default);
    virtual void WriteInteger(const String& Section, const String& Ident, Integer Value);
    // Any integer other than 0 is true.
    virtual bool ReadBool(const String& Section, const String& Ident, bool Default);
    // Writes "1" or "0".
    virtual void WriteBool(const String& Section, const String& Ident, bool Value);
    virtual Double ReadFloat(const String& Section, const String& Name, Double Default);
    virtual void WriteFloat(const String& Section, const String& Name, Double Value);

    // The key names of a section (first spelling, file order), replacing Strings' content.
    virtual void ReadSection(const String& Section, TStrings* Strings) = 0;
    void ReadSection(const String& Section, TStrings& Strings) { ReadSection(Section, &Strings); }
    // All section names, also of sections without keys.
    virtual void ReadSections(TStrings* Strings) = 0;
    void ReadSections(TStrings& Strings) { ReadSections(&Strings); }
    // "name=value" lines with the values ReadString gives.
    virtual void ReadSectionValues(const String& Section, TStrings* Strings) = 0;
    void ReadSectionValues(const String& Section, TStrings& Strings) { ReadSectionValues(Section, &Strings); }
    virtual void EraseSection(const String& Section) = 0;
    // Removes every line of the key in the section.
    virtual void DeleteKey(const String& Section, const String& Ident) = 0;
    virtual void UpdateFile() = 0;

    // A section exists only while it holds at least one key.
    virtual bool SectionExists(const String& Section);
    virtual bool ValueExists(const String& Section, const String& Ident);
    // The 1-based line of the key in the text as last read or written (0
    // when missing), so that a message about a value can say where it stands.
    Integer KeyLine(const String& Section, const String& Ident) const;

protected:
    std::unique_ptr<detail::IniData> data_;

private:
    String fileName_;
};

// The text of an INI file in memory. Created with a file name it reads the
// file when it exists; UpdateFile writes the text back only when a change
// was made since it was read or last written.
class TMemIniFile : public TCustomIniFile {
public:
    explicit TMemIniFile(const String& FileName, TEncoding* AEncoding = nullptr);
    ~TMemIniFile() override;

    String ReadString(const String& Section, const String& Ident, const String& Default) override;
    void WriteString(const String& Section, const String& Ident, const String& Value) override;
    using TCustomIniFile::ReadSection;
    using TCustomIniFile::ReadSections;
    using TCustomIniFile::ReadSectionValues;
    void ReadSection(const String& Section, TStrings* Strings) override;
    void ReadSections(TStrings* Strings) override;
    void ReadSectionValues(const String& Section, TStrings* Strings) override;
    void EraseSection(const String& Section) override;
    void DeleteKey(const String& Section, const String& Ident) override;
    // Writes to FileName when modified (nothing with an empty FileName);
    // raises EFCreateError when the file cannot be written.
    void UpdateFile() override;
    bool SectionExists(const String& Section) override;
    bool ValueExists(const String& Section, const String& Ident) override;

    // The whole text, one line per entry, comments included.
    void GetStrings(TStrings* List);
    void GetStrings(TStrings& List) { GetStrings(&List); }
    // Replaces the content by the lines of List; counts as a change.
    void SetStrings(const TStrings* List);
    void SetStrings(const TStrings& List) { SetStrings(&List); }
    // Replaces the content by the text from Stream's position to its end,
    // read as a file is (its encoding kept, not a change).
    void LoadFromStream(TStream& Stream, TEncoding* AEncoding = nullptr);
    void Clear();
    bool Modified() const;
    TEncoding* Encoding() const;
    void SetEncoding(TEncoding* Value);
};

// An INI file on disk. Every write that changes a value goes straight to the
// file (raising EIniFileException when it cannot be written); reading never
// writes, and a change made to the file by someone else is picked up by the
// next call. UpdateFile has nothing left to flush.
class TIniFile : public TCustomIniFile {
public:
    explicit TIniFile(const String& FileName);
    ~TIniFile() override;

    String ReadString(const String& Section, const String& Ident, const String& Default) override;
    void WriteString(const String& Section, const String& Ident, const String& Value) override;
    using TCustomIniFile::ReadSection;
    using TCustomIniFile::ReadSections;
    using TCustomIniFile::ReadSectionValues;
    void ReadSection(const String& Section, TStrings* Strings) override;
    void ReadSections(TStrings* Strings) override;
    void ReadSectionValues(const String& Section, TStrings* Strings) override;
    void EraseSection(const String& Section) override;
    void DeleteKey(const String& Section, const String& Ident) override;
    void UpdateFile() override;
    bool SectionExists(const String& Section) override;
    bool ValueExists(const String& Section, const String& Ident) override;

private:
    void refresh();
    void flush();
    Int64 stamp_[3] = {-1, -1, -1};
};

} // namespace kx
