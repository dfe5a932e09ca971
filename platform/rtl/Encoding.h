// Text encodings between the UTF-8 String and bytes on disk: UTF-8, UTF-16
// little and big endian, and Windows-1252 as the "ANSI" code page.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/rtl/Types.h"

namespace kx {

using TBytes = std::vector<Byte>;

// The class library's encoding objects. The instances are process-wide and
// never freed by the caller.
class TEncoding {
public:
    virtual ~TEncoding() = default;
    virtual TBytes GetBytes(const String& S) const = 0;
    // Invalid input becomes U+FFFD (UTF-8, UTF-16) rather than an error.
    virtual String GetString(const Byte* Bytes, size_t Count) const = 0;
    String GetString(const TBytes& Bytes) const { return GetString(Bytes.data(), Bytes.size()); }
    // The byte-order mark written before text in this encoding (none for ANSI).
    virtual TBytes GetPreamble() const = 0;
    virtual String EncodingName() const = 0;
    // The code page number of this encoding (65001, 1200, 1201, 1252).
    virtual UINT CodePage() const = 0;

    static TEncoding* UTF8();
    static TEncoding* Unicode(); // UTF-16 little endian
    static TEncoding* BigEndianUnicode();
    static TEncoding* ANSI(); // Windows-1252
    // What text files are written in when no encoding is given: ANSI.
    static TEncoding* Default() { return ANSI(); }

    // Returns the length of the byte-order mark at the start of Buffer. With
    // AEncoding null it is set from the mark (UTF-8, UTF-16 LE/BE) or, without
    // a mark, left null; with AEncoding given, only that encoding's mark counts.
    static size_t GetBufferEncoding(const Byte* Buffer, size_t Count, TEncoding*& AEncoding);
    static size_t GetBufferEncoding(const TBytes& Buffer, TEncoding*& AEncoding) {
        return GetBufferEncoding(Buffer.data(), Buffer.size(), AEncoding);
    }
};

// Text read from bytes in an unknown encoding: by its byte-order mark
// (UTF-8, UTF-16 LE/BE), else UTF-8 if the bytes are valid UTF-8, else
// Windows-1252. Detected receives the encoding used when given.
String DecodeText(const Byte* Bytes, size_t Count, TEncoding** Detected = nullptr);
String DecodeText(const String& Bytes, TEncoding** Detected = nullptr);

// The encoding to write Text in when the caller named none: Remembered (the
// encoding the text was read in, may be null) unless that is ANSI and some
// character does not fit, else ANSI when every character fits, else UTF-8.
// WriteBOM is cleared only for a remembered encoding read without a mark.
TEncoding* ChooseTextEncoding(const String& Text, TEncoding* Remembered, bool RememberedBOM, bool& WriteBOM);

// Decodes the code point at P (before End) and moves P past it. A malformed
// sequence (a stray continuation byte, a byte no sequence starts with, an
// overlong form, a surrogate, a value past U+10FFFF, a sequence cut short
// by End) gives U+FFFD and moves P on by one byte, so that decoding picks up
// again at the next byte. Nothing at or past End is read.
char32_t DecodeUTF8(const char*& P, const char* End);
// The byte length of the code point at S[Index] as DecodeUTF8 reads it (1 for
// a malformed byte); 0 at or past the end.
size_t UTF8CharLength(const String& S, size_t Index);

bool IsValidUTF8(const char* S, size_t Count);
inline bool IsValidUTF8(const String& S) { return IsValidUTF8(S.data(), S.size()); }

// Appends the UTF-8 bytes of one code point.
void AppendUTF8(String& Out, char32_t CodePoint);

// Number of code points (an invalid byte counts as one).
size_t UTF8Length(const String& S);

// UTF-8 <-> UTF-16 code units; unpaired surrogates and invalid bytes become U+FFFD.
WideString UTF8ToUTF16(const String& S);
WideString UTF8ToUTF16(const char* S, size_t Count);
String UTF16ToUTF8(const WideString& S);
String UTF16ToUTF8(const WideChar* S, size_t Count);

// Windows-1252 bytes <-> UTF-8. The five bytes the code page leaves undefined
// map to the C1 controls of the same value, as the system conversion does.
String AnsiToUTF8(const std::string& Ansi);
// Characters outside the code page become Replacement.
std::string UTF8ToAnsi(const String& S, char Replacement = '?');
bool IsAnsiRepresentable(const String& S);

} // namespace kx
