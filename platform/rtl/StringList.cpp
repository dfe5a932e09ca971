/*
 * Keeps lists of strings with an attached object each, and converts them to and from line text,
 * delimited text and name=value pairs. TStrings builds these on a few primitives such as Get,
 * Insert, Delete and Clear, while TStringList supplies the storage and replaces the slower
 * defaults. On a sorted list, adding and searching go through Find, which depends on the items
 * being in CompareStrings order, so operations that place a string by index are refused. Changes
 * are bracketed by Changing and Changed; an open BeginUpdate holds both back so that a batch
 * reports once. Loading remembers the encoding and byte order mark setting for a later save.
 */
#include "platform/rtl/StringList.h"

#include <algorithm>
#include <numeric>

#include "platform/rtl/Streams.h"
#include "platform/rtl/Scope.h"
#include "platform/rtl/SysUtils.h"

namespace kx {

namespace {
constexpr const char* kIndexError = "List index out of bounds (%d)";
constexpr const char* kSortedError = "Operation not allowed on sorted list";
constexpr const char* kDuplicateError = "String list does not allow duplicates";

// The cast matters where char is signed: bytes from 0x80 up would be negative and count as blanks.
// A null character is treated as text.
bool isBlankChar(char c) { return c != '\0' && static_cast<unsigned char>(c) <= ' '; }
} // namespace

// ---- TStrings ----

void TStrings::Error(const String& Msg, Integer Data) { throw EStringListError(Format(Msg, Data)); }

Integer TStrings::Add(const String& S) {
    Integer index = GetCount();
    Insert(index, S);
    return index;
}

Integer TStrings::AddObject(const String& S, TObject* AObject) {
    Integer index = Add(S);
    PutObject(index, AObject);
    return index;
}

void TStrings::InsertObject(Integer Index, const String& S, TObject* AObject) {
    Insert(Index, S);
    PutObject(Index, AObject);
}

void TStrings::Put(Integer Index, const String& S) {
    // Delete drops the entry together with its object pointer, so the pointer is fetched first and
    // attached again by InsertObject.
    TObject* o = GetObject(Index);
    Delete(Index);
    InsertObject(Index, S, o);
}

TObject* TStrings::GetObject(Integer) const { return nullptr; }
void TStrings::PutObject(Integer, TObject*) {}
void TStrings::SetUpdateState(bool) {}

void TStrings::Exchange(Integer Index1, Integer Index2) {
    BeginUpdate();
    // Both entries are read before the first Put, which overwrites one of them.
    String s1 = Get(Index1), s2 = Get(Index2);
    TObject* o1 = GetObject(Index1);
    TObject* o2 = GetObject(Index2);
    Put(Index1, s2);
    Put(Index2, s1);
    PutObject(Index1, o2);
    PutObject(Index2, o1);
    EndUpdate();
}

void TStrings::Move(Integer CurIndex, Integer NewIndex) {
    if (CurIndex == NewIndex) return;
    BeginUpdate();
    String s = Get(CurIndex);
    TObject* o = GetObject(CurIndex);
    // Detaching the object first keeps a list that owns its objects from freeing it in Delete; it
    // is attached again at the new place.
    PutObject(CurIndex, nullptr);
    Delete(CurIndex);
    InsertObject(NewIndex, s, o);
    EndUpdate();
}

Integer TStrings::CompareStrings(const String& S1, const String& S2) const { return CompareText(S1, S2); }

Integer TStrings::IndexOf(const String& S) const {
    for (Integer i = 0, n = GetCount(); i < n; ++i)
        if (CompareStrings(Get(i), S) == 0) return i;
    return -1;
}

Integer TStrings::IndexOfName(const String& Name) const {
    for (Integer i = 0, n = GetCount(); i < n; ++i) {
        String s = Get(i);
        // The name ends at the first separator: "a=b=c" has the name "a" and the value "b=c".
        // Lines without a separator are passed over.
        size_t p = s.find(nameValueSeparator_);
        if (p != String::npos && CompareStrings(s.substr(0, p), Name) == 0) return i;
    }
    return -1;
}

Integer TStrings::IndexOfObject(const TObject* AObject) const {
    for (Integer i = 0, n = GetCount(); i < n; ++i)
        if (GetObject(i) == AObject) return i;
    return -1;
}

void TStrings::AddStrings(const TStrings& Strings) {
    // Adding to a sorted list shifts entries, so reading from the same list while adding could
    // repeat or miss some. A separate copy stays still.
    if (&Strings == this) {
        TStringList copy;
        copy.AddStrings(Strings);
        AddStrings(copy);
        return;
    }
    BeginUpdate();
    for (Integer i = 0, n = Strings.GetCount(); i < n; ++i) AddObject(Strings.Get(i), Strings.GetObject(i));
    EndUpdate();
}

void TStrings::Assign(const TStrings& Source) {
    if (&Source == this) return;
    BeginUpdate();
    Clear();
    // The text settings travel with the content, so the copy produces the same text and delimited
    // forms as Source.
    lineBreak_ = Source.lineBreak_;
    nameValueSeparator_ = Source.nameValueSeparator_;
    delimiter_ = Source.delimiter_;
    quoteChar_ = Source.quoteChar_;
    strictDelimiter_ = Source.strictDelimiter_;
    encoding_ = Source.encoding_;
    writeBOM_ = Source.writeBOM_;
    AddStrings(Source);
    EndUpdate();
}

bool TStrings::Equals(const TStrings& Strings) const {
    Integer n = GetCount();
    if (n != Strings.GetCount()) return false;
    for (Integer i = 0; i < n; ++i)
        if (Get(i) != Strings.Get(i)) return false;
    return true;
}

void TStrings::BeginUpdate() {
    // The state changes before the count rises, because TStringList::Changing reports only while
    // the count is 0. EndUpdate mirrors this by lowering the count first. Nested pairs therefore
    // report at the outermost level alone.
    if (updateCount_ == 0) SetUpdateState(true);
    ++updateCount_;
}

void TStrings::EndUpdate() {
    // An unmatched call is ignored, so the count cannot go negative.
    if (updateCount_ <= 0) return;
    if (--updateCount_ == 0) SetUpdateState(false);
}

String TStrings::GetTextStr() const {
    String out;
    for (Integer i = 0, n = GetCount(); i < n; ++i) {
        out += Get(i);
        // The last line gets a break too. SetTextStr does not turn that final break into an extra
        // empty line, so the text reads back as the same number of lines.
        out += lineBreak_;
    }
    return out;
}

void TStrings::SetTextStr(const String& Value) {
    BeginUpdate();
    // Add can raise, for example on a forbidden duplicate; the update is closed even then, or the
    // list would stay silent for good.
    TScopeExit updated([&] { EndUpdate(); });
    Clear();
    size_t i = 0, n = Value.size();
    while (i < n) {
        size_t start = i;
        while (i < n && Value[i] != '\r' && Value[i] != '\n') ++i;
        Add(Value.substr(start, i - start));
        // CR LF counts as one break, and a lone CR or LF as one as well: "a\r\n\r\nb" gives "a",
        // "" and "b".
        if (i < n && Value[i] == '\r') {
            ++i;
            if (i < n && Value[i] == '\n') ++i;
        } else if (i < n) {
            ++i;
        }
    }
}

String TStrings::Names(Integer Index) const {
    String s = Get(Index);
    size_t p = s.find(nameValueSeparator_);
    return p == String::npos ? String() : s.substr(0, p);
}

String TStrings::Values(const String& Name) const {
    Integer i = IndexOfName(Name);
    // A missing name and an entry with an empty value both give an empty string; IndexOfName tells
    // them apart.
    return i < 0 ? String() : ValueFromIndex(i);
}

void TStrings::SetValues(const String& Name, const String& Value) {
    Integer i = IndexOfName(Name);
    // An empty value removes the entry instead of storing "Name=", and does nothing when the name
    // is absent.
    if (!Value.empty()) {
        if (i < 0) i = Add(String());
        Put(i, Name + nameValueSeparator_ + Value);
    } else if (i >= 0) {
        Delete(i);
    }
}

String TStrings::ValueFromIndex(Integer Index) const {
    String s = Get(Index);
    size_t p = s.find(nameValueSeparator_);
    return p == String::npos ? String() : s.substr(p + 1);
}

void TStrings::SetValueFromIndex(Integer Index, const String& Value) {
    if (!Value.empty()) {
        // A negative index appends a new line. It has no name yet, so the value 5 is stored as
        // "=5".
        if (Index < 0) Index = Add(String());
        Put(Index, Names(Index) + nameValueSeparator_ + Value);
    } else if (Index >= 0) {
        Delete(Index);
    }
}

String TStrings::delimitedText(char delimiter, char quoteChar, bool strict) const {
    Integer n = GetCount();
    // A single empty string is written as two quote characters, since an empty result already
    // stands for an empty list.
    if (n == 1 && Get(0).empty()) return String(2, quoteChar);
    String out;
    for (Integer i = 0; i < n; ++i) {
        String s = Get(i);
        bool quote = false;
        // Quotes are added where the parser would otherwise split or misread the entry. In strict
        // mode blanks are ordinary text and need none.
        for (char c : s)
            if (c == quoteChar || c == delimiter || c == '\0' || (!strict && static_cast<unsigned char>(c) <= ' ')) {
                quote = true;
                break;
            }
        if (i > 0) out += delimiter;
        if (quote) {
            out += quoteChar;
            for (char c : s) {
                out += c;
                // A quote inside the entry is doubled: with comma and double quote, the entries a
                // b and c"d become "a b","c""d".
                if (c == quoteChar) out += c;
            }
            out += quoteChar;
        } else {
            out += s;
        }
    }
    return out;
}

String TStrings::DelimitedText() const { return delimitedText(delimiter_, quoteChar_, strictDelimiter_); }

void TStrings::SetDelimitedText(const String& Value) { setDelimitedText(Value, delimiter_, quoteChar_, strictDelimiter_); }

// Parses what delimitedText writes. Outside strict mode blanks separate entries as well as the
// delimiter: "a b,c" gives three entries. Value must not be a string that Clear or Add changes.
void TStrings::setDelimitedText(const String& Value, char delimiter, char quote, bool strict) {
    BeginUpdate();
    TScopeExit updated([&] { EndUpdate(); });
    Clear();
    const size_t n = Value.size();
    size_t i = 0;
    auto skipBlanks = [&] {
        if (!strict)
            while (i < n && isBlankChar(Value[i])) ++i;
    };
    skipBlanks();
    while (i < n) {
        String s;
        if (Value[i] == quote) {
            ++i;
            while (i < n) {
                if (Value[i] == quote) {
                    ++i;
                    // A second quote right after the first stands for one literal quote; a lone
                    // one closes the entry. A missing closing quote lets the entry run to the end
                    // of Value.
                    if (i >= n || Value[i] != quote) break;
                }
                s += Value[i++];
            }
        } else {
            size_t start = i;
            while (i < n && Value[i] != delimiter && (strict || !isBlankChar(Value[i]))) ++i;
            s = Value.substr(start, i - start);
        }
        Add(s);
        skipBlanks();
        if (i < n && Value[i] == delimiter) {
            ++i;
            // A delimiter at the very end announces one more, empty entry: "a," gives "a" and "".
            // The loop would stop before adding it.
            if (i >= n) Add(String());
            skipBlanks();
        }
    }
}

String TStrings::CommaText() const { return delimitedText(',', '"', false); }

void TStrings::SetCommaText(const String& Value) { setDelimitedText(Value, ',', '"', false); }

void TStrings::LoadFromStream(TStream& Stream, TEncoding* AEncoding) {
    // Loading starts at the current position, not at the beginning of the stream.
    Int64 size = Stream.Size() - Stream.Position();
    TBytes bytes;
    if (size > 0) {
        bytes.resize(static_cast<size_t>(size));
        size_t got = 0;
        while (got < bytes.size()) {
            Integer want = static_cast<Integer>(std::min<size_t>(bytes.size() - got, 1 << 30));
            Integer n = Stream.Read(bytes.data() + got, want);
            if (n <= 0) break;
            got += static_cast<size_t>(n);
        }
        // Read may deliver less than Size promised, so the buffer is cut to the bytes that
        // arrived; otherwise trailing zeros would be decoded as text.
        bytes.resize(got);
    }
    TEncoding* enc = AEncoding;
    size_t mark = TEncoding::GetBufferEncoding(bytes, enc);
    String text;
    // With no encoding passed in or found by GetBufferEncoding, DecodeText picks one and hands it
    // back through enc.
    if (enc == nullptr) {
        text = DecodeText(bytes.data(), bytes.size(), &enc);
    } else {
        text = enc->GetString(bytes.data() + mark, bytes.size() - mark);
    }
    encoding_ = enc;
    // An encoding without a preamble says nothing about the mark, so the earlier setting is kept
    // in that case.
    if (!enc->GetPreamble().empty()) writeBOM_ = mark > 0 || AEncoding != nullptr;
    SetTextStr(text);
}

void TStrings::LoadFromFile(const String& FileName, TEncoding* AEncoding) {
    TFileStream f(FileName, fmOpenRead | fmShareDenyWrite);
    LoadFromStream(f, AEncoding);
}

void TStrings::SaveToStream(TStream& Stream, TEncoding* AEncoding) const {
    String text = GetTextStr();
    bool bom = writeBOM_;
    // An encoding passed by the caller wins; otherwise the one remembered from the last load takes
    // part in the choice.
    TEncoding* enc = AEncoding ? AEncoding : ChooseTextEncoding(text, encoding_, writeBOM_, bom);
    if (bom) {
        TBytes preamble = enc->GetPreamble();
        if (!preamble.empty()) Stream.WriteBuffer(preamble.data(), static_cast<Integer>(preamble.size()));
    }
    TBytes bytes = enc->GetBytes(text);
    size_t done = 0;
    while (done < bytes.size()) {
        Integer n = static_cast<Integer>(std::min<size_t>(bytes.size() - done, 1 << 30));
        Stream.WriteBuffer(bytes.data() + done, n);
        done += static_cast<size_t>(n);
    }
}

void TStrings::SaveToFile(const String& FileName, TEncoding* AEncoding) const {
    TFileStream f(FileName, fmCreate);
    SaveToStream(f, AEncoding);
}

// ---- TStringList ----

TStringList::~TStringList() {
    // The handlers go first, so that nothing which runs during destruction reports a change on a
    // list that is being torn down.
    OnChange = nullptr;
    OnChanging = nullptr;
    if (ownsObjects_) {
        std::vector<Item> items;
        // The items are moved out before their objects are freed: an object whose destructor looks
        // at this list finds it empty, not full of dangling pointers. Clear does the same.
        items.swap(items_);
        for (auto& it : items) delete it.O;
    }
}

void TStringList::checkIndex(Integer Index) const {
    if (Index < 0 || Index >= GetCount()) Error(kIndexError, Index);
}

void TStringList::Changed() {
    // Inside an update nothing is reported; SetUpdateState calls this once the outermost EndUpdate
    // has brought the count to 0.
    if (UpdateCount() == 0 && OnChange) OnChange(this);
}

void TStringList::Changing() {
    if (UpdateCount() == 0 && OnChanging) OnChanging(this);
}

void TStringList::SetUpdateState(bool Updating) {
    if (Updating) Changing();
    else Changed();
}

Integer TStringList::CompareStrings(const String& S1, const String& S2) const {
    // This one comparison defines both order and equality for Find, IndexOf and Sort, so a sorted
    // list has to be sorted again when caseSensitive_ changes.
    return caseSensitive_ ? CompareStr(S1, S2) : CompareText(S1, S2);
}

String TStringList::Get(Integer Index) const {
    checkIndex(Index);
    return items_[static_cast<size_t>(Index)].S;
}

TObject* TStringList::GetObject(Integer Index) const {
    checkIndex(Index);
    return items_[static_cast<size_t>(Index)].O;
}

void TStringList::Put(Integer Index, const String& S) {
    // Replacing a string in place could break the order that Find searches by. PutObject has no
    // such check, since objects play no part in the order.
    if (sorted_) Error(kSortedError, 0);
    checkIndex(Index);
    Changing();
    items_[static_cast<size_t>(Index)].S = S;
    Changed();
}

void TStringList::PutObject(Integer Index, TObject* AObject) {
    checkIndex(Index);
    Changing();
    // The previous object is not freed, even when the list owns its objects; Move in the base
    // class relies on this to detach one.
    items_[static_cast<size_t>(Index)].O = AObject;
    Changed();
}

// Does no checking of its own: Index must be 0 to Count, and on a sorted list it must be the place
// Find returned.
void TStringList::insertItem(Integer Index, const String& S, TObject* AObject) {
    Changing();
    items_.insert(items_.begin() + Index, Item{S, AObject});
    Changed();
}

Integer TStringList::Add(const String& S) { return AddObject(S, nullptr); }

Integer TStringList::AddObject(const String& S, TObject* AObject) {
    Integer index;
    if (!sorted_) {
        index = GetCount();
    } else if (Find(S, index)) {
        // The existing entry stays as it is and AObject is not stored, so it remains the caller's
        // to free.
        if (duplicates_ == dupIgnore) return index;
        if (duplicates_ == dupError) Error(kDuplicateError, 0);
    }
    insertItem(index, S, AObject);
    return index;
}

void TStringList::Insert(Integer Index, const String& S) { InsertObject(Index, S, nullptr); }

void TStringList::InsertObject(Integer Index, const String& S, TObject* AObject) {
    if (sorted_) Error(kSortedError, 0);
    // Index equal to Count is allowed and appends.
    if (Index < 0 || Index > GetCount()) Error(kIndexError, Index);
    insertItem(Index, S, AObject);
}

void TStringList::Delete(Integer Index) {
    checkIndex(Index);
    Changing();
    TObject* o = items_[static_cast<size_t>(Index)].O;
    items_.erase(items_.begin() + Index);
    // The entry is already gone when the object is freed, so its destructor cannot reach itself
    // through the list.
    if (ownsObjects_) delete o;
    Changed();
}

void TStringList::Clear() {
    // Clearing an empty list raises no change events.
    if (items_.empty()) return;
    Changing();
    std::vector<Item> items;
    items.swap(items_);
    if (ownsObjects_)
        for (auto& it : items) delete it.O;
    Changed();
}

void TStringList::Exchange(Integer Index1, Integer Index2) {
    checkIndex(Index1);
    checkIndex(Index2);
    Changing();
    std::swap(items_[static_cast<size_t>(Index1)], items_[static_cast<size_t>(Index2)]);
    Changed();
}

void TStringList::Move(Integer CurIndex, Integer NewIndex) {
    if (CurIndex == NewIndex) return;
    if (sorted_) Error(kSortedError, 0);
    checkIndex(CurIndex);
    checkIndex(NewIndex);
    Changing();
    Item it = std::move(items_[static_cast<size_t>(CurIndex)]);
    items_.erase(items_.begin() + CurIndex);
    // NewIndex is the place after the removal: moving 0 to 2 in a, b, c, d gives b, c, a, d. Both
    // indexes were checked against the full count, so the insertion point is still valid after the
    // erase.
    items_.insert(items_.begin() + NewIndex, std::move(it));
    Changed();
}

// Binary search, meaningful only while the items are in CompareStrings order. Index receives the
// match, or on failure the place where S would keep the order.
bool TStringList::Find(const String& S, Integer& Index) const {
    Integer lo = 0, hi = GetCount() - 1;
    bool found = false;
    while (lo <= hi) {
        Integer mid = lo + (hi - lo) / 2;
        Integer c = CompareStrings(items_[static_cast<size_t>(mid)].S, S);
        if (c < 0) {
            lo = mid + 1;
        } else {
            hi = mid - 1;
            if (c == 0) {
                found = true;
                // Where equal strings cannot be expected, the first hit ends the search, since lo
                // now exceeds hi. With dupAccept it continues to the left: looking for "b" in a,
                // b, b, c ends at 1, the first of the equals.
                if (duplicates_ != dupAccept) lo = mid;
            }
        }
    }
    Index = lo;
    return found;
}

Integer TStringList::IndexOf(const String& S) const {
    if (sorted_) {
        Integer i;
        return Find(S, i) ? i : -1;
    }
    // In place: the base class would copy every line through Get.
    for (size_t i = 0; i < items_.size(); ++i)
        if (CompareStrings(items_[i].S, S) == 0) return static_cast<Integer>(i);
    return -1;
}

Integer TStringList::IndexOfName(const String& Name) const {
    const char sep = NameValueSeparator();
    for (size_t i = 0; i < items_.size(); ++i) {
        const String& s = items_[i].S;
        size_t p = s.find(sep);
        // Comparing lengths first avoids building a substring for most lines, and it rejects lines
        // without a separator, as npos equals no name length.
        if (p == Name.size() && CompareStrings(s.substr(0, p), Name) == 0) return static_cast<Integer>(i);
    }
    return -1;
}

void TStringList::CustomSort(const TStringListSortCompare& Compare) {
    // A list marked as sorted is left alone, so callers that need a new order must clear sorted_
    // first.
    if (sorted_ || GetCount() < 2 || !Compare) return;
    Changing();
    std::vector<Integer> order(items_.size());
    std::iota(order.begin(), order.end(), 0);
    // Positions are sorted rather than items, because Compare looks entries up by index and the
    // list must hold still meanwhile. For c, a, b the order becomes 1, 2, 0. Equal entries keep
    // their relative order.
    std::stable_sort(order.begin(), order.end(), [&](Integer a, Integer b) { return Compare(this, a, b) < 0; });
    std::vector<Item> sorted;
    sorted.reserve(items_.size());
    for (Integer i : order) sorted.push_back(std::move(items_[static_cast<size_t>(i)]));
    items_.swap(sorted);
    Changed();
}

void TStringList::Sort() {
    CustomSort([](TStringList* list, Integer a, Integer b) {
        return list->CompareStrings(list->items_[static_cast<size_t>(a)].S, list->items_[static_cast<size_t>(b)].S);
    });
}

void TStringList::SetSorted(bool Value) {
    if (sorted_ == Value) return;
    // Sorting comes before the flag is set, as CustomSort does nothing on a sorted list.
    // Duplicates already present are kept, and turning the flag off leaves the order as it is.
    if (Value) Sort();
    sorted_ = Value;
}

void TStringList::SetCaseSensitive(bool Value) {
    if (caseSensitive_ == Value) return;
    caseSensitive_ = Value;
    if (sorted_) {
        // Clearing the flag makes SetSorted see a change and sort again under the new comparison.
        sorted_ = false;
        SetSorted(true);
    }
}

void TStringList::SetCapacity(Integer NewCapacity) {
    if (NewCapacity < GetCount()) Error("List capacity out of bounds (%d)", NewCapacity);
    // reserve does not shrink, so a value between the count and the present capacity changes
    // nothing.
    items_.reserve(static_cast<size_t>(NewCapacity));
}

void TStringList::Assign(const TStrings& Source) {
    if (&Source == this) return;
    if (const auto* list = dynamic_cast<const TStringList*>(&Source)) {
        BeginUpdate();
        Clear();
        caseSensitive_ = list->caseSensitive_;
        duplicates_ = list->duplicates_;
        // The flag can be set directly because the list is empty here; the strings then arrive
        // through AddObject, which places them in order. ownsObjects_ is not taken over, though
        // the object pointers are.
        sorted_ = list->sorted_;
        TStrings::Assign(Source);
        EndUpdate();
        return;
    }
    TStrings::Assign(Source);
}

} // namespace kx
