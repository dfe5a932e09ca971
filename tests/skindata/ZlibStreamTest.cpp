/*
 * Checks the streams that compress and decompress zlib data, and the one that inflates a whole
 * source into memory. The helpers carry byte vectors through memory streams, so a test can compare
 * plain bytes, and zlib itself serves as an independent judge of the format. Beyond round trips,
 * the tests pin down when the destination is written, which seeks are allowed, where reading
 * stops, and how large the output may grow. Broken input and output over the cap both raise
 * "compression error", while misuse raises "Invalid stream operation".
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

#include "skindata/kxzlibcompress.h"

using namespace kx;

namespace {

// The fixed seed gives the same bytes on every run. A smaller alphabet makes the data
// compressible: with 5 values a byte carries under 3 bits of information.
std::vector<Byte> randomBytes(size_t n, unsigned seed, int alphabet = 256) {
    std::mt19937 gen(seed);
    std::vector<Byte> v(n);
    for (auto& b : v) b = static_cast<Byte>(gen() % static_cast<unsigned>(alphabet));
    return v;
}

// Copies the whole content whatever the current position is.
std::vector<Byte> bytesOf(TMemoryStream& S) {
    auto* p = static_cast<const Byte*>(S.Memory());
    return std::vector<Byte>(p, p + S.Size());
}

// An empty vector may have a null data pointer, so nothing is written for it. The position goes
// back to 0 because the readers start from where the stream stands.
void fill(TMemoryStream& s, const std::vector<Byte>& v) {
    if (!v.empty()) s.WriteBuffer(v.data(), static_cast<Integer>(v.size()));
    s.SetPosition(0);
}

std::vector<Byte> compress(const std::vector<Byte>& v) {
    TMemoryStream src, dst;
    fill(src, v);
    CompressStream(src, dst);
    return bytesOf(dst);
}

std::vector<Byte> decompress(const std::vector<Byte>& z) {
    TMemoryStream src, dst;
    fill(src, z);
    // The destination comes first here, the other way round from CompressStream.
    DeCompressStream(dst, src);
    return bytesOf(dst);
}

// The same through the stream that inflates in place.
std::vector<Byte> inflated(const std::vector<Byte>& z) {
    TMemoryStream src;
    fill(src, z);
    src.SetPosition(src.Size()); // it reads from the start whatever the position
    TInflatedStream s(src);
    EXPECT_EQ(s.Position(), 0);
    auto* p = static_cast<const Byte*>(s.Memory());
    return std::vector<Byte>(p, p + s.Size());
}

// Records the size of every write it is given.
class TRecordingStream : public TMemoryStream {
public:
    // The data is still stored, so a test can check the content as well as the sizes.
    Integer Write(const void* Buffer, Integer Count) override {
        Writes.push_back(Count);
        return TMemoryStream::Write(Buffer, Count);
    }
    std::vector<Integer> Writes;
};

// Only E is caught, so an exception of another type leaves the helper and fails the test. The
// message has to match exactly.
template <class E, class F>
void expectRaises(F f, const char* Message) {
    try {
        f();
        ADD_FAILURE() << "nothing raised, expected " << Message;
    } catch (const E& e) {
        EXPECT_EQ(e.Message(), Message);
    }
}

} // namespace

TEST(ZlibStream, RoundTripsAcrossBufferBoundariesAndAgreesWithZlibItself) {
    // The sizes lie on and beside 4096 and 8192, where a loop over full buffers is easily off by
    // one, plus the empty input and one of many buffers.
    for (size_t n : {size_t{0}, size_t{1}, size_t{4095}, size_t{4096}, size_t{8192}, size_t{8193}, size_t{100000}}) {
        SCOPED_TRACE(n);
        // The larger sizes use all byte values and hardly shrink, so the packed data also spans
        // several buffers.
        std::vector<Byte> data = randomBytes(n, static_cast<unsigned>(n), n > 4096 ? 256 : 7);
        std::vector<Byte> z = compress(data);
        EXPECT_EQ(decompress(z), data);
        EXPECT_EQ(inflated(z), data);
        // An independent decoder reads the same bytes.
        std::vector<Byte> out(n + 1);
        // Holds the room on entry and the number of bytes produced on return. The spare byte gives
        // the empty case a real buffer and would reveal output that is too long.
        uLongf outLen = static_cast<uLongf>(out.size());
        ASSERT_EQ(uncompress(out.data(), &outLen, z.data(), static_cast<uLong>(z.size())), Z_OK);
        out.resize(outLen);
        EXPECT_EQ(out, data);
    }
}

TEST(ZlibStream, LevelsGiveTheZlibHeaderOfTheirLevel) {
    struct Case {
        TCompressionLevel Level;
        Byte Flags; // second header byte: FLEVEL and check bits
    };
    // The top two bits of the flags give the level class: 0x01 has 0, 0x9C has 2 and 0xDA has 3.
    // The rest makes the header divisible by 31, as in 0x7801 = 30721 = 31 * 991. No compression
    // and fastest share class 0.
    const Case cases[] = {{TCompressionLevel::clNone, 0x01},
                          {TCompressionLevel::clFastest, 0x01},
                          {TCompressionLevel::clDefault, 0x9C},
                          {TCompressionLevel::clMax, 0xDA}};
    std::vector<Byte> data(5000, 'a');
    for (const Case& c : cases) {
        TMemoryStream dst;
        {
            // There is no Finish here: leaving the block must complete the stream, or the
            // decompression below would fail.
            TCompressionStream z(c.Level, dst);
            z.WriteBuffer(data.data(), static_cast<Integer>(data.size()));
        }
        std::vector<Byte> out = bytesOf(dst);
        ASSERT_GE(out.size(), 2u);
        EXPECT_EQ(out[0], 0x78);
        EXPECT_EQ(out[1], c.Flags) << "level " << static_cast<int>(c.Level);
        EXPECT_EQ(decompress(out), data);
        if (c.Level == TCompressionLevel::clNone) {
            EXPECT_GT(out.size(), data.size()); // stored, not packed
        }
    }
    // The free routine packs at the best level.
    std::vector<Byte> z = compress(data);
    EXPECT_EQ(z[0], 0x78);
    EXPECT_EQ(z[1], 0xDA);
}

TEST(ZlibStream, CompressionTouchesItsDestinationOnlyInWholeBuffersAndReportsEach) {
    std::vector<Byte> data = randomBytes(40000, 3);
    TRecordingStream dst;
    Integer progress = 0;
    {
        // Without compression the output is at least as long as the input, so 40000 bytes need at
        // least five buffers of 8192.
        TCompressionStream z(TCompressionLevel::clNone, dst);
        z.OnProgress = [&](TObject* Sender) {
            EXPECT_EQ(Sender, &z);
            ++progress;
        };
        // Pieces of 1000 bytes never end on a buffer boundary before the data is used up, so the
        // collecting of small writes is exercised.
        for (size_t off = 0; off < data.size(); off += 1000) z.WriteBuffer(&data[off], 1000);
        z.Finish();
    }
    ASSERT_GE(dst.Writes.size(), 5u);
    for (size_t i = 0; i + 1 < dst.Writes.size(); ++i) EXPECT_EQ(dst.Writes[i], 8192) << i;
    EXPECT_GT(dst.Writes.back(), 0);
    EXPECT_LE(dst.Writes.back(), 8192);
    // There is one report fewer than there are writes: five writes come with four reports.
    EXPECT_EQ(progress, static_cast<Integer>(dst.Writes.size()) - 1);
    EXPECT_EQ(decompress(bytesOf(dst)), data);
}

TEST(ZlibStream, CompressionPutsAMovedDestinationBackBeforeWriting) {
    std::vector<Byte> data = randomBytes(30000, 4);
    TMemoryStream dst;
    // Makes the packed data start at 4, so going back to the very start would be as wrong as
    // staying at the moved position.
    dst.WriteBuffer("HEAD", 4);
    {
        TCompressionStream z(TCompressionLevel::clNone, dst);
        z.WriteBuffer(data.data(), 15000);
        dst.SetPosition(0); // someone else moves it
        z.WriteBuffer(&data[15000], 15000);
        // Moved once more before the block ends, because the destructor writes the rest and has to
        // restore the position as well.
        dst.SetPosition(1);
    }
    std::vector<Byte> out = bytesOf(dst);
    ASSERT_GT(out.size(), 4u);
    EXPECT_EQ(std::memcmp(out.data(), "HEAD", 4), 0);
    EXPECT_EQ(decompress(std::vector<Byte>(out.begin() + 4, out.end())), data);
}

TEST(ZlibStream, CompressionRateFollowsTheTotalsOfInputAndOutput) {
    TMemoryStream dst;
    TCompressionStream z(TCompressionLevel::clMax, dst);
    // Nothing has gone in yet, so the rate is defined as 0 and not a division by zero.
    EXPECT_EQ(z.GetCompressionRate(), 0.0f);
    std::vector<Byte> data(1000);
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<Byte>(i % 10);
    z.WriteBuffer(data.data(), 1000);
    // A move by 0 from the current position is the way to ask for it, and it counts the input
    // bytes, not the packed ones.
    EXPECT_EQ(z.Seek(Int64{0}, soCurrent), 1000);
    // The rest of the output has to be flushed first, otherwise the size of dst would not match
    // the total.
    z.Finish();
    // The rate is the share saved, in percent: 1000 bytes packed into 40 would give 96.
    double expected = (1.0 - static_cast<double>(dst.Size()) / 1000.0) * 100.0;
    EXPECT_NEAR(z.GetCompressionRate(), expected, 1e-4);
    EXPECT_GT(z.GetCompressionRate(), 50.0f);
}

TEST(ZlibStream, MisuseRaisesInvalidStreamOperation) {
    TMemoryStream dst;
    TCompressionStream c(TCompressionLevel::clDefault, dst);
    Byte b[4] = {};
    expectRaises<ECompressionError>([&] { c.Read(b, 4); }, "Invalid stream operation");
    // Even one byte forward is refused, and so are seeks by 0 from either end; only the query from
    // the current position is allowed.
    expectRaises<ECompressionError>([&] { c.Seek(Int64{1}, soCurrent); }, "Invalid stream operation");
    expectRaises<ECompressionError>([&] { c.Seek(Int64{0}, soBeginning); }, "Invalid stream operation");
    expectRaises<ECompressionError>([&] { c.Seek(Int64{0}, soEnd); }, "Invalid stream operation");
    // Once finished, the stream takes no more data.
    c.Finish();
    expectRaises<ECompressionError>([&] { c.Write(b, 4); }, "Invalid stream operation");

    std::vector<Byte> data = randomBytes(20, 5, 3);
    TMemoryStream src;
    fill(src, compress(data));
    TDecompressionStream d(src);
    expectRaises<EDecompressionError>([&] { d.Write(b, 4); }, "Invalid stream operation");
    // Brings the position to 4, which makes the offset 2 below a step backwards.
    ASSERT_EQ(d.Read(b, 4), 4);
    struct Bad {
        Int64 Offset;
        TSeekOrigin Origin;
    };
    // Going back is possible only to 0 itself. Offset 2 lies behind the position 4, -1 is a
    // relative step back, and the end is unknown before everything is unpacked.
    for (Bad s : {Bad{-1, soCurrent}, Bad{0, soEnd}, Bad{2, soBeginning}, Bad{-3, soBeginning}}) {
        SCOPED_TRACE(s.Offset);
        expectRaises<EDecompressionError>([&] { d.Seek(s.Offset, s.Origin); }, "Invalid stream operation");
    }
    // Both exception classes are zlib errors.
    EXPECT_THROW(d.Write(b, 1), EZlibError);
    EXPECT_THROW(c.Read(b, 1), EZlibError);
}

TEST(ZlibStream, DecompressionSeeksForwardByDiscardingAndBackToTheStartByRestarting) {
    std::vector<Byte> data = randomBytes(30000, 6);
    TMemoryStream src;
    fill(src, compress(data));
    TDecompressionStream d(src);
    std::vector<Byte> buf(100);
    ASSERT_EQ(d.Read(buf.data(), 100), 100);
    // 100 bytes were read, so skipping 10000 more gives 10100.
    EXPECT_EQ(d.Seek(Int64{10000}, soCurrent), 10100);
    ASSERT_EQ(d.Read(buf.data(), 100), 100);
    EXPECT_EQ(std::memcmp(buf.data(), &data[10100], 100), 0);
    // From the beginning, beyond what was produced: the difference is skipped.
    EXPECT_EQ(d.Seek(Int64{20000}, soBeginning), 20000);
    // The position was 10200 after the last read, so 9800 bytes had to be skipped.
    ASSERT_EQ(d.Read(buf.data(), 100), 100);
    EXPECT_EQ(std::memcmp(buf.data(), &data[20000], 100), 0);
    // Back to 0 reads the same bytes again.
    EXPECT_EQ(d.Seek(Int64{0}, soBeginning), 0);
    ASSERT_EQ(d.Read(buf.data(), 100), 100);
    EXPECT_EQ(std::memcmp(buf.data(), data.data(), 100), 0);
    EXPECT_EQ(d.Position(), 100);
}

TEST(ZlibStream, DecompressionEndsAtTheZlibEndAndLeavesFollowingBytesAlone) {
    std::vector<Byte> data = randomBytes(9000, 7, 5);
    std::vector<Byte> z = compress(data);
    std::vector<Byte> withTail = z;
    // The tail is longer than two buffers of 8192, so reading on past the end of the zlib data
    // would show in the source position.
    for (int i = 0; i < 20000; ++i) withTail.push_back(static_cast<Byte>(i));
    TMemoryStream src;
    fill(src, withTail);
    TDecompressionStream d(src);
    Integer reads = 0;
    d.OnProgress = [&](TObject*) { ++reads; };
    std::vector<Byte> out(20000);
    // Asks for more than there is: the read returns the 9000 bytes available and does not raise,
    // and later reads return 0.
    Integer n = d.Read(out.data(), 20000);
    EXPECT_EQ(n, 9000);
    out.resize(static_cast<size_t>(n));
    EXPECT_EQ(out, data);
    Byte more[16];
    EXPECT_EQ(d.Read(more, 16), 0);
    EXPECT_EQ(d.Read(more, 16), 0);
    // Only the buffers the zlib stream needed were read from the source.
    EXPECT_LE(src.Position(), static_cast<Int64>(z.size()) + 8192);
    // One report for each buffer read, with a started buffer rounded up to a whole one: position
    // 8192 gives 1 and 8193 gives 2.
    EXPECT_EQ(reads, static_cast<Integer>((src.Position() + 8191) / 8192));
}

TEST(ZlibStream, TruncatedAndDamagedStreamsRaiseCompressionError) {
    std::vector<Byte> data = randomBytes(20000, 8, 200);
    std::vector<Byte> z = compress(data);
    // Nothing at all, half a header, a bare header, half of the data, then all data without its
    // 4-byte checksum and with one checksum byte missing. In the last two the content is complete,
    // and it still has to be refused.
    for (size_t cut : {size_t{0}, size_t{1}, size_t{2}, z.size() / 2, z.size() - 4, z.size() - 1}) {
        SCOPED_TRACE(cut);
        std::vector<Byte> t(z.begin(), z.begin() + static_cast<std::ptrdiff_t>(cut));
        expectRaises<EDecompressionError>([&] { decompress(t); }, "compression error");
        expectRaises<EDecompressionError>([&] { inflated(t); }, "compression error");
    }
    struct Damage {
        size_t At;
        Byte Xor;
    };
    // Hits the method in the first byte, the header check in the second, the checksum at the end
    // and the packed data in the middle.
    for (Damage dmg : {Damage{0, 0x01}, Damage{1, 0xFF}, Damage{z.size() - 1, 0x55}, Damage{z.size() / 2, 0xFF}}) {
        SCOPED_TRACE(dmg.At);
        std::vector<Byte> t = z;
        t[dmg.At] ^= dmg.Xor;
        expectRaises<EDecompressionError>([&] { decompress(t); }, "compression error");
        expectRaises<EDecompressionError>([&] { inflated(t); }, "compression error");
    }
    // A stream asking for a preset dictionary cannot be read either.
    std::vector<Byte> dictStream(64);
    // Zeroed, because deflateInit reads the allocator fields and takes null as a request for its
    // own.
    z_stream zs{};
    ASSERT_EQ(deflateInit(&zs, 9), Z_OK);
    const Byte dict[] = "dictionary";
    // Has to come before the first deflate call, since the header records that a dictionary is
    // needed.
    deflateSetDictionary(&zs, dict, sizeof dict);
    zs.next_in = const_cast<Byte*>(dict);
    zs.avail_in = sizeof dict;
    zs.next_out = dictStream.data();
    zs.avail_out = static_cast<uInt>(dictStream.size());
    // The 64 bytes are ample for 11 bytes of input, so a single call finishes the stream.
    ASSERT_EQ(deflate(&zs, Z_FINISH), Z_STREAM_END);
    dictStream.resize(zs.total_out);
    deflateEnd(&zs);
    expectRaises<EDecompressionError>([&] { decompress(dictStream); }, "compression error");
}

TEST(ZlibStream, OutputBeyondTheCapRaises) {
    EXPECT_EQ(TDecompressionStream::MaxDecompressedSize, Int64{512} * 1024 * 1024);
    std::vector<Byte> data(100000, 0);
    TMemoryStream src;
    fill(src, compress(data));
    {
        // Output of exactly the cap is allowed.
        TDecompressionStream d(src, 100000);
        std::vector<Byte> out(100000);
        EXPECT_EQ(d.Read(out.data(), 100000), 100000);
    }
    TDecompressionStream d(src, 99999);
    std::vector<Byte> out(100000);
    expectRaises<EDecompressionError>([&] { d.Read(out.data(), 100000); }, "compression error");
}

TEST(ZlibStream, TheDefaultCapStopsAStreamThatUnpacksBeyond512MiB) {
    // 512 MiB + 1 zero bytes pack into about half a megabyte.
    const Int64 total = TDecompressionStream::MaxDecompressedSize + 1;
    TMemoryStream packed;
    {
        TCompressionStream c(TCompressionLevel::clFastest, packed);
        // One block of 1 MiB is used again and again: 512 full rounds and a last one of a single
        // byte.
        std::vector<Byte> zeros(1 << 20, 0);
        for (Int64 left = total; left > 0;) {
            Integer n = static_cast<Integer>(std::min<Int64>(left, static_cast<Int64>(zeros.size())));
            c.WriteBuffer(zeros.data(), n);
            left -= n;
        }
    }
    // Shows that the source stays small, so it is the size of the output that triggers the cap.
    ASSERT_LT(packed.Size(), 4 << 20);
    packed.SetPosition(0);
    TDecompressionStream d(packed);
    // Exactly the cap is still read (discarded here, so nothing is kept in memory) ...
    EXPECT_EQ(d.Seek(TDecompressionStream::MaxDecompressedSize, soCurrent), TDecompressionStream::MaxDecompressedSize);
    // ... one byte more is not.
    Byte b;
    expectRaises<EDecompressionError>([&] { d.Read(&b, 1); }, "compression error");
}

TEST(ZlibStream, AnInflatedStreamGrowsPastItsFirstBlockAndTakesNoWrites) {
    // Several doublings of its block, at a size that is no power of two.
    std::vector<Byte> data = randomBytes(1000003, 9, 5);
    TMemoryStream src;
    fill(src, compress(data));
    TInflatedStream s(src);
    ASSERT_EQ(s.Size(), static_cast<Int64>(data.size()));
    EXPECT_EQ(std::memcmp(s.Memory(), data.data(), data.size()), 0);
    std::vector<Byte> tail(10);
    // Reads the tail through the stream as well, to check that position and size agree with the
    // memory seen directly.
    s.SetPosition(s.Size() - 10);
    s.ReadBuffer(tail.data(), 10);
    EXPECT_TRUE(std::equal(tail.begin(), tail.end(), data.end() - 10));
    const Byte b = 1;
    // A refused write must also leave the size as it was.
    EXPECT_THROW(s.Write(&b, 1), EStreamError);
    EXPECT_EQ(s.Size(), static_cast<Int64>(data.size()));
}
