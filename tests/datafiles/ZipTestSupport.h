// Helpers of the data-file tests: files in a temp folder, zip records by offset, zlib as reference.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "platform/win/DriveMap.h"

namespace datafiles_test {

// Makes, reads and compresses the bytes that the data-file tests compare. Files are handled by
// host path, and Win gives the Windows form of such a path for the code under test. The generators
// draw from a fixed seed, so the same call gives the same data on the next run. The two zlib
// functions use raw deflate streams, without zlib header or checksum.
inline std::vector<uint8_t> ReadBytes(const std::string& hostPath) {
    std::ifstream f(hostPath, std::ios::binary);
    std::stringstream ss;
    // A file that cannot be opened gives an empty vector, just like an empty file.
    ss << f.rdbuf();
    std::string s = ss.str();
    return std::vector<uint8_t>(s.begin(), s.end());
}

inline void WriteBytes(const std::string& hostPath, const std::vector<uint8_t>& bytes) {
    std::ofstream f(hostPath, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline void WriteText(const std::string& hostPath, const std::string& text) {
    WriteBytes(hostPath, std::vector<uint8_t>(text.begin(), text.end()));
}

inline std::u16string Win(const std::string& hostPath) { return drivemap::ToWindows(hostPath); }

// Low byte first: 0x50 0x4B gives 0x4B50. An offset past the end throws through at().
inline uint16_t Le16(const std::vector<uint8_t>& b, size_t at) { return static_cast<uint16_t>(b.at(at) | b.at(at + 1) << 8); }
inline uint32_t Le32(const std::vector<uint8_t>& b, size_t at) {
    // Each byte is widened before its shift, so a top byte of 0x80 or more does not run into the
    // sign bit of int.
    return uint32_t(b.at(at)) | uint32_t(b.at(at + 1)) << 8 | uint32_t(b.at(at + 2)) << 16 | uint32_t(b.at(at + 3)) << 24;
}

// Instrument-shaped XML: many records with measured values.
inline std::string InstrumentXml(size_t approxBytes, uint32_t seed = 7) {
    std::mt19937 rng(seed);
    std::string s = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<dataset device=\"KELDRIX ZENTA\">\n";
    const char* units[] = {"MOhm", "Ohm", "mA", "V", "s", "kA"};
    int n = 0;
    // The size is tested before each whole object, so the text ends somewhat above approxBytes and
    // stays well-formed.
    while (s.size() < approxBytes) {
        s += "  <object guid=\"{" + std::to_string(rng()) + "-" + std::to_string(n) + "}\" type=\"circuit\">\n";
        s += "    <name>Circuit " + std::to_string(n) + "</name>\n";
        for (int k = 0; k < 4; ++k) {
            // Drawn one by one (the operands of one expression come in no fixed order), the last first.
            const auto minute = rng() % 10;
            // One to nine, because the date text below already holds the leading zero; the minute
            // is a single digit for the same reason.
            const auto day = 1 + rng() % 9;
            const char* unit = units[rng() % 6];
            const double value = rng() % 100000 / 100.0;
            const auto code = 70100 + rng() % 14;
            s += "    <result code=\"" + std::to_string(code) + "\" value=\"" + std::to_string(value) + "\" unit=\"" +
                 unit + "\" date=\"2024-03-0" + std::to_string(day) + " 14:0" + std::to_string(minute) + ":09\"/>\n";
        }
        s += "  </object>\n";
        ++n;
    }
    s += "</dataset>\n";
    return s;
}

inline std::vector<uint8_t> RandomBytes(size_t n, uint32_t seed = 1) {
    std::mt19937 rng(seed);
    std::vector<uint8_t> v(n);
    for (auto& b : v) b = static_cast<uint8_t>(rng());
    return v;
}

// Binary-shaped data: structured records with small integers, floats and runs.
inline std::vector<uint8_t> BinaryShaped(size_t n, uint32_t seed = 3) {
    std::mt19937 rng(seed);
    std::vector<uint8_t> v;
    v.reserve(n);
    while (v.size() < n) {
        // The size is a multiple of 16 here, so this counts records: 0, 1, 2. Bytes 9 to 15 of
        // each record stay zero and form the runs.
        uint32_t id = static_cast<uint32_t>(v.size() / 16);
        float value = static_cast<float>(rng() % 1000) / 7.0f;
        uint8_t rec[16] = {};
        std::memcpy(rec, &id, 4);
        std::memcpy(rec + 4, &value, 4);
        rec[8] = static_cast<uint8_t>(rng() % 4);
        for (uint8_t b : rec) v.push_back(b);
    }
    // Cuts the last record when n is no multiple of 16: for n = 20, two records make 32 bytes and
    // 20 remain.
    v.resize(n);
    return v;
}

// Compresses in one call at level 8; the negative window size selects raw deflate. The buffer is
// sized from deflateBound so that a single Z_FINISH can complete. An empty result means failure,
// since even empty input gives a non-empty stream.
inline std::vector<uint8_t> ZlibDeflate8(const std::vector<uint8_t>& in) {
    z_stream s{};
    deflateInit2(&s, 8, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
    std::vector<uint8_t> out(deflateBound(&s, in.size()) + 64);
    s.next_in = const_cast<Bytef*>(in.data());
    s.avail_in = static_cast<uInt>(in.size());
    s.next_out = out.data();
    s.avail_out = static_cast<uInt>(out.size());
    int r = deflate(&s, Z_FINISH);
    out.resize(r == Z_STREAM_END ? s.total_out : 0);
    deflateEnd(&s);
    return out;
}

// Raw inflate; false when the stream is damaged or does not end where the data ends.
inline bool ZlibInflate(const std::vector<uint8_t>& in, std::vector<uint8_t>& out) {
    z_stream s{};
    if (inflateInit2(&s, -15) != Z_OK) return false;
    out.clear();
    std::vector<uint8_t> buf(65536);
    s.next_in = const_cast<Bytef*>(in.data());
    s.avail_in = static_cast<uInt>(in.size());
    int r;
    // Each turn yields up to 65536 bytes. A truncated stream ends the loop too, because inflate
    // then reports Z_BUF_ERROR instead of Z_OK.
    do {
        s.next_out = buf.data();
        s.avail_out = static_cast<uInt>(buf.size());
        r = inflate(&s, Z_NO_FLUSH);
        out.insert(out.end(), buf.begin(), buf.begin() + (buf.size() - s.avail_out));
    } while (r == Z_OK);
    // Bytes left after the end of the stream count as failure; out keeps what was inflated either
    // way.
    bool ok = r == Z_STREAM_END && s.avail_in == 0;
    inflateEnd(&s);
    return ok;
}

inline int Shell(const std::string& command) { return std::system(command.c_str()); }

}  // namespace datafiles_test
