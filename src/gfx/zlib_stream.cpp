/*
 * Data is packed into and unpacked from the zlib format: a two-byte header, deflate blocks and an
 * Adler-32 of the plain bytes. ZlibCompress finds repeats through hash chains and writes them with
 * BitWriter as one block of fixed Huffman codes. ZlibDecompress takes stored, fixed and dynamic
 * blocks; BitReader feeds Decode, and InflateCodes turns the symbols into bytes. The output vector
 * doubles as the history that matches copy from, so it has to start empty and keep all earlier
 * blocks. Both directions share the length and distance tables.
 */
#include "gfx/zlib_stream.h"

#include <algorithm>
#include <array>

namespace harmovel::gfx {
namespace {

// Indexed by length symbol minus 257: the length is the base plus the value of that many extra
// bits. Index 9 has base 13 and one extra bit, so it stands for 13 and 14.
constexpr std::array<uint16_t, 29> kLengthBase = {3,  4,  5,  6,   7,   8,   9,   10,  11, 13,
                                                  15, 17, 19, 23,  27,  31,  35,  43,  51, 59,
                                                  67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::array<uint8_t, 29> kLengthExtra = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                                  2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
// Same scheme for distances, indexed by the symbol itself. The last entry reaches 24577 + 8191 =
// 32768, exactly kWindow.
constexpr std::array<uint16_t, 30> kDistBase = {
    1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
    193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr std::array<uint8_t, 30> kDistExtra = {0, 0, 0,  0,  1,  1,  2,  2,  3,  3,
                                                4, 4, 5,  5,  6,  6,  7,  7,  8,  8,
                                                9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
// Lengths of the code-length code are stored in this order, so that a block can leave off the
// rarely used ones at the end; those stay 0.
constexpr std::array<uint8_t, 19> kCodeLengthOrder = {16, 17, 18, 0, 8,  7, 9,  6, 10, 5,
                                                      11, 4,  12, 3, 13, 2, 14, 1, 15};

// Must stay a power of two, since positions are reduced to slots of prev by masking with kWindow -
// 1.
constexpr int kWindow = 32768;
constexpr int kMinMatch = 3;
constexpr int kMaxMatch = 258;
constexpr int kHashBits = 15;
// Bounds the candidates tried at one position. A larger value may find longer matches at the cost
// of time; the output stays valid either way.
constexpr int kMaxChain = 64;

constexpr std::array<uint32_t, 256> kCrcTable = [] {
    std::array<uint32_t, 256> table{};
    for (uint32_t n = 0; n < 256; ++n) {
        uint32_t c = n;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}();

// Collects bits with the first one written in the lowest place and passes on whole bytes as they
// fill. Fewer than 8 bits remain pending after each call, so bytes may be appended directly to the
// vector only after Flush.
class BitWriter {
  public:
    explicit BitWriter(std::vector<uint8_t>& out) : out_(out) {}
    void Bits(uint32_t value, int count) {
        buffer_ |= uint64_t(value) << filled_;
        filled_ += count;
        while (filled_ >= 8) {
            out_.push_back(uint8_t(buffer_));
            buffer_ >>= 8;
            filled_ -= 8;
        }
    }
    // Huffman codes are packed starting with their most significant bit.
    void Code(uint32_t code, int length) {
        uint32_t reversed = 0;
        // Bits sends the low bit first, so the code is mirrored: 110 of length 3 becomes 011.
        for (int i = 0; i < length; ++i) reversed |= ((code >> i) & 1u) << (length - 1 - i);
        Bits(reversed, length);
    }
    void Flush() {
        // The unused high bits of the last byte go out as 0.
        if (filled_ > 0) out_.push_back(uint8_t(buffer_));
        buffer_ = 0;
        filled_ = 0;
    }

  private:
    std::vector<uint8_t>& out_;
    uint64_t buffer_ = 0;
    int filled_ = 0;
};

// The fixed code has four ranges with lengths 8, 9, 7 and 8, each counting up from its own first
// code. 'A' (65) becomes 0x30 + 65 = 0x71 in 8 bits.
void FixedSymbol(BitWriter& w, int symbol) {
    if (symbol < 144)
        w.Code(0x30 + symbol, 8);
    else if (symbol < 256)
        w.Code(0x190 + symbol - 144, 9);
    else if (symbol < 280)
        w.Code(symbol - 256, 7);
    else
        w.Code(0xC0 + symbol - 280, 8);
}

// Needs length 3 to 258 and distance 1 to 32768; below that the searches would run off the front
// of the tables. Length 20 finds base 19 at index 12 and goes out as symbol 269 with extra value 1
// in 2 bits; distance 10 finds base 9 at index 6, again with extra value 1 in 2 bits.
void FixedMatch(BitWriter& w, int length, int distance) {
    // Searching from the top gives 258 its own symbol without extra bits, instead of 227 plus 31.
    int li = int(kLengthBase.size()) - 1;
    while (kLengthBase[li] > length) --li;
    FixedSymbol(w, 257 + li);
    if (kLengthExtra[li]) w.Bits(length - kLengthBase[li], kLengthExtra[li]);
    int di = int(kDistBase.size()) - 1;
    while (kDistBase[di] > distance) --di;
    w.Code(di, 5);
    if (kDistExtra[di]) w.Bits(distance - kDistBase[di], kDistExtra[di]);
}

void PutBigEndian(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(uint8_t(v >> 24));
    out.push_back(uint8_t(v >> 16));
    out.push_back(uint8_t(v >> 8));
    out.push_back(uint8_t(v));
}

// Canonical Huffman decoding table: the number of codes of each length and the symbols in
// code order.
struct Huffman {
    std::array<uint16_t, 16> count{};
    std::array<uint16_t, 288> symbol{};
};

// Sorts the symbols by code length and, within a length, by value. Lengths {2, 1, 2} give the
// order 1, 0, 2 with the codes 0, 10 and 11. Each length must be at most 15.
bool BuildHuffman(Huffman& h, const uint8_t* lengths, int n) {
    h.count.fill(0);
    for (int i = 0; i < n; ++i) h.count[lengths[i]]++;
    h.count[0] = 0;
    int left = 1;
    for (int len = 1; len < 16; ++len) {
        // left is the number of codes still free at this length: it doubles with each added bit
        // and drops by the codes used. A remainder at the end is accepted, which the fixed
        // distance code with its 30 of 32 codes relies on.
        left = (left << 1) - h.count[len];
        if (left < 0) return false;  // over-subscribed
    }
    std::array<uint16_t, 16> offset{};
    for (int len = 1; len < 15; ++len) offset[len + 1] = offset[len] + h.count[len];
    for (int i = 0; i < n; ++i)
        if (lengths[i] != 0) h.symbol[offset[lengths[i]]++] = uint16_t(i);
    return true;
}

// Hands out bits from the lowest place of each byte upwards. A byte is loaded only when the bits
// at hand do not suffice, so fewer than 8 are left over after a successful read and pos_ is the
// next untouched byte.
class BitReader {
  public:
    explicit BitReader(std::span<const uint8_t> data) : data_(data) {}
    // -1 when the input ends early.
    int Bits(int count) {
        while (filled_ < count) {
            if (pos_ >= data_.size()) return -1;
            buffer_ |= uint32_t(data_[pos_++]) << filled_;
            filled_ += 8;
        }
        // A count of 0 reads nothing and gives 0, which symbols without extra bits depend on.
        const int v = int(buffer_ & ((1u << count) - 1));
        buffer_ >>= count;
        filled_ -= count;
        return v;
    }
    // The dropped bits belong to a byte that pos_ has already passed, so position() is then the
    // next whole byte.
    void AlignToByte() {
        buffer_ = 0;
        filled_ = 0;
    }
    size_t position() const { return pos_; }
    void Skip(size_t n) { pos_ += n; }
    std::span<const uint8_t> data() const { return data_; }

    // Reads one bit at a time; first is the lowest code of the current length and index the place
    // of its symbol. With lengths {2, 1, 2} the bits 1, 0 miss at length 1, then first is 2 and
    // index 1, and code 2 picks symbol[1], which is 0. Gives -1 when the input ends or no code of
    // up to 15 bits fits.
    int Decode(const Huffman& h) {
        int code = 0, first = 0, index = 0;
        for (int len = 1; len < 16; ++len) {
            const int bit = Bits(1);
            if (bit < 0) return -1;
            code |= bit;
            const int count = h.count[len];
            if (code - count < first) return h.symbol[index + (code - first)];
            index += count;
            first = (first + count) << 1;
            code <<= 1;
        }
        return -1;
    }

  private:
    std::span<const uint8_t> data_;
    size_t pos_ = 0;
    uint32_t buffer_ = 0;
    int filled_ = 0;
};

// Decodes one block up to its end symbol and appends to out, testing maxSize before each growth.
// After a failure out keeps what was decoded so far.
bool InflateCodes(BitReader& in, std::vector<uint8_t>& out, const Huffman& lit, const Huffman& dist,
                  size_t maxSize) {
    for (;;) {
        int symbol = in.Decode(lit);
        if (symbol < 0) return false;
        if (symbol < 256) {
            if (out.size() >= maxSize) return false;
            out.push_back(uint8_t(symbol));
            continue;
        }
        if (symbol == 256) return true;
        symbol -= 257;
        // The fixed code also has the symbols 286 and 287, for which the tables hold no length.
        if (symbol >= 29) return false;
        const int extra = in.Bits(kLengthExtra[symbol]);
        if (extra < 0) return false;
        const size_t length = kLengthBase[symbol] + size_t(extra);
        const int ds = in.Decode(dist);
        if (ds < 0 || ds >= 30) return false;
        const int dextra = in.Bits(kDistExtra[ds]);
        if (dextra < 0) return false;
        const size_t distance = kDistBase[ds] + size_t(dextra);
        // A distance may reach into earlier blocks but not before the first byte of output.
        if (distance > out.size() || out.size() + length > maxSize) return false;
        const size_t from = out.size() - distance;
        // Copied byte by byte because source and target may overlap: distance 1 and length 5
        // repeat the last byte five times. Indexing keeps working when the vector reallocates.
        for (size_t k = 0; k < length; ++k) out.push_back(out[from + k]);
    }
}

bool InflateDynamic(BitReader& in, std::vector<uint8_t>& out, size_t maxSize) {
    const int nlen = in.Bits(5) + 257;
    const int ndist = in.Bits(5) + 1;
    const int ncode = in.Bits(4) + 4;
    // Bits gives -1 at the end of the input, which takes each sum one below its minimum, so the
    // lower bounds catch it.
    if (nlen < 257 || ndist < 1 || ncode < 4 || nlen > 286 || ndist > 30) return false;
    std::array<uint8_t, 320> lengths{};
    for (int i = 0; i < ncode; ++i) {
        const int v = in.Bits(3);
        if (v < 0) return false;
        lengths[kCodeLengthOrder[i]] = uint8_t(v);
    }
    Huffman lencode;
    if (!BuildHuffman(lencode, lengths.data(), 19)) return false;
    lengths.fill(0);
    int index = 0;
    // The lengths of both codes form one sequence, and a repeat may run from the first into the
    // second; they are split only after the loop.
    while (index < nlen + ndist) {
        int symbol = in.Decode(lencode);
        if (symbol < 0) return false;
        if (symbol < 16) {
            lengths[index++] = uint8_t(symbol);
            continue;
        }
        int repeat = 0;
        uint8_t value = 0;
        if (symbol == 16) {
            // Symbol 16 repeats the previous length, so it cannot come first.
            if (index == 0) return false;
            value = lengths[index - 1];
            repeat = 3 + in.Bits(2);
        } else if (symbol == 17) {
            repeat = 3 + in.Bits(3);
        } else {
            repeat = 11 + in.Bits(7);
        }
        if (repeat < 3 || index + repeat > nlen + ndist) return false;
        while (repeat--) lengths[index++] = value;
    }
    // Symbol 256 ends the block; without a code for it the block could not finish properly.
    if (lengths[256] == 0) return false;
    Huffman lit, dist;
    if (!BuildHuffman(lit, lengths.data(), nlen)) return false;
    if (!BuildHuffman(dist, lengths.data() + nlen, ndist)) return false;
    return InflateCodes(in, out, lit, dist, maxSize);
}

}  // namespace

// crc is the result for the bytes before these, or 0 at the start. The inversions at both ends
// cancel between calls, so data given in pieces yields the same value as in one go.
uint32_t Crc32(std::span<const uint8_t> data, uint32_t crc) {
    crc = ~crc;
    for (uint8_t b : data) crc = kCrcTable[(crc ^ b) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

// a is 1 plus the sum of the bytes and b the sum of all values of a, both modulo 65521. The single
// byte 97 gives a = b = 98, hence 0x00620062; no data gives 1.
uint32_t Adler32(std::span<const uint8_t> data) {
    uint32_t a = 1, b = 0;
    size_t i = 0;
    while (i < data.size()) {
        // 5552 bytes keep the sums below 2^32 before the modulo.
        const size_t end = std::min(data.size(), i + 5552);
        for (; i < end; ++i) {
            a += data[i];
            b += a;
        }
        a %= 65521;
        b %= 65521;
    }
    return (b << 16) | a;
}

// Greedy: at each position the longest match found is taken without looking at the next one. Empty
// input still gives a full stream, 78 01 03 00 00 00 00 01.
std::vector<uint8_t> ZlibCompress(std::span<const uint8_t> data) {
    std::vector<uint8_t> out;
    out.reserve(data.size() / 4 + 64);
    // Deflate with a 32 KiB window; the second byte makes the pair, read as 0x7801, a multiple of
    // 31, as the format demands.
    out.push_back(0x78);
    out.push_back(0x01);
    BitWriter w(out);
    w.Bits(1, 1);  // final block
    w.Bits(1, 2);  // fixed Huffman codes

    const size_t n = data.size();
    // head holds the latest position for each hash, and prev links a position to the one before it
    // with the same hash; -1 ends a chain.
    std::vector<int32_t> head(size_t(1) << kHashBits, -1);
    std::vector<int32_t> prev(kWindow, -1);
    auto hash = [&](size_t i) {
        return ((uint32_t(data[i]) << 10) ^ (uint32_t(data[i + 1]) << 5) ^ data[i + 2]) &
               ((1u << kHashBits) - 1);
    };
    auto insert = [&](size_t i) {
        // A hash takes three bytes, so the last two positions are not entered.
        if (i + kMinMatch > n) return;
        const uint32_t h = hash(i);
        prev[i & (kWindow - 1)] = head[h];
        head[h] = int32_t(i);
    };

    size_t i = 0;
    while (i < n) {
        size_t bestLen = 0, bestDist = 0;
        if (i + kMinMatch <= n) {
            const size_t maxLen = std::min<size_t>(kMaxMatch, n - i);
            int32_t cand = head[hash(i)];
            for (int chain = kMaxChain; cand >= 0 && chain > 0; --chain) {
                const size_t c = size_t(cand);
                if (i - c > size_t(kWindow)) break;
                // A longer match must also agree at offset bestLen, so this one comparison rejects
                // most candidates cheaply. bestLen is below maxLen here, which keeps the index
                // inside the data.
                if (data[c + bestLen] == data[i + bestLen]) {
                    size_t len = 0;
                    while (len < maxLen && data[c + len] == data[i + len]) ++len;
                    if (len > bestLen) {
                        bestLen = len;
                        bestDist = i - c;
                        if (len == maxLen) break;
                    }
                }
                const int32_t next = prev[c & (kWindow - 1)];
                // Positions along a chain must fall; stopping otherwise keeps the walk from
                // following a reused slot forwards.
                if (next >= cand) break;
                cand = next;
            }
        }
        // Shorter repeats have no length symbol and go out as single bytes.
        if (bestLen >= size_t(kMinMatch)) {
            FixedMatch(w, int(bestLen), int(bestDist));
            // Positions inside the match are entered too, so later matches can start at them.
            for (size_t k = 0; k < bestLen; ++k) insert(i + k);
            i += bestLen;
        } else {
            FixedSymbol(w, data[i]);
            insert(i);
            ++i;
        }
    }
    FixedSymbol(w, 256);
    // The checksum starts on a whole byte, so the pending bits have to go out first.
    w.Flush();
    PutBigEndian(out, Adler32(data));
    return out;
}

// True only when the blocks decode within maxSize and the checksum agrees. On false, out may hold
// part of the data and must not be used.
bool ZlibDecompress(std::span<const uint8_t> stream, std::vector<uint8_t>& out, size_t maxSize) {
    out.clear();
    if (stream.size() < 6) return false;
    const uint8_t cmf = stream[0], flg = stream[1];
    // Takes method 8 with a window of at most 32 KiB and no preset dictionary, and the two bytes
    // must form a multiple of 31.
    if ((cmf & 0x0F) != 8 || (cmf >> 4) > 7 || (flg & 0x20) || ((cmf << 8) | flg) % 31 != 0)
        return false;
    BitReader in(stream.subspan(2));
    Huffman fixedLit, fixedDist;
    bool fixedBuilt = false;
    int last = 0;
    do {
        last = in.Bits(1);
        const int type = in.Bits(2);
        if (last < 0 || type < 0) return false;
        if (type == 0) {
            in.AlignToByte();
            const auto data = in.data();
            const size_t p = in.position();
            if (p + 4 > data.size()) return false;
            const size_t len = data[p] | (data[p + 1] << 8);
            const size_t nlen = data[p + 2] | (data[p + 3] << 8);
            // The length is stored a second time with its bits inverted; 5 goes with 0xFFFA.
            if ((len ^ 0xFFFF) != nlen || p + 4 + len > data.size() || out.size() + len > maxSize)
                return false;
            out.insert(out.end(), data.begin() + long(p + 4), data.begin() + long(p + 4 + len));
            in.Skip(4 + len);
        } else if (type == 1) {
            // The fixed tables are built at the first block that needs them and kept for the rest
            // of the call.
            if (!fixedBuilt) {
                std::array<uint8_t, 288> lengths{};
                for (int s = 0; s < 288; ++s)
                    lengths[s] = s < 144 ? 8 : s < 256 ? 9 : s < 280 ? 7 : 8;
                std::array<uint8_t, 30> dl;
                dl.fill(5);
                BuildHuffman(fixedLit, lengths.data(), 288);
                BuildHuffman(fixedDist, dl.data(), 30);
                fixedBuilt = true;
            }
            if (!InflateCodes(in, out, fixedLit, fixedDist, maxSize)) return false;
        } else if (type == 2) {
            if (!InflateDynamic(in, out, maxSize)) return false;
        } else {
            return false;
        }
    } while (!last);
    in.AlignToByte();
    // The reader's positions start after the two header bytes, so 2 is added to index the whole
    // stream. Bytes after the checksum are ignored.
    const size_t p = 2 + in.position();
    if (p + 4 > stream.size()) return false;
    const uint32_t expected = (uint32_t(stream[p]) << 24) | (uint32_t(stream[p + 1]) << 16) |
                              (uint32_t(stream[p + 2]) << 8) | stream[p + 3];
    return expected == Adler32(out);
}

}  // namespace harmovel::gfx
