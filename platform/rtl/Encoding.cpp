/*
 * Converts text between UTF-8 and UTF-16 or Windows-1252, and picks an encoding for reading or
 * writing bytes. The UTF-8 readers here go through DecodeUTF8, which moves on by at least one byte
 * while input is left, so their loops end on damaged text too. AppendUTF8 is its counterpart for
 * writing. The encoding objects are thin wrappers over the free conversion functions, and
 * DecodeText chooses among them by byte-order mark first and content second. The shared state is
 * one constant object per encoding, and callers compare encodings by pointer.
 */
#include "platform/rtl/Encoding.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace kx {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Windows-1252 bytes 0x80-0x9F; the undefined ones keep their C1 value.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// The inverse of the table: U+20AC is at index 0 and gives byte 0x80. A C1 control has a byte here
// only if the table keeps it at its own value, as with U+0081; U+0080 gives -1. U+FFFD is not in
// the table either, so malformed UTF-8 also ends as -1.
int ansiByteOf(char32_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<int>(c);
    for (int i = 0; i < 32; ++i)
        if (kCp1252High[i] == c) return 0x80 + i;
    return -1;
}

// DecodeUTF8 at S[i]; ok is cleared for a malformed sequence (a U+FFFD
// written out takes three bytes, a malformed byte one).
char32_t decodeUTF8(const unsigned char* s, size_t n, size_t& i, bool& ok) {
    const char* p = reinterpret_cast<const char*>(s) + i;
    const char* const start = p;
    const char32_t c = DecodeUTF8(p, reinterpret_cast<const char*>(s) + n);
    i += static_cast<size_t>(p - start);
    ok = !(c == kReplacement && p - start == 1);
    return c;
}

char32_t decodeUTF8(const unsigned char* s, size_t n, size_t& i) {
    bool ok;
    return decodeUTF8(s, n, i, ok);
}

// Joins a high and a low surrogate into one code point: D83D DE00 gives 0x10000 + (0x3D << 10) +
// 0x200 = 0x1F600. A high surrogate without a low one after it becomes U+FFFD and the next unit is
// read afresh, so a lone surrogate never swallows its neighbour. unitAt hides where the units come
// from, and is called only with indexes below count.
template <typename Unit>
String utf16UnitsToUTF8(Unit unitAt, size_t count) {
    String out;
    out.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        char32_t u = unitAt(i);
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < count) {
            char32_t lo = unitAt(i + 1);
            if (lo >= 0xDC00 && lo <= 0xDFFF) {
                AppendUTF8(out, 0x10000 + ((u - 0xD800) << 10) + (lo - 0xDC00));
                ++i;
                continue;
            }
        }
        AppendUTF8(out, u >= 0xD800 && u <= 0xDFFF ? kReplacement : u);
    }
    return out;
}

TBytes utf16Bytes(const String& s, bool bigEndian) {
    WideString w = UTF8ToUTF16(s);
    TBytes out(w.size() * 2);
    for (size_t i = 0; i < w.size(); ++i) {
        Byte lo = static_cast<Byte>(w[i] & 0xFF), hi = static_cast<Byte>(w[i] >> 8);
        out[2 * i] = bigEndian ? hi : lo;
        out[2 * i + 1] = bigEndian ? lo : hi;
    }
    return out;
}

String utf16String(const Byte* b, size_t count, bool bigEndian) {
    size_t units = count / 2;
    String out = utf16UnitsToUTF8(
        [&](size_t i) -> char32_t {
            return bigEndian ? (char32_t{b[2 * i]} << 8) | b[2 * i + 1] : (char32_t{b[2 * i + 1]} << 8) | b[2 * i];
        },
        units);
    // An odd byte at the end cannot form a unit, so it shows up as one U+FFFD instead of
    // vanishing.
    if (count % 2) AppendUTF8(out, kReplacement);
    return out;
}

class TUTF8Encoding final : public TEncoding {
public:
    TBytes GetBytes(const String& S) const override { return TBytes(S.begin(), S.end()); }
    String GetString(const Byte* Bytes, size_t Count) const override {
        const char* p = reinterpret_cast<const char*>(Bytes);
        // Valid text is copied as it stands. Otherwise the bytes are decoded one code point at a
        // time, and each malformed byte becomes a U+FFFD. That takes three bytes in place of one,
        // so the result can outgrow the space reserved.
        if (IsValidUTF8(p, Count)) return String(p, Count);
        String out;
        out.reserve(Count);
        for (size_t i = 0; i < Count;) AppendUTF8(out, decodeUTF8(Bytes, Count, i));
        return out;
    }
    TBytes GetPreamble() const override { return {0xEF, 0xBB, 0xBF}; }
    String EncodingName() const override { return "Unicode (UTF-8)"; }
    UINT CodePage() const override { return 65001; }
};

class TUnicodeEncoding final : public TEncoding {
public:
    explicit TUnicodeEncoding(bool bigEndian) : bigEndian_(bigEndian) {}
    TBytes GetBytes(const String& S) const override { return utf16Bytes(S, bigEndian_); }
    String GetString(const Byte* Bytes, size_t Count) const override { return utf16String(Bytes, Count, bigEndian_); }
    TBytes GetPreamble() const override { return bigEndian_ ? TBytes{0xFE, 0xFF} : TBytes{0xFF, 0xFE}; }
    String EncodingName() const override { return bigEndian_ ? "Unicode (Big-Endian)" : "Unicode"; }
    UINT CodePage() const override { return bigEndian_ ? 1201 : 1200; }

private:
    bool bigEndian_;
};

class TAnsiEncoding final : public TEncoding {
public:
    TBytes GetBytes(const String& S) const override {
        std::string a = UTF8ToAnsi(S);
        return TBytes(a.begin(), a.end());
    }
    String GetString(const Byte* Bytes, size_t Count) const override {
        return AnsiToUTF8(std::string(reinterpret_cast<const char*>(Bytes), Count));
    }
    TBytes GetPreamble() const override { return {}; }
    String EncodingName() const override { return "Western European (Windows)"; }
    UINT CodePage() const override { return 1252; }
};

bool startsWith(const Byte* b, size_t n, const TBytes& mark) {
    // The length test must come before memcmp, which would otherwise read past a buffer shorter
    // than the mark. An empty mark, as ANSI has, counts as no match.
    return !mark.empty() && n >= mark.size() && std::memcmp(b, mark.data(), mark.size()) == 0;
}

} // namespace

char32_t DecodeUTF8(const char*& P, const char* End) {
    if (P >= End) return kReplacement;
    const auto b = static_cast<unsigned char>(*P);
    if (b < 0x80) {
        ++P;
        return b;
    }
    // C0 and C1 could only start overlong forms; F5 and up only values past U+10FFFF.
    const int len = b >= 0xF5 ? 0 : b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC2 ? 2 : 0;
    // The length is checked against End before the continuation bytes are read, so the loop below
    // may index P up to len - 1 freely.
    if (len == 0 || End - P < len) {
        ++P;
        return kReplacement;
    }
    // The mask strips the length bits from the lead byte: 0x1F for two bytes, 0x0F for three, 0x07
    // for four. For E2 82 AC, c goes from 0x2 to 0x82 and then to 0x20AC.
    char32_t c = b & (0xFF >> (len + 1));
    for (int k = 1; k < len; ++k) {
        const auto t = static_cast<unsigned char>(P[k]);
        if ((t & 0xC0) != 0x80) {
            ++P;
            return kReplacement;
        }
        c = (c << 6) | (t & 0x3F);
    }
    // These values can be told only once the whole sequence is put together: E0 80 80 would give
    // 0, an overlong form, and ED A0 80 the surrogate D800. Two-byte forms need no test, as a lead
    // byte of C2 or more already means at least 0x80.
    if ((len == 3 && c < 0x800) || (len == 4 && (c < 0x10000 || c > 0x10FFFF)) || (c >= 0xD800 && c <= 0xDFFF)) {
        ++P;
        return kReplacement;
    }
    P += len;
    return c;
}

size_t UTF8CharLength(const String& S, size_t Index) {
    if (Index >= S.size()) return 0;
    const char* p = S.data() + Index;
    DecodeUTF8(p, S.data() + S.size());
    return static_cast<size_t>(p - (S.data() + Index));
}

// The code point is not checked here, so callers must pass a valid one. A surrogate would be
// written as a three-byte form that DecodeUTF8 then refuses.
void AppendUTF8(String& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Like the three accessors below, this returns the address of one function-local object, built on
// first use. ChooseTextEncoding relies on that address staying the same when it compares
// encodings.
TEncoding* TEncoding::UTF8() {
    static TUTF8Encoding instance;
    return &instance;
}
TEncoding* TEncoding::Unicode() {
    static TUnicodeEncoding instance(false);
    return &instance;
}
TEncoding* TEncoding::BigEndianUnicode() {
    static TUnicodeEncoding instance(true);
    return &instance;
}
TEncoding* TEncoding::ANSI() {
    static TAnsiEncoding instance;
    return &instance;
}

size_t TEncoding::GetBufferEncoding(const Byte* Buffer, size_t Count, TEncoding*& AEncoding) {
    if (AEncoding != nullptr) {
        TBytes mark = AEncoding->GetPreamble();
        return startsWith(Buffer, Count, mark) ? mark.size() : 0;
    }
    for (TEncoding* e : {UTF8(), Unicode(), BigEndianUnicode()}) {
        TBytes mark = e->GetPreamble();
        if (startsWith(Buffer, Count, mark)) {
            AEncoding = e;
            return mark.size();
        }
    }
    return 0;
}

String DecodeText(const Byte* Bytes, size_t Count, TEncoding** Detected) {
    TEncoding* enc = nullptr;
    size_t skip = TEncoding::GetBufferEncoding(Bytes, Count, enc);
    // Without a mark the content decides. Plain ASCII and empty input pass as UTF-8, so ANSI is
    // reported only when some byte sequence is not valid UTF-8. This order matters, because each
    // byte has a meaning in Windows-1252 and a test for that would never fail.
    if (enc == nullptr)
        enc = IsValidUTF8(reinterpret_cast<const char*>(Bytes), Count) ? TEncoding::UTF8() : TEncoding::ANSI();
    if (Detected) *Detected = enc;
    return enc->GetString(Bytes + skip, Count - skip);
}

String DecodeText(const String& Bytes, TEncoding** Detected) {
    return DecodeText(reinterpret_cast<const Byte*>(Bytes.data()), Bytes.size(), Detected);
}

TEncoding* ChooseTextEncoding(const String& Text, TEncoding* Remembered, bool RememberedBOM, bool& WriteBOM) {
    // Only ANSI can fail to hold the text, so the other remembered encodings are kept without
    // looking at it. If text read as ANSI has since gained a character outside the code page, the
    // last line finds the same and returns UTF-8, with WriteBOM set so that a reader can recognise
    // it.
    if (Remembered != nullptr && (Remembered != TEncoding::ANSI() || IsAnsiRepresentable(Text))) {
        WriteBOM = RememberedBOM;
        return Remembered;
    }
    WriteBOM = true;
    return IsAnsiRepresentable(Text) ? TEncoding::ANSI() : TEncoding::UTF8();
}

bool IsValidUTF8(const char* S, size_t Count) {
    const auto* s = reinterpret_cast<const unsigned char*>(S);
    for (size_t i = 0; i < Count;) {
        // Text is mostly ASCII: eight bytes at a time while no high bit is set.
        uint64_t word;
        // memcpy reads the word without needing s + i to be aligned, and the byte order does not
        // matter, as the mask is the same for each byte.
        if (i + 8 <= Count && (std::memcpy(&word, s + i, 8), (word & 0x8080808080808080ull) == 0)) {
            i += 8;
            continue;
        }
        if (s[i] < 0x80) {
            ++i;
            continue;
        }
        bool ok;
        decodeUTF8(s, Count, i, ok);
        if (!ok) return false;
    }
    return true;
}

size_t UTF8Length(const String& S) {
    const auto* s = reinterpret_cast<const unsigned char*>(S.data());
    size_t n = 0;
    // i is moved on by decodeUTF8 itself, while n counts the calls.
    for (size_t i = 0; i < S.size(); ++n) decodeUTF8(s, S.size(), i);
    return n;
}

WideString UTF8ToUTF16(const String& S) { return UTF8ToUTF16(S.data(), S.size()); }

WideString UTF8ToUTF16(const char* S, size_t Count) {
    const auto* s = reinterpret_cast<const unsigned char*>(S);
    // A byte gives at most one unit (only a four-byte sequence gives two),
    // so the result is written in place and cut to length at the end.
    WideString out(Count, u'\0');
    WideChar* o = out.data();
    size_t i = 0;
    while (i < Count) {
        // Eight ASCII bytes at a time: the bulk of most text.
        while (i + 8 <= Count) {
            uint64_t v;
            std::memcpy(&v, s + i, 8);
            if (v & 0x8080808080808080ull) break;
            for (int k = 0; k < 8; ++k) o[k] = s[i + k];
            o += 8;
            i += 8;
        }
        if (i >= Count) break;
        if (s[i] < 0x80) {
            *o++ = s[i++];
            continue;
        }
        char32_t c = decodeUTF8(s, Count, i);
        if (c >= 0x10000) {
            c -= 0x10000;
            *o++ = static_cast<WideChar>(0xD800 + (c >> 10));
            *o++ = static_cast<WideChar>(0xDC00 + (c & 0x3FF));
        } else {
            *o++ = static_cast<WideChar>(c);
        }
    }
    // The vector of units started with one place per input byte. The three bytes of U+20AC fill
    // one place and the four of U+1F600 two, so the surplus is cut off here.
    out.resize(static_cast<size_t>(o - out.data()));
    return out;
}

String UTF16ToUTF8(const WideChar* S, size_t Count) {
    return utf16UnitsToUTF8([&](size_t i) -> char32_t { return S[i]; }, Count);
}

String UTF16ToUTF8(const WideString& S) { return UTF16ToUTF8(S.data(), S.size()); }

String AnsiToUTF8(const std::string& Ansi) {
    String out;
    out.reserve(Ansi.size());
    for (char ch : Ansi) {
        auto b = static_cast<unsigned char>(ch);
        AppendUTF8(out, b >= 0x80 && b < 0xA0 ? char32_t{kCp1252High[b - 0x80]} : char32_t{b});
    }
    return out;
}

std::string UTF8ToAnsi(const String& S, char Replacement) {
    const auto* s = reinterpret_cast<const unsigned char*>(S.data());
    std::string out;
    out.reserve(S.size());
    for (size_t i = 0; i < S.size();) {
        int b = ansiByteOf(decodeUTF8(s, S.size(), i));
        out += b < 0 ? Replacement : static_cast<char>(b);
    }
    return out;
}

// Text with malformed UTF-8 is never representable, because its U+FFFD has no byte in the code
// page.
bool IsAnsiRepresentable(const String& S) {
    const auto* s = reinterpret_cast<const unsigned char*>(S.data());
    for (size_t i = 0; i < S.size();) {
        if (ansiByteOf(decodeUTF8(s, S.size(), i)) < 0) return false;
    }
    return true;
}

} // namespace kx
