/*
 * Converts forms between the tagged binary stream and readable text, in both directions.
 * BinaryToText walks the stream recursively, with objects holding properties, properties holding
 * values and values nesting further values, and writes text as it goes. In the other direction
 * Parser splits the text into tokens with one token of lookahead, and TextToBinary descends
 * through the same grammar while writing the matching tags. Both converters count nesting depth
 * against the same limit and report bad input by exception, when part of the output may already be
 * written. The component functions at the end chain these converters with the component reader and
 * writer through memory streams.
 */
#include "platform/classes/TextForm.h"

#include <charconv>
#include <cmath>
#include <cstring>

#include "platform/rtl/Encoding.h"

namespace kx {

namespace {

// --- Binary to text ------------------------------------------------------------

class BinaryToText {
public:
    BinaryToText(TStream& in, TStream& out) : reader_(in), out_(out) {}

    // The signature has to be consumed first, because object() expects the stream to stand at an
    // object prefix.
    void Run() {
        reader_.ReadSignature();
        object("");
    }

private:
    void put(const String& s) { out_.WriteBuffer(s.data(), static_cast<Integer>(s.size())); }
    void line(const String& indent, const String& s) { put(indent + s + "\r\n"); }

    // Counts objects and values together, so a list inside a property of a child object adds to
    // the same depth. The limit turns a damaged or hostile nesting into an exception instead of a
    // stack overflow. Each normal exit takes one off again; after a throw the count no longer
    // matters, as the conversion is abandoned.
    void enter() {
        if (++depth_ > MaxFilerDepth) throw EReadError("Form stream nested too deeply");
    }

    // The stream holds prefix, class name, object name, a list of properties and a list of
    // children, each list with its own end mark. The text puts the name before the class, so both
    // strings are read before the head is built.
    void object(const String& indent) {
        enter();
        TFilerFlags flags;
        Integer pos;
        reader_.ReadPrefix(flags, pos);
        String cls = reader_.ReadStr();
        String name = reader_.ReadStr();
        // The object name may be empty, the class name may not. Checking both here keeps text out
        // of the head line that the parser could not read back as identifiers.
        if (!IsValidName(cls) || (!name.empty() && !IsValidName(name))) throw EReadError("Invalid stream format");
        // If both flags are set, "inherited" wins, and the text then carries no sign of ffInline.
        String head = flags.Contains(ffInherited) ? "inherited " : flags.Contains(ffInline) ? "inline " : "object ";
        if (!name.empty()) head += name + ": ";
        head += cls;
        // The child position appears only when its flag is set, as in "object Ok: TButton [2]".
        // The parser sets the flag again on seeing the bracket.
        if (flags.Contains(ffChildPos)) head += " [" + std::to_string(pos) + "]";
        line(indent, head);
        while (!reader_.EndOfList()) property(indent + "  ");
        // This mark closes the properties; the one after the next loop closes the children.
        // Leaving out either read would shift everything that follows in the stream.
        reader_.ReadListEnd();
        while (!reader_.EndOfList()) object(indent + "  ");
        reader_.ReadListEnd();
        line(indent, "end");
        --depth_;
    }

    // Writes "Name = " and leaves the cursor on that line, so that value() can continue there or
    // open indented lines of its own. The line break comes after the value, whatever its form.
    void property(const String& indent) {
        String name = reader_.ReadStr();
        if (name.empty()) throw EReadError("Invalid stream format");
        put(indent + name + " = ");
        value(indent);
        put("\r\n");
    }

    // Builds a string literal that stringToken() reads back to the same bytes. For example It's
    // becomes 'It''s', and a, CR, LF, b becomes 'a'#13#10'b', where quoted and numbered pieces
    // touch without spaces. The byte \x01 in the result marks a line break for value() to fill in,
    // since the indent is not known here.
    static String quote(const String& s) {
        if (s.empty()) return "''";
        // Printable text in quotes (UTF-8 kept as is), control characters as #n.
        String out;
        bool inQuote = false;
        size_t run = 0;
        for (size_t i = 0; i < s.size(); ++i) {
            unsigned char c = static_cast<unsigned char>(s[i]);
            if (c < 32 || c == 127) {
                if (inQuote) out += '\'';
                inQuote = false;
                out += '#';
                out += std::to_string(c);
                continue;
            }
            if (!inQuote) out += '\'';
            inQuote = true;
            if (c == '\'') out += "''";
            else out += static_cast<char>(c);
            // Long text breaks into pieces joined with "+", between characters.
            if ((c & 0xC0) != 0x80) ++run;
            // Bytes of the form 10xxxxxx continue a UTF-8 character, so they are not counted and
            // no break is placed before them; a break there would leave invalid UTF-8 on both
            // lines. The test also fails at the end of the string, so no "+" is left dangling.
            // With 70 ASCII letters, 64 go on the first line and 6 on the second.
            bool nextStartsChar = i + 1 < s.size() && (static_cast<unsigned char>(s[i + 1]) & 0xC0) != 0x80;
            if (run >= 64 && nextStartsChar) {
                out += "' +\x01";
                inQuote = false;
                run = 0;
            }
        }
        if (inQuote) out += '\'';
        return out;
    }

    // to_chars gives the shortest digits that read back to the same double, independent of the
    // locale. A whole number such as 3 comes out as "3", which the parser would take for an
    // integer, so ".0" is added; "1e+20" already reads as a float and stays.
    static String floatText(double v) {
        char buf[64];
        auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v);
        String s(buf, p);
        if (s.find_first_of(".e") == String::npos && std::isfinite(v)) s += ".0";
        return s;
    }

    // Writes one value of any type, calling itself for list elements and property() for collection
    // items. The indent is that of the owning property; nested lines go two spaces deeper.
    void value(const String& indent) {
        enter();
        // NextValue only peeks at the type tag. The branches for numbers, strings and identifiers
        // let the reader consume the tag together with the data, while lists, binary data, sets
        // and collections call ReadValue first to step over it.
        TValueType t = reader_.NextValue();
        String inner = indent + "  ";
        switch (t) {
        case vaList:
            reader_.ReadValue();
            put("(");
            while (!reader_.EndOfList()) {
                put("\r\n" + inner);
                value(inner);
            }
            reader_.ReadListEnd();
            put(")");
            break;
        case vaInt8:
        case vaInt16:
        case vaInt32:
        case vaInt64: put(std::to_string(reader_.ReadInt64())); break;
        case vaExtended:
        case vaDouble: put(floatText(reader_.ReadFloat())); break;
        // The suffixes s, c and d keep the stored type through the text, since the digits alone
        // would read back as a plain float. Extended and double have no suffix, so both return
        // through WriteFloat.
        case vaSingle: put(floatText(static_cast<float>(reader_.ReadFloat())) + "s"); break;
        case vaCurrency: put(floatText(reader_.ReadFloat()) + "c"); break;
        case vaDate: put(floatText(reader_.ReadFloat()) + "d"); break;
        case vaString:
        case vaLString:
        case vaWString:
        case vaUTF8String: {
            String q = quote(reader_.ReadString());
            // Replaces each break mark from quote() by a new line at the inner indent. A real
            // character 1 in the string cannot be mistaken for a mark, because quote() writes it
            // as #1.
            for (size_t i; (i = q.find('\x01')) != String::npos;) q.replace(i, 1, "\r\n" + inner);
            put(q);
            break;
        }
        case vaIdent:
        case vaFalse:
        case vaTrue:
        case vaNil:
        case vaNull: put(reader_.ReadIdent()); break;
        case vaBinary: {
            reader_.ReadValue();
            Byte n[4];
            reader_.Read(n, 4);
            // The byte count is stored low byte first: 2C 01 00 00 gives 44 + 256 = 300. Widening
            // to UInt64 before the shift keeps a high top byte from turning the count negative.
            UInt64 count = UInt64{n[0]} | UInt64{n[1]} << 8 | UInt64{n[2]} << 16 | UInt64{n[3]} << 24;
            put("{");
            static const char hex[] = "0123456789ABCDEF";
            // Reads 32 bytes at a time, one text line each, so memory use does not depend on the
            // stored count. 70 bytes give lines of 32, 32 and 6 bytes; a count of 0 gives "{}".
            while (count > 0) {
                Byte chunk[32];
                Integer k = static_cast<Integer>(count < 32 ? count : 32);
                reader_.Read(chunk, k);
                String text = "\r\n" + inner;
                for (Integer i = 0; i < k; ++i) {
                    text += hex[chunk[i] >> 4];
                    text += hex[chunk[i] & 15];
                }
                put(text);
                count -= static_cast<UInt64>(k);
            }
            put("}");
            break;
        }
        case vaSet: {
            reader_.ReadValue();
            String s = "[";
            bool first = true;
            // A set has no count: its names follow each other until an empty string, which also
            // covers the empty set as "[]".
            for (String name = reader_.ReadStr(); !name.empty(); name = reader_.ReadStr()) {
                if (!first) s += ", ";
                s += name;
                first = false;
            }
            put(s + "]");
            break;
        }
        case vaCollection:
            reader_.ReadValue();
            put("<");
            while (!reader_.EndOfList()) {
                put("\r\n" + inner + "item");
                TValueType n = reader_.NextValue();
                // An item may carry an integer in front of its property list. Peeking tells the
                // two cases apart without consuming the tag that ReadListBegin needs when there is
                // no integer.
                if (n == vaInt8 || n == vaInt16 || n == vaInt32) put(" [" + std::to_string(reader_.ReadInteger()) + "]");
                put("\r\n");
                reader_.ReadListBegin();
                while (!reader_.EndOfList()) property(inner + "  ");
                reader_.ReadListEnd();
                put(inner + "end");
            }
            reader_.ReadListEnd();
            put(">");
            break;
        default: throw EReadError("Invalid stream format");
        }
        --depth_;
    }

    TReader reader_;
    TStream& out_;
    int depth_ = 0;
};

// --- Text to binary ------------------------------------------------------------

enum TokenKind { tkEOF, tkSymbol, tkInteger, tkFloat, tkStringTok, tkChar };

// Kind tells which fields count. Each token starts from these defaults, so for the text 5 Int is 5
// while Text is empty and Suffix is 0.
struct Token {
    TokenKind Kind = tkEOF;
    String Text;     // symbol, string value, punctuation
    Int64 Int = 0;
    double Float = 0;
    char Suffix = 0; // float: 's', 'c', 'd' or 0
};

// Tokenizer with one token of lookahead: tok_ is the current token and pos_ stands just behind it.
// Callers inspect the token, then call next() to move on.
class Parser {
public:
    explicit Parser(String text) : s_(std::move(text)) {
        // The constructor skips a UTF-8 byte-order mark and loads the first token, so callers can
        // test tok() at once.
        if (s_.size() >= 3 && s_.compare(0, 3, "\xEF\xBB\xBF") == 0) pos_ = 3;
        next();
    }

    const Token& tok() const { return tok_; }
    // Reports the line where the current token starts, not where scanning stopped. An error inside
    // a long "{...}" block therefore names the line of its opening brace.
    [[noreturn]] void error(const String& what) const {
        throw EParserError(what + " on line " + std::to_string(tokLine_));
    }
    bool isChar(char c) const { return tok_.Kind == tkChar && tok_.Text.size() == 1 && tok_.Text[0] == c; }
    bool isSymbol(const char* word) const { return tok_.Kind == tkSymbol && SameName(tok_.Text, word); }
    void expectChar(char c) {
        if (!isChar(c)) error(String("'") + c + "' expected");
        next();
    }
    String expectSymbol() {
        if (tok_.Kind != tkSymbol) error("Identifier expected");
        String s = tok_.Text;
        next();
        return s;
    }

    // Bytes of a "{...}" block, which the tokenizer leaves to the caller.
    std::vector<Byte> hexBlock() {
        // Call this while the current token is "{", when pos_ stands on the first byte behind it.
        // The digits are read raw, since the tokenizer would split 0A1B into a number and a
        // symbol. Blanks and line breaks may stand anywhere, even between the two digits of a
        // byte.
        std::vector<Byte> bytes;
        int nibble = -1;
        for (;;) {
            if (pos_ >= s_.size()) error("'}' expected");
            char c = s_[pos_++];
            if (c == '}') break;
            if (c == '\n') ++line_;
            if (c == ' ' || c == '\t' || c == '\r' || c == '\n') continue;
            int v = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
            if (v < 0) error("Invalid binary value");
            if (nibble < 0) nibble = v;
            else {
                bytes.push_back(static_cast<Byte>(nibble << 4 | v));
                nibble = -1;
            }
        }
        // A digit without its partner is an error: "{0A1}" is rejected, "{0A 1B}" gives two bytes.
        if (nibble >= 0) error("Invalid binary value");
        next();
        return bytes;
    }

    // At the end of the text the token stays tkEOF, and further calls keep returning it. A
    // character that starts no other token becomes a tkChar, so stray punctuation is rejected by
    // whichever rule meets it, not here.
    void next() {
        skipSpace();
        tokLine_ = line_;
        tok_ = Token();
        if (pos_ >= s_.size()) return;
        char c = s_[pos_];
        if (alpha(c)) {
            size_t b = pos_;
            while (pos_ < s_.size() && (alpha(s_[pos_]) || digit(s_[pos_]))) ++pos_;
            tok_.Kind = tkSymbol;
            tok_.Text = s_.substr(b, pos_ - b);
        } else if (c == '\'' || c == '#') {
            tok_.Kind = tkStringTok;
            tok_.Text = stringToken();
        } else if (digit(c) || (c == '$' && pos_ + 1 < s_.size())) {
            number();
        } else {
            tok_.Kind = tkChar;
            tok_.Text = String(1, c);
            if (c != '{') ++pos_;
            else ++pos_;
        }
    }

private:
    static bool alpha(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
    static bool digit(char c) { return c >= '0' && c <= '9'; }

    void skipSpace() {
        while (pos_ < s_.size()) {
            char c = s_[pos_];
            if (c == '\n') ++line_;
            if (c == ' ' || c == '\t' || c == '\r' || c == '\n') ++pos_;
            else break;
        }
    }

    // Joins adjoining quoted and # pieces into one string. Anything else ends the token, blanks
    // included, so 'a' 'b' is two tokens while 'a'#9'b' is one.
    String stringToken() {
        String out;
        for (;;) {
            if (pos_ < s_.size() && s_[pos_] == '\'') {
                ++pos_;
                for (;;) {
                    // A string may not run over a line end, so a forgotten quote is reported on
                    // its own line instead of swallowing the rest of the form.
                    if (pos_ >= s_.size() || s_[pos_] == '\n' || s_[pos_] == '\r') error("Unterminated string");
                    char c = s_[pos_++];
                    if (c == '\'') {
                        // Two quotes in a row stand for one quote; a single one closes this piece.
                        if (pos_ < s_.size() && s_[pos_] == '\'') {
                            out += '\'';
                            ++pos_;
                            continue;
                        }
                        break;
                    }
                    out += c;
                }
            } else if (pos_ < s_.size() && s_[pos_] == '#') {
                ++pos_;
                bool hexa = pos_ < s_.size() && s_[pos_] == '$';
                if (hexa) ++pos_;
                size_t b = pos_;
                while (pos_ < s_.size() && (digit(s_[pos_]) || (hexa && std::isxdigit(static_cast<unsigned char>(s_[pos_])))))
                    ++pos_;
                uint32_t v = 0;
                // The number is a Unicode code point, decimal or with $ in hex: #233 and #$E9 both
                // add the two UTF-8 bytes C3 A9. No digits, an overflow or a value past 10FFFF is
                // an error.
                auto [p, ec] = std::from_chars(s_.data() + b, s_.data() + pos_, v, hexa ? 16 : 10);
                if (b == pos_ || ec != std::errc() || v > 0x10FFFF) error("Invalid character code");
                AppendUTF8(out, v);
            } else {
                break;
            }
        }
        return out;
    }

    // Reads an unsigned number; a sign arrives as its own token and is applied by
    // TextToBinary::number. Hex digits after $ fill up to 64 bits and are taken as a bit pattern,
    // so $FFFFFFFFFFFFFFFF becomes -1.
    void number() {
        size_t b = pos_;
        if (s_[pos_] == '$') {
            ++pos_;
            while (pos_ < s_.size() && std::isxdigit(static_cast<unsigned char>(s_[pos_]))) ++pos_;
            UInt64 v = 0;
            auto [p, ec] = std::from_chars(s_.data() + b + 1, s_.data() + pos_, v, 16);
            if (pos_ == b + 1 || ec != std::errc()) error("Invalid number");
            tok_.Kind = tkInteger;
            tok_.Int = static_cast<Int64>(v);
            return;
        }
        bool isFloat = false;
        while (pos_ < s_.size() && digit(s_[pos_])) ++pos_;
        if (pos_ < s_.size() && s_[pos_] == '.') {
            isFloat = true;
            ++pos_;
            while (pos_ < s_.size() && digit(s_[pos_])) ++pos_;
        }
        if (pos_ < s_.size() && (s_[pos_] == 'e' || s_[pos_] == 'E')) {
            isFloat = true;
            ++pos_;
            if (pos_ < s_.size() && (s_[pos_] == '+' || s_[pos_] == '-')) ++pos_;
            while (pos_ < s_.size() && digit(s_[pos_])) ++pos_;
        }
        const char* first = s_.data() + b;
        const char* last = s_.data() + pos_;
        // A type letter turns even a number without a point into a float: 45000d is a date value
        // of 45000. The letter is left out of the range first to last that is converted.
        if (pos_ < s_.size() && (s_[pos_] == 's' || s_[pos_] == 'c' || s_[pos_] == 'd' || s_[pos_] == 'S' ||
                                 s_[pos_] == 'C' || s_[pos_] == 'D')) {
            tok_.Suffix = static_cast<char>(std::tolower(static_cast<unsigned char>(s_[pos_++])));
            isFloat = true;
        }
        if (isFloat) {
            auto [p, ec] = std::from_chars(first, last, tok_.Float);
            // Requiring that the whole range was used catches an exponent without digits: for "1e"
            // the conversion stops after the 1.
            if (ec != std::errc() || p != last) error("Invalid number");
            tok_.Kind = tkFloat;
        } else {
            UInt64 v = 0;
            auto [p, ec] = std::from_chars(first, last, v);
            if (ec != std::errc() || v > static_cast<UInt64>(std::numeric_limits<Int64>::max())) error("Invalid number");
            tok_.Kind = tkInteger;
            tok_.Int = static_cast<Int64>(v);
        }
    }

    String s_;
    size_t pos_ = 0;
    int line_ = 1;
    int tokLine_ = 1;
    Token tok_;
};

// Recursive descent over the parser's tokens. Each method starts on the first token of its
// construct and leaves the parser on the token behind it, which is what lets them call each other
// freely.
class TextToBinary {
public:
    TextToBinary(TStream& in, TStream& out) : parser_(readAll(in)), writer_(out) {}

    void Run() {
        writer_.WriteSignature();
        object();
        // One form per text: anything but blanks after the final "end" is an error.
        if (parser_.tok().Kind != tkEOF) parser_.error("End of file expected");
    }

private:
    // UTF-8 or UTF-16 by their byte-order marks, else UTF-8 when valid, else ANSI.
    static String readAll(TStream& in) {
        // Takes what is left from the current position, so a caller may have read part of the
        // stream already.
        Int64 left = in.Size() - in.Position();
        if (left < 0) left = 0;
        String s(static_cast<size_t>(left), '\0');
        if (left) in.ReadBuffer(s.data(), static_cast<Integer>(left));
        return DecodeText(s);
    }

    void enter() {
        if (++depth_ > MaxFilerDepth) parser_.error("Nested too deeply");
    }

    void object() {
        enter();
        TFilerFlags flags;
        if (parser_.isSymbol("inherited")) flags.Include(ffInherited);
        else if (parser_.isSymbol("inline")) flags.Include(ffInline);
        else if (!parser_.isSymbol("object")) parser_.error("'object' expected");
        parser_.next();
        String name;
        // The first identifier may be the name or the class; the colon decides. "object Ok:
        // TButton" gives both, "object TButton" gives an empty name.
        String cls = parser_.expectSymbol();
        if (parser_.isChar(':')) {
            parser_.next();
            name = cls;
            cls = parser_.expectSymbol();
        }
        Integer childPos = 0;
        if (parser_.isChar('[')) {
            parser_.next();
            if (parser_.tok().Kind != tkInteger) parser_.error("Integer expected");
            childPos = static_cast<Integer>(parser_.tok().Int);
            flags.Include(ffChildPos);
            parser_.next();
            parser_.expectChar(']');
        }
        writer_.WritePrefix(flags, childPos);
        writer_.WriteStr(cls);
        writer_.WriteStr(name);
        // Properties come before children, so the first object keyword or "end" closes the
        // property list. A text that breaks off here leaves the loop through the error in
        // property(), which finds no identifier.
        while (!parser_.isSymbol("object") && !parser_.isSymbol("inherited") && !parser_.isSymbol("inline") &&
               !parser_.isSymbol("end"))
            property();
        // An empty property list or child list still needs its end mark, because the binary reader
        // expects both for every object.
        writer_.WriteListEnd();
        while (!parser_.isSymbol("end")) object();
        writer_.WriteListEnd();
        parser_.next();
        --depth_;
    }

    void property() {
        String name = parser_.expectSymbol();
        // A dotted name such as Font.Size is written as one string, so the length limit applies to
        // the joined name with its dots.
        while (parser_.isChar('.')) {
            parser_.next();
            name += '.';
            name += parser_.expectSymbol();
        }
        if (name.size() > 255) parser_.error("Property name too long");
        writer_.WriteStr(name);
        parser_.expectChar('=');
        value();
    }

    void value() {
        enter();
        // This refers to the parser's current token, not to a copy, so next() changes it. That is
        // why the branches below copy t.Text before they move on.
        const Token& t = parser_.tok();
        if (parser_.isChar('-') || parser_.isChar('+')) {
            bool negative = parser_.isChar('-');
            parser_.next();
            number(negative);
        } else if (t.Kind == tkInteger || t.Kind == tkFloat) {
            number(false);
        } else if (t.Kind == tkStringTok) {
            String s = t.Text;
            parser_.next();
            // Collects the pieces of a long string split over lines with "+" into one value before
            // writing it.
            while (parser_.isChar('+')) {
                parser_.next();
                if (parser_.tok().Kind != tkStringTok) parser_.error("String expected");
                s += parser_.tok().Text;
                parser_.next();
            }
            writer_.WriteString(s);
        } else if (t.Kind == tkSymbol) {
            String ident = t.Text;
            parser_.next();
            while (parser_.isChar('.')) {
                parser_.next();
                ident += '.';
                ident += parser_.expectSymbol();
            }
            if (ident.size() > 255) parser_.error("Identifier too long");
            // Words such as True and nil come this way too, like enumeration names; they are
            // handed to the writer as text.
            writer_.WriteIdent(ident);
        } else if (parser_.isChar('[')) {
            parser_.next();
            writer_.WriteValue(vaSet);
            if (!parser_.isChar(']')) {
                for (;;) {
                    // After "[" or a comma a name must follow, so "[a,]" is an error.
                    writer_.WriteStr(parser_.expectSymbol());
                    if (parser_.isChar(']')) break;
                    parser_.expectChar(',');
                }
            }
            parser_.next();
            // The empty string ends the set in the stream. It is written for "[]" as well.
            writer_.WriteStr(String());
        } else if (parser_.isChar('(')) {
            parser_.next();
            writer_.WriteListBegin();
            while (!parser_.isChar(')')) {
                // Without this test a missing ")" would still stop in value(), but with a message
                // that does not name the cause.
                if (parser_.tok().Kind == tkEOF) parser_.error("')' expected");
                value();
            }
            parser_.next();
            writer_.WriteListEnd();
        } else if (parser_.isChar('{')) {
            std::vector<Byte> bytes = parser_.hexBlock();
            writer_.WriteBinary(bytes.data(), static_cast<Integer>(bytes.size()));
        } else if (parser_.isChar('<')) {
            parser_.next();
            writer_.WriteValue(vaCollection);
            while (!parser_.isChar('>')) {
                if (!parser_.isSymbol("item")) parser_.error("'item' expected");
                parser_.next();
                if (parser_.isChar('[')) {
                    parser_.next();
                    if (parser_.tok().Kind != tkInteger) parser_.error("Integer expected");
                    // The optional item number goes in front of the property list, where
                    // BinaryToText peeks for it.
                    writer_.WriteInteger(parser_.tok().Int);
                    parser_.next();
                    parser_.expectChar(']');
                }
                writer_.WriteListBegin();
                while (!parser_.isSymbol("end")) {
                    if (parser_.tok().Kind == tkEOF) parser_.error("'end' expected");
                    property();
                }
                parser_.next();
                writer_.WriteListEnd();
            }
            parser_.next();
            writer_.WriteListEnd();
        } else {
            parser_.error("Invalid property value");
        }
        --depth_;
    }

    // Writes the current number token with its sign applied and steps past it. A sign followed by
    // anything else, as in "-abc", ends in the error branch.
    void number(bool negative) {
        const Token& t = parser_.tok();
        if (t.Kind == tkInteger) {
            writer_.WriteInteger(negative ? -t.Int : t.Int);
        } else if (t.Kind == tkFloat) {
            double v = negative ? -t.Float : t.Float;
            switch (t.Suffix) {
            case 's': writer_.WriteSingle(static_cast<Single>(v)); break;
            case 'c': writer_.WriteCurrency(v); break;
            case 'd': writer_.WriteDate(v); break;
            default: writer_.WriteFloat(v);
            }
        } else {
            parser_.error("Number expected");
        }
        parser_.next();
    }

    Parser parser_;
    TWriter writer_;
    int depth_ = 0;
};

} // namespace

void ObjectBinaryToText(TStream& Input, TStream& Output) { BinaryToText(Input, Output).Run(); }

void ObjectTextToBinary(TStream& Input, TStream& Output) { TextToBinary(Input, Output).Run(); }

String ComponentToText(TComponent* Instance) {
    TMemoryStream binary;
    WriteComponent(binary, Instance);
    // Writing leaves the stream at its end; the converter reads from the current position, so it
    // must be set back.
    binary.SetPosition(0);
    TStringStream text;
    ObjectBinaryToText(binary, text);
    return text.DataString();
}

// The text is converted completely before any component is touched, so a syntax error leaves
// Instance unchanged. The returned component is whatever ReadComponent yields.
TComponent* TextToComponent(const String& Text, TComponent* Instance) {
    TStringStream text(Text);
    TMemoryStream binary;
    ObjectTextToBinary(text, binary);
    binary.SetPosition(0);
    return ReadComponent(binary, Instance);
}

} // namespace kx
