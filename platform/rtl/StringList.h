// The class library's string lists: the abstract TStrings, whose storage a
// descendant provides by overriding Get / Put / GetCount / Insert / Delete /
// Clear (and GetObject / PutObject), and TStringList.
//
// Text files: LoadFromStream / LoadFromFile take the encoding from a
// byte-order mark (UTF-8, UTF-16 LE/BE), else UTF-8 when the bytes are valid
// UTF-8, else Windows-1252, and remember it (Encoding(), WriteBOM()).
// SaveToStream / SaveToFile without an encoding write in the remembered one;
// a list that was never loaded, or was loaded as ANSI and now holds a
// character outside it, writes Windows-1252 ("ANSI") when every character is
// representable there and UTF-8 with a byte-order mark when not, so that no
// text is lost.
#pragma once

#include <functional>
#include <vector>

#include "platform/rtl/Object.h"
#include "platform/rtl/Encoding.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Types.h"

namespace kx {

class TStream;

class TStrings : public TObject {
public:
    TStrings() = default;

    // ---- Operations a descendant may replace ----
    virtual Integer Add(const String& S);
    virtual Integer AddObject(const String& S, TObject* AObject);
    virtual void Insert(Integer Index, const String& S) = 0;
    virtual void InsertObject(Integer Index, const String& S, TObject* AObject);
    virtual void Delete(Integer Index) = 0;
    virtual void Clear() = 0;
    virtual void Exchange(Integer Index1, Integer Index2);
    virtual void Move(Integer CurIndex, Integer NewIndex);
    // The first line equal to S (case-insensitively unless the list says otherwise), or -1.
    virtual Integer IndexOf(const String& S) const;
    virtual Integer IndexOfName(const String& Name) const;
    virtual Integer IndexOfObject(const TObject* AObject) const;
    virtual void Assign(const TStrings& Source);
    void AddStrings(const TStrings& Strings);
    bool Equals(const TStrings& Strings) const;

    void BeginUpdate();
    void EndUpdate();
    Integer UpdateCount() const { return updateCount_; }

    // ---- Properties ----
    Integer Count() const { return GetCount(); }
    String Strings(Integer Index) const { return Get(Index); }
    void SetStrings(Integer Index, const String& S) { Put(Index, S); }
    String operator[](Integer Index) const { return Get(Index); }
    TObject* Objects(Integer Index) const { return GetObject(Index); }
    void SetObjects(Integer Index, TObject* AObject) { PutObject(Index, AObject); }

    // Lines joined with LineBreak, each line followed by one.
    String Text() const { return GetTextStr(); }
    // Splits at CR LF, LF or CR; a final line break adds no empty line.
    void SetText(const String& Value) { SetTextStr(Value); }
    const String& LineBreak() const { return lineBreak_; }
    void SetLineBreak(const String& Value) { lineBreak_ = Value; }

    // Name=Value lines, split at the first NameValueSeparator. A line without
    // one has an empty name and an empty value.
    String Names(Integer Index) const;
    String Values(const String& Name) const;
    // An empty Value deletes the line; a new name is added at the end.
    void SetValues(const String& Name, const String& Value);
    String ValueFromIndex(Integer Index) const;
    void SetValueFromIndex(Integer Index, const String& Value);
    char NameValueSeparator() const { return nameValueSeparator_; }
    void SetNameValueSeparator(char Value) { nameValueSeparator_ = Value; }

    // Items joined by Delimiter; an item holding blanks, control characters,
    // the delimiter or QuoteChar is quoted with QuoteChar (doubled inside).
    // Reading splits also at blanks unless StrictDelimiter.
    String DelimitedText() const;
    void SetDelimitedText(const String& Value);
    String CommaText() const;
    void SetCommaText(const String& Value);
    char Delimiter() const { return delimiter_; }
    void SetDelimiter(char Value) { delimiter_ = Value; }
    char QuoteChar() const { return quoteChar_; }
    void SetQuoteChar(char Value) { quoteChar_ = Value; }
    bool StrictDelimiter() const { return strictDelimiter_; }
    void SetStrictDelimiter(bool Value) { strictDelimiter_ = Value; }

    virtual Integer Capacity() const { return GetCount(); }
    virtual void SetCapacity(Integer) {}

    // ---- Files (see the top of this header for the encoding rules) ----
    // Reads from the stream's current position to its end.
    virtual void LoadFromStream(TStream& Stream, TEncoding* AEncoding = nullptr);
    void LoadFromStream(TStream* Stream, TEncoding* AEncoding = nullptr) { LoadFromStream(*Stream, AEncoding); }
    virtual void LoadFromFile(const String& FileName, TEncoding* AEncoding = nullptr);
    virtual void SaveToStream(TStream& Stream, TEncoding* AEncoding = nullptr) const;
    void SaveToStream(TStream* Stream, TEncoding* AEncoding = nullptr) const { SaveToStream(*Stream, AEncoding); }
    virtual void SaveToFile(const String& FileName, TEncoding* AEncoding = nullptr) const;
    // The encoding of the last load, null before one.
    TEncoding* Encoding() const { return encoding_; }
    bool WriteBOM() const { return writeBOM_; }
    void SetWriteBOM(bool Value) { writeBOM_ = Value; }

    // ---- For descendants ----
    virtual String Get(Integer Index) const = 0;
    virtual Integer GetCount() const = 0;
    virtual void Put(Integer Index, const String& S);
    virtual TObject* GetObject(Integer Index) const;
    virtual void PutObject(Integer Index, TObject* AObject);

protected:
    // Called with true when the first BeginUpdate starts and false when the last EndUpdate ends.
    virtual void SetUpdateState(bool Updating);
    virtual String GetTextStr() const;
    virtual void SetTextStr(const String& Value);
    // The comparison IndexOf and IndexOfName use: ASCII case-insensitive here.
    virtual Integer CompareStrings(const String& S1, const String& S2) const;
    [[noreturn]] static void Error(const String& Msg, Integer Data);

private:
    String delimitedText(char Delimiter, char QuoteChar, bool Strict) const;
    void setDelimitedText(const String& Value, char Delimiter, char QuoteChar, bool Strict);

    Integer updateCount_ = 0;
    String lineBreak_ = "\r\n";
    char nameValueSeparator_ = '=';
    char delimiter_ = ',';
    char quoteChar_ = '"';
    bool strictDelimiter_ = false;
    TEncoding* encoding_ = nullptr;
    bool writeBOM_ = true;
};

enum TDuplicates { dupIgnore, dupAccept, dupError };

class TStringList;
// Negative when the item at Index1 sorts before the one at Index2.
using TStringListSortCompare = std::function<Integer(TStringList* List, Integer Index1, Integer Index2)>;

class TStringList : public TStrings {
public:
    TStringList() = default;
    explicit TStringList(bool AOwnsObjects) : ownsObjects_(AOwnsObjects) {}
    ~TStringList() override;

    // In a sorted list Add inserts at the sorted place (subject to
    // Duplicates) and Insert / Put / Move raise EStringListError.
    Integer Add(const String& S) override;
    Integer AddObject(const String& S, TObject* AObject) override;
    void Insert(Integer Index, const String& S) override;
    void InsertObject(Integer Index, const String& S, TObject* AObject) override;
    void Delete(Integer Index) override;
    void Clear() override;
    void Exchange(Integer Index1, Integer Index2) override;
    void Move(Integer CurIndex, Integer NewIndex) override;
    Integer IndexOf(const String& S) const override;
    Integer IndexOfName(const String& Name) const override;
    void Assign(const TStrings& Source) override;

    // Binary search of a sorted list: true when found, Index the match or
    // the place S would be inserted.
    bool Find(const String& S, Integer& Index) const;
    virtual void Sort();
    virtual void CustomSort(const TStringListSortCompare& Compare);

    bool Sorted() const { return sorted_; }
    void SetSorted(bool Value);
    TDuplicates Duplicates() const { return duplicates_; }
    void SetDuplicates(TDuplicates Value) { duplicates_ = Value; }
    bool CaseSensitive() const { return caseSensitive_; }
    void SetCaseSensitive(bool Value);
    bool OwnsObjects() const { return ownsObjects_; }
    void SetOwnsObjects(bool Value) { ownsObjects_ = Value; }

    Integer Capacity() const override { return static_cast<Integer>(items_.capacity()); }
    void SetCapacity(Integer NewCapacity) override;

    String Get(Integer Index) const override;
    Integer GetCount() const override { return static_cast<Integer>(items_.size()); }
    void Put(Integer Index, const String& S) override;
    TObject* GetObject(Integer Index) const override;
    void PutObject(Integer Index, TObject* AObject) override;

    TNotifyEvent OnChange;
    TNotifyEvent OnChanging;

protected:
    void SetUpdateState(bool Updating) override;
    Integer CompareStrings(const String& S1, const String& S2) const override;
    virtual void Changed();
    virtual void Changing();

private:
    struct Item {
        String S;
        TObject* O;
    };
    void insertItem(Integer Index, const String& S, TObject* AObject);
    void checkIndex(Integer Index) const;

    std::vector<Item> items_;
    bool sorted_ = false;
    bool caseSensitive_ = false;
    bool ownsObjects_ = false;
    TDuplicates duplicates_ = dupIgnore;
};

} // namespace kx
