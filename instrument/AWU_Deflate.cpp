/*
 * Compresses a byte stream into raw deflate blocks, with no header or checksum around them.
 * DeflateSlow pulls input from the source into a sliding window, finds repeats through hash chains
 * and tallies literals and matches in symBuf. When symBuf fills or the input ends, FlushBlock
 * builds Huffman trees from the tallied frequencies, picks the smallest of the stored, fixed and
 * dynamic forms and passes the bytes through pending to the sink. The working state lives in one
 * Impl, which Compress resets before each run, so a TState can be used again but serves one run at
 * a time.
 */
#include "instrument/AWU_Deflate.h"

#include <algorithm>
#include <cstring>

namespace AWU {

namespace {

constexpr int kMinMatch = 3;
constexpr int kMaxMatch = 258;
constexpr unsigned kWSize = 32768;
constexpr unsigned kWMask = kWSize - 1;
// Two halves of 32768 bytes: once the position is far into the upper half, FillWindow moves that
// half down, so that history stays reachable while new input gets room.
constexpr unsigned kWindowSize = 2 * kWSize;
// 262 bytes ahead cover a longest match of 258 and the bytes needed to hash the position after it.
constexpr unsigned kMinLookahead = kMaxMatch + kMinMatch + 1;
// 32506, a little less than the format's 32768. A slide happens only from position 65274 on, which
// leaves at least this much history below the new position.
constexpr unsigned kMaxDist = kWSize - kMinLookahead;
constexpr unsigned kHashBits = 15;
constexpr unsigned kHashSize = 1u << kHashBits;
constexpr unsigned kHashMask = kHashSize - 1;
// (15 + 3 - 1) / 3 = 5. After three shifts of 5 a byte has left the 15-bit hash, so the hash
// depends on just the last three bytes.
constexpr unsigned kHashShift = (kHashBits + kMinMatch - 1) / kMinMatch;
constexpr unsigned kTooFar = 4096;
constexpr unsigned kWinInit = kMaxMatch;
// Zero ends a chain. Position 0 of the window is therefore never offered as a match.
constexpr unsigned kNil = 0;

// Level 8.
constexpr unsigned kGoodMatch = 32;
constexpr unsigned kMaxLazy = 128;
constexpr unsigned kNiceMatch = 258;
constexpr unsigned kMaxChain = 1024;

// Symbols held per block before it is sent.
constexpr unsigned kLitBufSize = 1u << 14;
// 16383 symbols of three bytes each. The cap also keeps the frequencies, and their sums in the
// tree, within 16 bits.
constexpr unsigned kSymEnd = (kLitBufSize - 1) * 3;

constexpr int kLengthCodes = 29;
constexpr int kLiterals = 256;
// 256 literals, the end-of-block symbol and 29 length codes: 286.
constexpr int kLCodes = kLiterals + 1 + kLengthCodes;
constexpr int kDCodes = 30;
constexpr int kBLCodes = 19;
constexpr int kHeapSize = 2 * kLCodes + 1;
constexpr int kMaxBits = 15;
constexpr int kMaxBLBits = 7;
constexpr int kEndBlock = 256;
constexpr int kRep3_6 = 16;
constexpr int kRepz3_10 = 17;
constexpr int kRepz11_138 = 18;

// The last length code has no extra bits because it stands for length 258 alone.
constexpr int kExtraLBits[kLengthCodes] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                           2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr int kExtraDBits[kDCodes] = {0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6,
                                      6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
constexpr int kExtraBLBits[kBLCodes] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 3, 7};
// The order in which the code-length code's own lengths are sent. The lengths least likely to be
// used come last, so that BuildBLTree can leave off a tail of zeros.
constexpr uint8_t kBLOrder[kBLCodes] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};

struct Node {
    uint16_t freq = 0;  // frequency while building, code afterwards
    uint16_t len = 0;   // bit length
    // Index of the parent in the same array, set by BuildTree and read by GenBitLen.
    uint16_t dad = 0;
    uint16_t& code() { return freq; }
};

// Huffman codes go out highest bit first, while SendBits packs from the low end, so codes are
// stored mirrored: 110 with length 3 becomes 011. The length must be at least 1.
unsigned ReverseBits(unsigned code, int len) {
    unsigned res = 0;
    do {
        res |= code & 1;
        code >>= 1;
        res <<= 1;
    } while (--len > 0);
    return res >> 1;
}

// Assigns canonical codes from the lengths alone, which is why a decoder needs only the lengths.
// Lengths 2, 1, 3, 3 give first codes 0, 2 and 6 for 1, 2 and 3 bits, so the symbols get 10, 0,
// 110 and 111 before mirroring. blCount[0] must be 0, or the first codes would be shifted.
void GenCodes(Node* tree, int maxCode, const uint16_t* blCount) {
    uint16_t nextCode[kMaxBits + 1];
    unsigned code = 0;
    for (int bits = 1; bits <= kMaxBits; bits++) {
        code = (code + blCount[bits - 1]) << 1;
        nextCode[bits] = static_cast<uint16_t>(code);
    }
    for (int n = 0; n <= maxCode; n++) {
        int len = tree[n].len;
        if (len == 0) continue;
        tree[n].code() = static_cast<uint16_t>(ReverseBits(nextCode[len]++, len));
    }
}

// The fixed trees and the code tables, made once.
struct StaticTables {
    // Two entries more than there are usable symbols: the fixed code is complete only with 288
    // lengths, and the codes of the others depend on them being counted.
    Node ltree[kLCodes + 2];
    Node dtree[kDCodes];
    // The lower half is indexed by distance - 1 below 256, the upper half by (distance - 1) >> 7.
    // From 256 on, a code spans at least 128 distances, so the coarser index loses nothing.
    uint8_t distCode[512];
    uint8_t lengthCode[kMaxMatch - kMinMatch + 1];
    int baseLength[kLengthCodes];
    int baseDist[kDCodes];
    StaticTables() {
        int length = 0, code = 0;
        for (code = 0; code < kLengthCodes - 1; code++) {
            baseLength[code] = length;
            for (int n = 0; n < (1 << kExtraLBits[code]); n++) lengthCode[length++] = static_cast<uint8_t>(code);
        }
        // The loop ends with length at 256 and the last entry on code 27. Overwriting entry 255,
        // which is length 258, gives it the code without extra bits.
        lengthCode[length - 1] = static_cast<uint8_t>(code);
        baseLength[kLengthCodes - 1] = 0;
        int dist = 0;
        for (code = 0; code < 16; code++) {
            baseDist[code] = dist;
            for (int n = 0; n < (1 << kExtraDBits[code]); n++) distCode[dist++] = static_cast<uint8_t>(code);
        }
        // The first 16 codes cover 256 distances; from here dist counts in steps of 128, so 256
        // becomes 2.
        dist >>= 7;
        for (; code < kDCodes; code++) {
            baseDist[code] = dist << 7;
            for (int n = 0; n < (1 << (kExtraDBits[code] - 7)); n++)
                distCode[256 + dist++] = static_cast<uint8_t>(code);
        }
        uint16_t blCount[kMaxBits + 1] = {};
        int n = 0;
        while (n <= 143) ltree[n++].len = 8, blCount[8]++;
        while (n <= 255) ltree[n++].len = 9, blCount[9]++;
        while (n <= 279) ltree[n++].len = 7, blCount[7]++;
        while (n <= 287) ltree[n++].len = 8, blCount[8]++;
        GenCodes(ltree, kLCodes + 1, blCount);
        for (n = 0; n < kDCodes; n++) {
            dtree[n].len = 5;
            dtree[n].code() = static_cast<uint16_t>(ReverseBits(static_cast<unsigned>(n), 5));
        }
    }
};

// Builds the tables on the first call; after that the one instance is shared and only read.
const StaticTables& Static() {
    static const StaticTables tables;
    return tables;
}

// Ties a tree to the facts that BuildTree and GenBitLen need for it. extraBase is the first symbol
// that has an entry in extraBits, 257 for literals and lengths. maxCode is a result: BuildTree
// sets it to the highest symbol in use.
struct TreeDesc {
    Node* dynTree;
    int maxCode;
    const Node* staticTree;
    const int* extraBits;
    int extraBase;
    int elems;
    int maxLength;
};

}  // namespace

struct TState::Impl {
    // Window, hash chains.
    std::vector<uint8_t> window = std::vector<uint8_t>(kWindowSize, 0);
    // head holds the latest position for a hash, and prev, indexed by position modulo 32768, the
    // one before it with the same hash. Following prev walks the candidates from near to far.
    std::vector<uint16_t> prev = std::vector<uint16_t>(kWSize, 0);
    std::vector<uint16_t> head = std::vector<uint16_t>(kHashSize, 0);
    unsigned insH = 0;
    // Window position where the current block began. It turns negative when a slide pushes that
    // start out of the window, and the block can then no longer be stored uncompressed.
    long blockStart = 0;
    // strStart is the position being coded and lookahead the number of valid bytes from there on.
    // prevLength and prevMatch keep the match found one position earlier, which DeflateSlow weighs
    // against the current one.
    unsigned matchLength = 0, prevMatch = 0, prevLength = 0, strStart = 0, matchStart = 0, lookahead = 0;
    bool matchAvailable = false;
    unsigned insert = 0;
    // End of the window bytes that have been given a value in this run, by input or by zeroing.
    unsigned long highWater = 0;
    bool inputEnded = false;

    // Trees.
    Node dynLTree[kHeapSize];
    Node dynDTree[2 * kDCodes + 1];
    Node blTree[2 * kBLCodes + 1];
    TreeDesc lDesc{}, dDesc{}, blDesc{};
    uint16_t blCount[kMaxBits + 1] = {};
    int heap[2 * kLCodes + 1] = {};
    int heapLen = 0, heapMax = 0;
    // Height of the subtree under a node, used to break ties between equal frequencies.
    uint8_t depth[2 * kLCodes + 1] = {};
    std::vector<uint8_t> symBuf = std::vector<uint8_t>(kLitBufSize * 3, 0);
    unsigned symNext = 0;
    // Size of the current block in bits under its own trees and under the fixed ones, kept up by
    // GenBitLen and BuildTree.
    unsigned long optLen = 0, staticLen = 0;

    // Output.
    uint64_t biBuf = 0;
    int biValid = 0;
    std::vector<uint8_t> pending = std::vector<uint8_t>(256 * 1024, 0);
    size_t pendingLen = 0;

    ISource* source = nullptr;
    ISink* sink = nullptr;
    std::string error;

    // The descriptors point into this object's own arrays, so an Impl must stay where it was
    // built.
    Impl() {
        const StaticTables& st = Static();
        lDesc = TreeDesc{dynLTree, 0, st.ltree, kExtraLBits, kLiterals + 1, kLCodes, kMaxBits};
        dDesc = TreeDesc{dynDTree, 0, st.dtree, kExtraDBits, 0, kDCodes, kMaxBits};
        blDesc = TreeDesc{blTree, 0, nullptr, kExtraBLBits, 0, kBLCodes, kMaxBLBits};
    }

    void Reset() {
        // prev needs no clearing: a chain is entered through head, and an entry of prev is written
        // when its position is inserted.
        std::fill(head.begin(), head.end(), 0);
        strStart = 0;
        blockStart = 0;
        lookahead = 0;
        insert = 0;
        matchLength = prevLength = kMinMatch - 1;
        matchAvailable = false;
        insH = 0;
        matchStart = prevMatch = 0;
        highWater = 0;
        inputEnded = false;
        biBuf = 0;
        biValid = 0;
        pendingLen = 0;
        error.clear();
        InitBlock();
    }

    void InitBlock() {
        for (int n = 0; n < kLCodes; n++) dynLTree[n].freq = 0;
        for (int n = 0; n < kDCodes; n++) dynDTree[n].freq = 0;
        for (int n = 0; n < kBLCodes; n++) blTree[n].freq = 0;
        // Every block closes with one end-of-block symbol, which is counted here because no tally
        // does it.
        dynLTree[kEndBlock].freq = 1;
        optLen = staticLen = 0;
        symNext = 0;
    }

    bool Fail(const char* what) {
        // The first message wins, so a later failure can't hide the cause.
        if (error.empty()) error = what;
        return false;
    }

    // --- bit output -------------------------------------------------------------------------
    void PutByte(uint8_t b) { pending[pendingLen++] = b; }
    void PutShort(uint16_t w) {
        PutByte(static_cast<uint8_t>(w & 0xFF));
        PutByte(static_cast<uint8_t>(w >> 8));
    }
    // The value must have no bits above length, or it would spoil the bits that follow. With 30
    // bits held, a 3-bit value makes 33: four bytes go out and one bit stays.
    void SendBits(unsigned value, int length) {
        biBuf |= static_cast<uint64_t>(value) << biValid;
        biValid += length;
        if (biValid >= 32) {
            uint32_t w = static_cast<uint32_t>(biBuf);
            pending[pendingLen] = static_cast<uint8_t>(w);
            pending[pendingLen + 1] = static_cast<uint8_t>(w >> 8);
            pending[pendingLen + 2] = static_cast<uint8_t>(w >> 16);
            pending[pendingLen + 3] = static_cast<uint8_t>(w >> 24);
            pendingLen += 4;
            biBuf >>= 32;
            biValid -= 32;
        }
    }
    void SendCode(int c, const Node* tree) { SendBits(tree[c].freq, tree[c].len); }
    // Pads with zero bits to a byte boundary. A stored block needs this before its length, and the
    // stream needs it at its end.
    void BiWindup() {
        while (biValid > 0) {
            PutByte(static_cast<uint8_t>(biBuf));
            biBuf >>= 8;
            biValid -= 8;
        }
        biBuf = 0;
        biValid = 0;
    }
    bool FlushPending() {
        size_t off = 0;
        while (off < pendingLen) {
            size_t n = std::min(kOutputBufferSize, pendingLen - off);
            if (!sink->Write(pending.data() + off, n)) return Fail("writing the compressed data failed");
            off += n;
        }
        pendingLen = 0;
        return true;
    }

    // --- trees ------------------------------------------------------------------------------
    bool Smaller(const Node* tree, int n, int m) const {
        // At equal frequency the shallower subtree counts as smaller, which keeps the tree, and
        // with it the longest code, short.
        return tree[n].freq < tree[m].freq || (tree[n].freq == tree[m].freq && depth[n] <= depth[m]);
    }
    // Restores the heap order below k. The heap starts at index 1, with the sons of k at 2k and 2k
    // + 1; the smaller son moves up until v fits.
    void PqDownHeap(const Node* tree, int k) {
        int v = heap[k];
        int j = k << 1;
        while (j <= heapLen) {
            if (j < heapLen && Smaller(tree, heap[j + 1], heap[j])) j++;
            if (Smaller(tree, v, heap[j])) break;
            heap[k] = heap[j];
            k = j;
            j <<= 1;
        }
        heap[k] = v;
    }

    // Turns the parent links into bit lengths and adds the block's cost to optLen and staticLen.
    // From heapMax upwards the heap array lists the nodes root first, so a parent has its length
    // before its sons ask for it.
    void GenBitLen(TreeDesc& desc) {
        Node* tree = desc.dynTree;
        int maxCode = desc.maxCode;
        const Node* stree = desc.staticTree;
        const int* extra = desc.extraBits;
        int base = desc.extraBase;
        int maxLength = desc.maxLength;
        int h, n, m, bits, xbits;
        unsigned f;
        int overflow = 0;
        for (bits = 0; bits <= kMaxBits; bits++) blCount[bits] = 0;
        tree[heap[heapMax]].len = 0;
        for (h = heapMax + 1; h < kHeapSize; h++) {
            n = heap[h];
            bits = tree[tree[n].dad].len + 1;
            // Lengths beyond the limit are clamped and counted; the lengths then no longer form a
            // valid code until the loop below repairs them.
            if (bits > maxLength) bits = maxLength, overflow++;
            tree[n].len = static_cast<uint16_t>(bits);
            // Inner nodes pass their length on but are not symbols, so they are neither counted
            // nor costed.
            if (n > maxCode) continue;
            blCount[bits]++;
            xbits = 0;
            if (n >= base) xbits = extra[n - base];
            f = tree[n].freq;
            optLen += static_cast<unsigned long>(f) * static_cast<unsigned>(bits + xbits);
            if (stree) staticLen += static_cast<unsigned long>(f) * static_cast<unsigned>(stree[n].len + xbits);
        }
        if (overflow == 0) return;
        do {
            // Finds the deepest leaf above the limit and moves it down one level, where it gets an
            // overflowed leaf as its brother. With limit 7, counts of 1, 0 and 4 for lengths 5, 6
            // and 7 and an overflow of 2, the counts become 0, 2 and 3: still five leaves. Each
            // round settles two overflowed nodes.
            bits = maxLength - 1;
            while (blCount[bits] == 0) bits--;
            blCount[bits]--;
            blCount[bits + 1] += 2;
            blCount[maxLength]--;
            overflow -= 2;
        } while (overflow > 0);
        // Hands the repaired counts out again. h starts at the end of the list, where the rarest
        // symbols are, so these get the longest codes.
        for (bits = maxLength; bits != 0; bits--) {
            n = blCount[bits];
            while (n != 0) {
                m = heap[--h];
                // An inner node uses up a list entry but not one of the n lengths still to be
                // given out.
                if (m > maxCode) continue;
                if (static_cast<unsigned>(tree[m].len) != static_cast<unsigned>(bits)) {
                    // The difference may be negative; the unsigned arithmetic wraps around and
                    // optLen still comes out right.
                    optLen += (static_cast<unsigned long>(bits) - tree[m].len) * tree[m].freq;
                    tree[m].len = static_cast<uint16_t>(bits);
                }
                n--;
            }
        }
    }

    // Builds the Huffman tree for the frequencies in desc, then its lengths and codes. The codes
    // overwrite the leaf frequencies, so InitBlock must clear them before the next block is
    // tallied.
    void BuildTree(TreeDesc& desc) {
        Node* tree = desc.dynTree;
        const Node* stree = desc.staticTree;
        int elems = desc.elems;
        int n, m;
        int maxCode = -1;
        int node;
        heapLen = 0;
        heapMax = kHeapSize;
        for (n = 0; n < elems; n++) {
            if (tree[n].freq != 0) {
                heap[++heapLen] = maxCode = n;
                depth[n] = 0;
            } else {
                tree[n].len = 0;
            }
        }
        // The format needs at least one distance code, and a tree needs two leaves.
        while (heapLen < 2) {
            // Forces in a low symbol that is not in use. For a block without matches these are
            // distance codes 0 and 1, which end up with one bit each.
            node = heap[++heapLen] = (maxCode < 2 ? ++maxCode : 0);
            tree[node].freq = 1;
            depth[node] = 0;
            // A forced symbol is never sent, so the bit that GenBitLen will charge for it is taken
            // off beforehand.
            optLen--;
            if (stree) staticLen -= stree[node].len;
        }
        desc.maxCode = maxCode;
        for (n = heapLen / 2; n >= 1; n--) PqDownHeap(tree, n);
        // Inner nodes are numbered from elems upwards, behind the leaves.
        node = elems;
        do {
            n = heap[1];
            heap[1] = heap[heapLen--];
            PqDownHeap(tree, 1);
            m = heap[1];
            // The heap shrinks at the front while the nodes taken out pile up from the back of the
            // same array, rarest last. GenBitLen relies on this order.
            heap[--heapMax] = n;
            heap[--heapMax] = m;
            tree[node].freq = static_cast<uint16_t>(tree[n].freq + tree[m].freq);
            depth[node] = static_cast<uint8_t>((depth[n] >= depth[m] ? depth[n] : depth[m]) + 1);
            tree[n].dad = tree[m].dad = static_cast<uint16_t>(node);
            heap[1] = node++;
            PqDownHeap(tree, 1);
        } while (heapLen >= 2);
        heap[--heapMax] = heap[1];
        GenBitLen(desc);
        GenCodes(tree, maxCode, blCount);
    }

    // Counts which code-length symbols SendTree will need, so that their own tree can be built
    // first. The run logic in both must stay the same, or SendTree would meet a symbol that has no
    // code.
    void ScanTree(Node* tree, int maxCode) {
        int prevlen = -1, curlen, nextlen = tree[0].len, count = 0, maxCount = 7, minCount = 4;
        if (nextlen == 0) maxCount = 138, minCount = 3;
        // The impossible length ends the last run at maxCode. It stays in place for SendTree,
        // which sets no guard of its own.
        tree[maxCode + 1].len = 0xFFFF;  // guard
        for (int n = 0; n <= maxCode; n++) {
            curlen = nextlen;
            nextlen = tree[n + 1].len;
            if (++count < maxCount && curlen == nextlen) {
                continue;
            } else if (count < minCount) {
                blTree[curlen].freq = static_cast<uint16_t>(blTree[curlen].freq + count);
            } else if (curlen != 0) {
                if (curlen != prevlen) blTree[curlen].freq++;
                blTree[kRep3_6].freq++;
            } else if (count <= 10) {
                blTree[kRepz3_10].freq++;
            } else {
                blTree[kRepz11_138].freq++;
            }
            count = 0;
            prevlen = curlen;
            if (nextlen == 0) {
                // Zeros have run symbols that need no length sent first, up to 138 at once. For
                // other lengths, 6 is the limit when the same length was just sent, and 7 when it
                // must first be sent itself.
                maxCount = 138, minCount = 3;
            } else if (curlen == nextlen) {
                maxCount = 6, minCount = 3;
            } else {
                maxCount = 7, minCount = 4;
            }
        }
    }

    // Sends the lengths in run-length form. Seven lengths of 8 at the start go out as one 8 and a
    // repeat symbol with extra value 3, meaning six more.
    void SendTree(Node* tree, int maxCode) {
        int prevlen = -1, curlen, nextlen = tree[0].len, count = 0, maxCount = 7, minCount = 4;
        if (nextlen == 0) maxCount = 138, minCount = 3;
        for (int n = 0; n <= maxCode; n++) {
            curlen = nextlen;
            nextlen = tree[n + 1].len;
            if (++count < maxCount && curlen == nextlen) {
                continue;
            } else if (count < minCount) {
                do {
                    SendCode(curlen, blTree);
                } while (--count != 0);
            } else if (curlen != 0) {
                if (curlen != prevlen) {
                    SendCode(curlen, blTree);
                    count--;
                }
                SendCode(kRep3_6, blTree);
                SendBits(static_cast<unsigned>(count - 3), 2);
            } else if (count <= 10) {
                SendCode(kRepz3_10, blTree);
                SendBits(static_cast<unsigned>(count - 3), 3);
            } else {
                SendCode(kRepz11_138, blTree);
                SendBits(static_cast<unsigned>(count - 11), 7);
            }
            count = 0;
            prevlen = curlen;
            if (nextlen == 0) {
                maxCount = 138, minCount = 3;
            } else if (curlen == nextlen) {
                maxCount = 6, minCount = 3;
            } else {
                maxCount = 7, minCount = 4;
            }
        }
    }

    // Both scans must come before BuildTree, since the lengths of the two trees share one code.
    int BuildBLTree() {
        ScanTree(dynLTree, lDesc.maxCode);
        ScanTree(dynDTree, dDesc.maxCode);
        BuildTree(blDesc);
        int maxBLIndex;
        // Trailing zero lengths are left off, but the header has room for no fewer than four,
        // hence the stop at index 3.
        for (maxBLIndex = kBLCodes - 1; maxBLIndex >= 3; maxBLIndex--) {
            if (blTree[kBLOrder[maxBLIndex]].len != 0) break;
        }
        // Adds the cost of the header: 3 bits for each length sent and 14 for the three counts.
        optLen += 3 * (static_cast<unsigned long>(maxBLIndex) + 1) + 5 + 5 + 4;
        return maxBLIndex;
    }

    void SendAllTrees(int lcodes, int dcodes, int blcodes) {
        // The counts go out less their smallest values of 257, 1 and 4, as their 5, 5 and 4 bits
        // expect.
        SendBits(static_cast<unsigned>(lcodes - 257), 5);
        SendBits(static_cast<unsigned>(dcodes - 1), 5);
        SendBits(static_cast<unsigned>(blcodes - 4), 4);
        for (int rank = 0; rank < blcodes; rank++) SendBits(blTree[kBLOrder[rank]].len, 3);
        SendTree(dynLTree, lcodes - 1);
        SendTree(dynDTree, dcodes - 1);
    }

    // Replays the tallied symbols with the given trees. Length 12 at distance 300 is held as 9 and
    // 300: 9 has length code 8 with base 8, so symbol 265 and extra bit 1 go out. 299 >> 7 = 2
    // leads to distance code 16 with base 256, followed by 43 in 7 bits.
    void CompressBlock(const Node* ltree, const Node* dtree) {
        const StaticTables& st = Static();
        unsigned sx = 0;
        while (sx < symNext) {
            unsigned dist = symBuf[sx] | (static_cast<unsigned>(symBuf[sx + 1]) << 8);
            int lc = symBuf[sx + 2];
            sx += 3;
            // Distance 0 can't occur in a match, so it marks a literal.
            if (dist == 0) {
                SendCode(lc, ltree);
            } else {
                int code = st.lengthCode[lc];
                SendCode(code + kLiterals + 1, ltree);
                int extra = kExtraLBits[code];
                if (extra != 0) SendBits(static_cast<unsigned>(lc - st.baseLength[code]), extra);
                dist--;
                code = dist < 256 ? st.distCode[dist] : st.distCode[256 + (dist >> 7)];
                SendCode(code, dtree);
                extra = kExtraDBits[code];
                if (extra != 0) SendBits(dist - static_cast<unsigned>(st.baseDist[code]), extra);
            }
        }
        SendCode(kEndBlock, ltree);
    }

    // Writes the block type 0, pads to a byte, then gives the length, its complement and the bytes
    // as they are. The caller has made sure that the length fits 16 bits and pending has room.
    void StoredBlock(const uint8_t* buf, unsigned long storedLen, bool last) {
        SendBits(last ? 1u : 0u, 3);
        BiWindup();
        PutShort(static_cast<uint16_t>(storedLen));
        PutShort(static_cast<uint16_t>(~storedLen));
        if (storedLen) std::memcpy(pending.data() + pendingLen, buf, storedLen);
        pendingLen += storedLen;
    }

    // Closes the current block in its cheapest form. The literal and distance trees must be built
    // before BuildBLTree, which codes their lengths.
    bool FlushBlock(const uint8_t* buf, unsigned long storedLen, bool last) {
        BuildTree(lDesc);
        BuildTree(dDesc);
        int maxBLIndex = BuildBLTree();
        // Bits to bytes, with 3 for the block header and 7 to round up: 100 bits give 110 >> 3 =
        // 13.
        unsigned long optLenB = (optLen + 3 + 7) >> 3;
        unsigned long staticLenB = (staticLen + 3 + 7) >> 3;
        if (staticLenB <= optLenB) optLenB = staticLenB;
        // The 4 are the length and its complement. buf is null when the start of the block has
        // left the window, and the bytes can then no longer be copied.
        if (storedLen + 4 <= optLenB && buf != nullptr) {
            if (storedLen > 0xFFFF) return Fail("stored block longer than 65535 bytes");
            if (pendingLen + storedLen + 16 > pending.size()) return Fail("block larger than the output buffer");
            StoredBlock(buf, storedLen, last);
        } else {
            // Trees and symbols of at most 48 bits each.
            if (pendingLen + 1024 + (symNext / 3) * 6 > pending.size())
                return Fail("block larger than the output buffer");
            // Equal here means that the fixed trees won or drew above; a draw goes to them.
            if (staticLenB == optLenB) {
                SendBits((1u << 1) + (last ? 1u : 0u), 3);
                CompressBlock(Static().ltree, Static().dtree);
            } else {
                SendBits((2u << 1) + (last ? 1u : 0u), 3);
                SendAllTrees(lDesc.maxCode + 1, dDesc.maxCode + 1, maxBLIndex + 1);
                CompressBlock(dynLTree, dynDTree);
            }
        }
        InitBlock();
        // Only the last block is padded; after others the leftover bits stay in biBuf and the next
        // block continues in the same byte.
        if (last) BiWindup();
        return FlushPending();
    }

    // Closes the block that runs from blockStart up to, but not including, strStart. Callers must
    // have tallied exactly these bytes.
    bool FlushBlockOnly(bool last) {
        bool ok = FlushBlock(blockStart >= 0L ? &window[static_cast<unsigned>(blockStart)] : nullptr,
                             static_cast<unsigned long>(static_cast<long>(strStart) - blockStart), last);
        blockStart = strStart;
        return ok;
    }

    // --- matching ---------------------------------------------------------------------------
    void UpdateHash(unsigned& h, uint8_t c) { h = ((h << kHashShift) ^ c) & kHashMask; }
    // Enters position str in its hash chain and answers the position that headed it, or kNil. The
    // hash rolls on by one byte, so positions have to come in order and need three valid bytes.
    unsigned InsertString(unsigned str) {
        UpdateHash(insH, window[str + (kMinMatch - 1)]);
        unsigned matchHead = prev[str & kWMask] = head[insH];
        head[insH] = static_cast<uint16_t>(str);
        return matchHead;
    }

    // Follows the window's move by 32768: position 40000 becomes 7232, while 20000 has left the
    // window and becomes kNil, which ends its chain.
    void SlideHash() {
        for (unsigned n = 0; n < kHashSize; n++) {
            unsigned m = head[n];
            head[n] = static_cast<uint16_t>(m >= kWSize ? m - kWSize : kNil);
        }
        for (unsigned n = 0; n < kWSize; n++) {
            unsigned m = prev[n];
            prev[n] = static_cast<uint16_t>(m >= kWSize ? m - kWSize : kNil);
        }
    }

    // Tops up the window until 262 bytes lie ahead or the input ends. Called with fewer than that
    // ahead, it has room to read in either case: before the slide point some bytes are still free,
    // and past it the slide frees 32768.
    bool FillWindow() {
        unsigned more;
        do {
            more = kWindowSize - lookahead - strStart;
            if (strStart >= kWSize + kMaxDist) {
                // more is still the free space at the end, so only the filled part of the upper
                // half is copied.
                std::memcpy(window.data(), window.data() + kWSize, kWSize - more);
                matchStart -= kWSize;
                strStart -= kWSize;
                // The positions must move together with the bytes; blockStart may go below zero
                // here, which FlushBlockOnly checks.
                blockStart -= static_cast<long>(kWSize);
                if (insert > strStart) insert = strStart;
                SlideHash();
                more += kWSize;
            }
            if (inputEnded) break;
            size_t got = 0;
            if (!source->Read(window.data() + strStart + lookahead, more, got) || got > more)
                return Fail("reading the input failed");
            // A short read is taken as the end of the input. A source must therefore fill the
            // whole request as long as it has data.
            if (got < more) inputEnded = true;
            lookahead += static_cast<unsigned>(got);
            if (lookahead + insert >= static_cast<unsigned>(kMinMatch)) {
                unsigned str = strStart - insert;
                // Loads the hash with the first two bytes; InsertString then adds the third.
                insH = window[str];
                UpdateHash(insH, window[str + 1]);
                while (insert) {
                    UpdateHash(insH, window[str + kMinMatch - 1]);
                    prev[str & kWMask] = head[insH];
                    head[insH] = static_cast<uint16_t>(str);
                    str++;
                    insert--;
                    if (lookahead + insert < static_cast<unsigned>(kMinMatch)) break;
                }
            }
        } while (lookahead < kMinLookahead && !inputEnded);

        // Bytes past the data are read by the match search: keep them defined.
        if (highWater < kWindowSize) {
            unsigned long curr = strStart + static_cast<unsigned long>(lookahead);
            unsigned long init;
            // Zeroes up to 258 bytes behind the data, or only the part not yet covered. After 1000
            // bytes of input, 1000 to 1257 are cleared and highWater becomes 1258. Once it reaches
            // the window's end there is nothing left to clear.
            if (highWater < curr) {
                init = kWindowSize - curr;
                if (init > kWinInit) init = kWinInit;
                std::memset(window.data() + curr, 0, init);
                highWater = curr + init;
            } else if (highWater < curr + kWinInit) {
                init = curr + kWinInit - highWater;
                if (init > kWindowSize - highWater) init = kWindowSize - highWater;
                std::memset(window.data() + highWater, 0, init);
                highWater += init;
            }
        }
        return true;
    }

    // Walks the chain from curMatch for a match longer than prevLength and sets matchStart if it
    // finds one; otherwise it answers prevLength, cut to lookahead. curMatch must be a real
    // position within kMaxDist.
    unsigned LongestMatch(unsigned curMatch) {
        unsigned chainLength = kMaxChain;
        const uint8_t* win = window.data();
        const uint8_t* scan = win + strStart;
        const uint8_t* match;
        int len;
        int bestLen = static_cast<int>(prevLength);
        int niceMatch = static_cast<int>(kNiceMatch);
        // Candidates at or below this position are too far back. Near the start of the window it
        // is kNil, so the same test also sees the end of the chain.
        unsigned limit = strStart > kMaxDist ? strStart - kMaxDist : kNil;
        const uint8_t* strend = win + strStart + kMaxMatch;
        uint8_t scanEnd1 = scan[bestLen - 1];
        uint8_t scanEnd = scan[bestLen];
        // With a good match already in hand a longer search rarely pays, so only a quarter of the
        // chain, 256 steps, is tried.
        if (prevLength >= kGoodMatch) chainLength >>= 2;
        if (static_cast<unsigned>(niceMatch) > lookahead) niceMatch = static_cast<int>(lookahead);
        do {
            match = win + curMatch;
            // The bytes that would make the match longer than the best so far are tested first,
            // which rejects most candidates without a full comparison.
            if (match[bestLen] != scanEnd || match[bestLen - 1] != scanEnd1 || *match != *scan ||
                *++match != scan[1])
                continue;
            // The third byte is not compared: entries of one chain share the hash, and with the
            // first two bytes equal an equal hash means an equal third.
            scan += 2, match++;
            // Eight bytes at a time; the window holds 258 bytes past every start position.
            while (scan < strend) {
                uint64_t a, b;
                std::memcpy(&a, scan + 1, 8);
                std::memcpy(&b, match + 1, 8);
                uint64_t x = a ^ b;
                if (x != 0) {
                    // The lowest set bit lies in the first byte that differs, given little-endian
                    // order. For x = 0x50000 it is bit 16, so two bytes agree; from offset 2, scan
                    // moves to 5, which is the match length.
                    int same = __builtin_ctzll(x) >> 3;
                    scan += same + 1;
                    break;
                }
                scan += 8;
                match += 8;
            }
            if (scan > strend) scan = strend;
            len = kMaxMatch - static_cast<int>(strend - scan);
            scan = strend - kMaxMatch;
            if (len > bestLen) {
                matchStart = curMatch;
                bestLen = len;
                if (len >= niceMatch) break;
                scanEnd1 = scan[bestLen - 1];
                scanEnd = scan[bestLen];
            }
        } while ((curMatch = prev[curMatch & kWMask]) > limit && --chainLength != 0);
        // The comparison may have run on into bytes behind the data, so the length is cut to what
        // is really there.
        if (static_cast<unsigned>(bestLen) <= lookahead) return static_cast<unsigned>(bestLen);
        return lookahead;
    }

    // Records one literal. True means that symBuf is full, and the caller must then flush before
    // it tallies again.
    bool TallyLit(uint8_t c) {
        symBuf[symNext++] = 0;
        symBuf[symNext++] = 0;
        symBuf[symNext++] = c;
        dynLTree[c].freq++;
        return symNext == kSymEnd;
    }
    // Records a match, where len is the length less 3 and dist the true distance, low byte first:
    // 300 is kept as 44 and 1.
    bool TallyDist(unsigned dist, unsigned len) {
        const StaticTables& st = Static();
        symBuf[symNext++] = static_cast<uint8_t>(dist);
        symBuf[symNext++] = static_cast<uint8_t>(dist >> 8);
        symBuf[symNext++] = static_cast<uint8_t>(len);
        dist--;
        dynLTree[st.lengthCode[len] + kLiterals + 1].freq++;
        dynDTree[dist < 256 ? st.distCode[dist] : st.distCode[256 + (dist >> 7)]].freq++;
        return symNext == kSymEnd;
    }

    // Stops the run when a match breaks the limits, since its symbols would index outside the code
    // tables or decode to other bytes.
    bool CheckMatch(unsigned start, unsigned match, unsigned length) {
        if (length < static_cast<unsigned>(kMinMatch) || length > static_cast<unsigned>(kMaxMatch))
            return Fail("match length out of range");
        if (match >= start || start - match > kMaxDist) return Fail("match distance out of range");
        return true;
    }

    // Lazy matching: a match is held back for one position and used only if the next position has
    // no longer one. If position 100 matches 4 bytes and 101 matches 6, then 100 goes out as a
    // literal and the match at 101 becomes the one held back.
    bool DeflateSlow() {
        unsigned hashHead;
        for (;;) {
            if (lookahead < kMinLookahead) {
                if (!FillWindow()) return false;
                if (lookahead == 0) break;
            }
            hashHead = kNil;
            // With fewer than three bytes left there is nothing to hash, and the rest can only
            // finish a held match or go out as literals.
            if (lookahead >= static_cast<unsigned>(kMinMatch)) hashHead = InsertString(strStart);
            prevLength = matchLength, prevMatch = matchStart;
            matchLength = kMinMatch - 1;
            if (hashHead != kNil && prevLength < kMaxLazy && strStart - hashHead <= kMaxDist) {
                matchLength = LongestMatch(hashHead);
                // A three-byte match this far away tends to cost more bits than three literals, so
                // it is dropped.
                if (matchLength <= 5 && matchLength == static_cast<unsigned>(kMinMatch) &&
                    strStart - matchStart > kTooFar) {
                    matchLength = kMinMatch - 1;
                }
            }
            if (prevLength >= static_cast<unsigned>(kMinMatch) && matchLength <= prevLength) {
                // The last position that still has three bytes to hash.
                unsigned maxInsert = strStart + lookahead - kMinMatch;
                if (!CheckMatch(strStart - 1, prevMatch, prevLength)) return false;
                bool bflush = TallyDist(strStart - 1 - prevMatch, prevLength - kMinMatch);
                lookahead -= prevLength - 1;
                // The match began at strStart - 1, and that position and strStart are already in
                // the chains. For length 5 at 100, strStart is 101: the loop inserts 102 to 104
                // and the step after it goes on to 105.
                prevLength -= 2;
                do {
                    if (++strStart <= maxInsert) InsertString(strStart);
                } while (--prevLength != 0);
                matchAvailable = false;
                matchLength = kMinMatch - 1;
                strStart++;
                // strStart is already past the match, so the block ends where the match does.
                if (bflush && !FlushBlockOnly(false)) return false;
            } else if (matchAvailable) {
                // The current match is longer, or neither position has one, so the byte before
                // goes out as a literal. The flush comes before strStart moves on, because the
                // current byte is not tallied yet.
                bool bflush = TallyLit(window[strStart - 1]);
                if (bflush && !FlushBlockOnly(false)) return false;
                strStart++;
                lookahead--;
            } else {
                // Nothing is held back yet, at the start or right after a match, so this position
                // is only noted.
                matchAvailable = true;
                strStart++;
                lookahead--;
            }
        }
        if (matchAvailable) {
            // The last byte is still held back when the input ends. Its result is not needed, as
            // the final flush follows anyway.
            TallyLit(window[strStart - 1]);
            matchAvailable = false;
        }
        insert = strStart < static_cast<unsigned>(kMinMatch - 1) ? strStart : kMinMatch - 1;
        // Runs for empty input too, since the stream needs a block marked as last.
        return FlushBlockOnly(true);
    }
};

TState::TState() : impl_(std::make_unique<Impl>()) {}
// Defined here, where Impl is a complete type, as deleting it through impl_ requires.
TState::~TState() = default;

// Borrows source and sink for the length of the call only. On failure the sink may already hold
// earlier blocks, and the reason is left in error_.
bool TState::Compress(ISource& source, ISink& sink) {
    impl_->Reset();
    impl_->source = &source;
    impl_->sink = &sink;
    bool ok = impl_->DeflateSlow();
    error_ = impl_->error;
    impl_->source = nullptr;
    impl_->sink = nullptr;
    return ok && error_.empty();
}

namespace {

// Hands out a caller's memory, which must outlive it. Reads fall short only when the data run out,
// as FillWindow expects; for empty data nothing is copied.
class MemorySource : public TState::ISource {
public:
    MemorySource(const uint8_t* data, size_t length) : data_(data), left_(length) {}
    bool Read(uint8_t* buffer, size_t want, size_t& got) override {
        got = std::min(want, left_);
        if (got) std::memcpy(buffer, data_, got);
        data_ += got;
        left_ -= got;
        return true;
    }

private:
    const uint8_t* data_;
    size_t left_;
};

class VectorSink : public TState::ISink {
public:
    explicit VectorSink(std::vector<uint8_t>& out) : out_(out) {}
    bool Write(const uint8_t* data, size_t length) override {
        out_.insert(out_.end(), data, data + length);
        return true;
    }

private:
    std::vector<uint8_t>& out_;
};

}  // namespace

// Compresses one buffer in a single call. out is emptied first, so data must not point into it.
// Empty input gives two bytes, 03 00: a last block with fixed trees that holds only the
// end-of-block symbol. If error is given, it is set on success too, to an empty text.
bool DeflateBuffer(const uint8_t* data, size_t length, std::vector<uint8_t>& out, std::string* error) {
    TState state;
    MemorySource src(data, length);
    out.clear();
    VectorSink sink(out);
    bool ok = state.Compress(src, sink);
    if (error) *error = state.Error();
    return ok;
}

}  // namespace AWU
