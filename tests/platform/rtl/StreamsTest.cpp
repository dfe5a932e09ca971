/*
 * Moves known bytes through the stream classes and compares return values, positions, stored
 * contents and raised errors. Read and Write report a short transfer through their count, while
 * ReadBuffer and WriteBuffer turn it into an exception, and the tests keep these two contracts
 * apart. Steps within a test often start from the position left by the step before, so their order
 * matters. TTrickleStream overrides the basic operations with short transfers to exercise the base
 * class. The file tests leave a stream's block, which closes it, before they read the file back
 * from a temporary folder.
 */
#include "platform/rtl/Streams.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>

#include "tests/platform/rtl/TempDir.h"

namespace kx {
namespace {

using kx::testing::TempDir;

TEST(MemoryStream, WriteSeekReadAndShortReadsRaise) {
    TMemoryStream ms;
    ms.WriteBuffer("abcdef", 6);
    EXPECT_EQ(ms.Size(), 6);
    EXPECT_EQ(ms.Position(), 6);

    struct Case { Int64 offset; TSeekOrigin origin; Int64 expected; };
    // The rows run in order on one stream, since a soCurrent row starts where the row before it
    // ended: position 2 plus 1 gives 3. The soEnd row with -2 counts from size 6 and lands on 4.
    const Case cases[] = {{0, soBeginning, 0}, {2, soBeginning, 2}, {1, soCurrent, 3}, {-2, soEnd, 4}, {0, soEnd, 6}};
    for (const auto& c : cases) EXPECT_EQ(ms.Seek(c.offset, c.origin), c.expected);
    EXPECT_EQ(ms.Seek(Int64{1}, soFromBeginning), 1);
    EXPECT_EQ(ms.Seek(Int64{1}, soFromCurrent), 2);
    EXPECT_EQ(ms.Seek(Int64{-1}, soFromEnd), 5);
    EXPECT_EQ(ms.Seek(0, soBeginning), 0);
    EXPECT_EQ(ms.Seek(-2, soFromEnd), 4);
    EXPECT_EQ(ms.Seek(-1, 1), 3) << "a plain number as origin";
    EXPECT_EQ(ms.Seek(0, 2), 6);

    char buf[8] = {};
    ms.SetPosition(4);
    EXPECT_EQ(ms.Read(buf, 8), 2);
    EXPECT_EQ(std::string(buf, 2), "ef");
    EXPECT_EQ(ms.Read(buf, 8), 0);

    ms.SetPosition(4);
    try {
        ms.ReadBuffer(buf, 3);
        FAIL() << "short read did not raise";
    } catch (const EReadError& e) {
        EXPECT_EQ(e.Message(), "Stream read error");
    }
    ms.SetPosition(100);
    EXPECT_EQ(ms.Read(buf, 1), 0);
    // From position 100 the sum would overflow Int64, so Seek is expected to stop at the maximum.
    // Adding the minimum to that gives -1, a negative position that Seek returns as it is.
    // Transfers at either position must move 0 bytes and leave the size at 6.
    EXPECT_EQ(ms.Seek(std::numeric_limits<Int64>::max(), soCurrent), std::numeric_limits<Int64>::max());
    EXPECT_EQ(ms.Read(buf, 1), 0);
    EXPECT_EQ(ms.Write("x", 1), 0) << "no write at a wild position";
    EXPECT_EQ(ms.Seek(std::numeric_limits<Int64>::min(), soCurrent), -1);
    EXPECT_EQ(ms.Read(buf, 1), 0);
    EXPECT_EQ(ms.Size(), 6);
}

TEST(MemoryStream, WritingPastTheEndZeroFillsAndSetSizeKeepsPositionInside) {
    TMemoryStream ms;
    ms.SetPosition(3);
    ms.WriteBuffer("x", 1);
    ASSERT_EQ(ms.Size(), 4);
    EXPECT_EQ(std::memcmp(ms.Memory(), "\0\0\0x", 4), 0);

    // Shrinking pulls the position from 4 back to 2. Growing again must give zeros even at index
    // 3, where the x was stored.
    ms.SetSize(2);
    EXPECT_EQ(ms.Size(), 2);
    EXPECT_EQ(ms.Position(), 2);
    ms.SetSize(5);
    EXPECT_EQ(std::memcmp(ms.Memory(), "\0\0\0\0\0", 5), 0) << "bytes cut off by SetSize came back";
    // A gap over memory that held bytes before is zeros too.
    ms.SetPosition(0);
    ms.WriteBuffer("abcdefgh", 8);
    ms.SetSize(2);
    // Indexes 2 to 5 held cdef before the cut, so the write at 6 has to clear them.
    ms.SetPosition(6);
    ms.WriteBuffer("y", 1);
    EXPECT_EQ(std::memcmp(ms.Memory(), "ab\0\0\0\0y", 7), 0);
    ms.Clear();
    EXPECT_EQ(ms.Size(), 0);
    EXPECT_EQ(ms.Position(), 0);
    EXPECT_EQ(ms.Memory(), nullptr);
}

// A stream that hands out at most a few bytes per call, as a pipe or socket does.
class TTrickleStream : public TStream {
public:
    explicit TTrickleStream(String data) : data_(std::move(data)) {}
    // Hands over the smallest of Count, 3 and the bytes left: 8 bytes go out as 3, 3, 2 and then
    // 0. The subtraction is unsigned and relies on pos_ staying at or below the data size, which
    // the clamp in Seek ensures.
    Integer Read(void* Buffer, Integer Count) override {
        Integer n = std::min<Integer>({Count, 3, static_cast<Integer>(data_.size() - pos_)});
        std::memcpy(Buffer, data_.data() + pos_, static_cast<size_t>(n));
        pos_ += n;
        return n;
    }
    Integer Write(const void*, Integer) override { return 0; }
    Int64 Seek(Int64 Offset, TSeekOrigin Origin) override {
        Int64 base = Origin == soCurrent ? pos_ : Origin == soEnd ? static_cast<Int64>(data_.size()) : 0;
        pos_ = static_cast<size_t>(std::clamp<Int64>(base + Offset, 0, static_cast<Int64>(data_.size())));
        return static_cast<Int64>(pos_);
    }

private:
    String data_;
    size_t pos_ = 0;
};

TEST(Stream, ShortTransfersRaiseEvenWhenSomeBytesMoved) {
    TTrickleStream s("abcdefgh");
    char buf[8];
    // Eight bytes exist, but one Read yields 3, and ReadBuffer raises instead of calling Read
    // again for the rest.
    EXPECT_THROW(s.ReadBuffer(buf, 5), EReadError);
    EXPECT_EQ(s.Size(), 8);
    try {
        s.WriteBuffer("x", 1);
        FAIL();
    } catch (const EWriteError& e) {
        EXPECT_EQ(e.Message(), "Stream write error");
    }
    s.ReadBuffer(buf, 0); // nothing to do, nothing raised
}

TEST(Stream, CopyFromCountsAndZeroMeansWholeSource) {
    TStringStream src("0123456789");
    src.SetPosition(4);
    TMemoryStream dst;
    EXPECT_EQ(dst.CopyFrom(&src, 3), 3);
    EXPECT_EQ(std::string(static_cast<char*>(dst.Memory()), 3), "456");
    EXPECT_EQ(src.Position(), 7);

    TStringStream all;
    // The source stands at 7 here, yet 10 bytes arrive: a count of 0 rewinds the source first.
    EXPECT_EQ(all.CopyFrom(src, 0), 10);
    EXPECT_EQ(all.DataString(), "0123456789");

    src.SetPosition(8);
    EXPECT_THROW(dst.CopyFrom(&src, 5), EReadError);
}

TEST(Stream, CopyFromLargerThanOneChunk) {
    String big(200000, '\0');
    // As a char, i * 7 alone repeats after 256 bytes; the slowly growing i / 251 shifts the
    // pattern, so a chunk copied twice or out of place shows up.
    for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 7 + i / 251);
    TStringStream src(big);
    TStringStream dst;
    EXPECT_EQ(dst.CopyFrom(&src, 0), static_cast<Int64>(big.size()));
    EXPECT_TRUE(dst.DataString() == big);
}

TEST(StringStream, ReadsItsInitialDataAndOverwritesInPlace) {
    TStringStream s("hello world");
    EXPECT_EQ(s.Position(), 0);
    EXPECT_EQ(s.ReadString(5), "hello");
    s.WriteString("_W");
    EXPECT_EQ(s.DataString(), "hello_World");
    s.Seek(Int64{0}, soEnd);
    s.WriteString("!");
    EXPECT_EQ(s.DataString(), "hello_World!");
    s.SetPosition(10);
    EXPECT_EQ(s.ReadString(100), "d!");
    String binary("a\0b", 3);
    TStringStream b(binary);
    EXPECT_EQ(b.Size(), 3);
    EXPECT_TRUE(b.DataString() == binary);
}

TEST(BytesStream, BytesUpToSize) {
    TBytesStream s(TBytes{1, 2, 3, 4});
    s.SetSize(2);
    EXPECT_EQ(s.Bytes(), (TBytes{1, 2}));
    EXPECT_EQ(TBytesStream().Bytes(), TBytes{});
}

TEST(Stream, Int32LittleEndianWhateverTheValue) {
    TBytesStream s;
    // The lowest byte goes first: 0x12345678 is stored as 78 56 34 12.
    for (Integer v : {0, 1, -1, 0x12345678, std::numeric_limits<Integer>::min()}) WriteInt32LE(s, v);
    EXPECT_EQ(s.Bytes(), (TBytes{0, 0, 0, 0, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0x78, 0x56, 0x34, 0x12, 0, 0, 0, 0x80}));
    s.SetPosition(0);
    for (Integer v : {0, 1, -1, 0x12345678, std::numeric_limits<Integer>::min()}) EXPECT_EQ(ReadInt32LE(s), v);
}

TEST(Stream, Int32ShortOfFourBytes) {
    TBytesStream s(TBytes{1, 2, 3});
    EXPECT_THROW(ReadInt32LE(s), EReadError);
    s.SetPosition(0);
    // The 42 is there to show that a failed try leaves the output variable untouched.
    Integer v = 42;
    EXPECT_FALSE(TryReadInt32LE(s, v));
    EXPECT_EQ(v, 42);
}

TEST(FileStream, CreateWriteReopenReadAndSaveLoad) {
    TempDir dir;
    const String name = dir.File("data.bin");
    {
        TFileStream f(name, fmCreate);
        f.WriteBuffer("abcdef", 6);
        EXPECT_EQ(f.Size(), 6);
        f.SetSize(4);
        EXPECT_EQ(f.Position(), 4);
    }
    EXPECT_EQ(dir.Read("data.bin"), "abcd");
    {
        TFileStream f(name, fmOpenReadWrite | fmShareDenyNone);
        // Seeking to one before the end of abcd gives 3, so XY replaces the d and adds one byte.
        f.Seek(Int64{-1}, soEnd);
        f.WriteBuffer("XY", 2);
    }
    EXPECT_EQ(dir.Read("data.bin"), "abcXY");
    {
        TFileStream f(name, fmOpenRead | fmShareDenyWrite);
        char buf[10];
        EXPECT_EQ(f.Read(buf, 10), 5);
        EXPECT_EQ(f.Write("z", 1), 0) << "a file opened for reading took a write";
        EXPECT_THROW(f.WriteBuffer("z", 1), EWriteError);
    }
    TMemoryStream ms;
    ms.LoadFromFile(dir.Path().string() + "\\data.bin"); // a name written on Windows
    EXPECT_EQ(ms.Size(), 5);
    EXPECT_EQ(ms.Position(), 0);
    ms.SaveToFile(dir.File("copy.bin"));
    EXPECT_EQ(dir.Read("copy.bin"), "abcXY");
}

TEST(FileStream, ErrorsNameTheFile) {
    TempDir dir;
    const String missing = dir.File("missing.txt");
    try {
        TFileStream f(missing, fmOpenRead);
        FAIL();
    } catch (const EFOpenError& e) {
        // With a start of 0, rfind can match at the front only, so this tests the prefix and
        // leaves the wording of the reason open.
        EXPECT_EQ(e.Message().rfind("Cannot open file \"" + missing + "\". ", 0), 0u) << e.Message();
        EXPECT_GT(e.Message().size(), missing.size() + 20) << "no reason given";
    }
    const String inMissingDir = dir.File("no/such/dir.txt");
    try {
        TFileStream f(inMissingDir, fmCreate);
        FAIL();
    } catch (const EFCreateError& e) {
        EXPECT_EQ(e.Message().rfind("Cannot create file \"" + inMissingDir + "\". ", 0), 0u) << e.Message();
    }
    EXPECT_THROW(TFileStream(dir.Path().string(), fmOpenRead), EFOpenError) << "a folder opened as a file";
    EXPECT_THROW(TMemoryStream().LoadFromFile(missing), EFileStreamError);
}

} // namespace
} // namespace kx
