// Writes the CP932 conversion tables of the WebAssembly build, where the C library has no CP932
// converter. Every entry comes from the system's iconv, so the tables convert exactly as the
// native build does. Usage: make_cp932_table OUTPUT
#include <array>
#include <cstdint>
#include <cstdio>
#include <iconv.h>
#include <map>
#include <string>
#include <utf8.h>
#include <utility>
#include <vector>

namespace {

constexpr unsigned FirstTrail = 0x40;
constexpr unsigned TrailCount = 0xFD - FirstTrail;

class TConverter {
 public:
  TConverter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~TConverter() {
    if (Ok()) {
      iconv_close(cd_);
    }
  }
  TConverter(const TConverter&) = delete;
  TConverter& operator=(const TConverter&) = delete;
  // iconv_open's documented failure value is the all-ones pointer.
  bool Ok() const {
    return cd_ != reinterpret_cast<iconv_t>(-1);  // NOLINT(performance-no-int-to-ptr)
  }

  // The whole of `in` converted, or false when iconv stops anywhere in it.
  bool Convert(const std::string& in, std::string& out) {
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    auto* inPtr = const_cast<char*>(in.data());
    std::size_t inLeft = in.size();
    std::array<char, 64> buffer;
    char* outPtr = buffer.data();
    std::size_t outLeft = buffer.size();
    if (iconv(cd_, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<std::size_t>(-1) ||
        iconv(cd_, nullptr, nullptr, &outPtr, &outLeft) == static_cast<std::size_t>(-1)) {
      return false;
    }
    out.assign(buffer.data(), outPtr);
    return inLeft == 0;
  }

 private:
  iconv_t cd_;
};

// The one code point of a UTF-8 text, or -1 when it holds another number of them or is no
// UTF-8.
long SingleCodePoint(const std::string& utf8) {
  if (!utf8::is_valid(utf8)) {
    return -1;
  }
  const std::u32string points = utf8::utf8to32(utf8);
  return points.size() == 1 ? static_cast<long>(points[0]) : -1;
}

// The UTF-8 form of one code point.
std::string Utf8Of(char32_t cp) {
  std::string text;
  utf8::append(cp, text);
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_cp932_table OUTPUT\n");
    return 2;
  }
  TConverter decoder("UTF-8", "CP932");
  TConverter encoder("CP932", "UTF-8");
  if (!decoder.Ok() || !encoder.Ok()) {
    std::perror("iconv_open CP932");
    return 1;
  }

  std::array<long, 256> single;
  single.fill(-1);
  std::vector<std::pair<unsigned, long>> doubles;
  std::string out;
  for (unsigned lead = 0; lead < 256; ++lead) {
    if (decoder.Convert(std::string(1, static_cast<char>(lead)), out)) {
      single[lead] = SingleCodePoint(out);
      if (single[lead] < 0 || single[lead] > 0xFFFE) {
        std::fprintf(stderr, "byte %02X decodes to something other than one BMP character\n", lead);
        return 1;
      }
      continue;
    }
    for (unsigned trail = 0; trail < 256; ++trail) {
      const std::string pair{static_cast<char>(lead), static_cast<char>(trail)};
      if (decoder.Convert(pair, out)) {
        const long cp = SingleCodePoint(out);
        if (cp < 0 || cp > 0xFFFE) {
          std::fprintf(stderr, "%02X %02X decodes to something other than one BMP character\n",
                       lead, trail);
          return 1;
        }
        doubles.emplace_back(lead << 8 | trail, cp);
      }
    }
  }

  // Each code point is converted behind an ASCII letter, so that nothing about the start of a
  // text (a byte order mark, say) changes what it becomes.
  struct TEncoding {
    unsigned long CodePoint;
    unsigned Sjis;
    unsigned Length;
  };
  std::vector<TEncoding> encodes;
  for (unsigned long cp = 0; cp <= 0x10FFFF; ++cp) {
    if (cp >= 0xD800 && cp <= 0xDFFF) {
      continue;
    }
    if (!encoder.Convert("A" + Utf8Of(static_cast<char32_t>(cp)), out) || out.empty() ||
        out[0] != 'A') {
      continue;
    }
    // glibc drops some characters (the tag characters) without a trace; they keep length 0.
    const std::string sjis = out.substr(1);
    if (sjis.empty()) {
      encodes.push_back({cp, 0, 0});
    } else if (sjis.size() == 1) {
      encodes.push_back({cp, static_cast<unsigned char>(sjis[0]), 1});
    } else if (sjis.size() == 2) {
      encodes.push_back({cp,
                         static_cast<unsigned>(static_cast<unsigned char>(sjis[0]) << 8 |
                                               static_cast<unsigned char>(sjis[1])),
                         2});
    } else {
      std::fprintf(stderr, "U+%04lX encodes to %zu bytes\n", cp, sjis.size());
      return 1;
    }
  }

  // Rows of trail bytes 40..FC for each lead byte that has any; 0xFFFF marks no character.
  std::array<int, 256> rowOfLead;
  rowOfLead.fill(-1);
  std::vector<std::array<unsigned, TrailCount>> rows;
  for (const auto& [code, cp] : doubles) {
    const unsigned lead = code >> 8;
    const unsigned trail = code & 0xFF;
    if (trail < FirstTrail || trail >= FirstTrail + TrailCount) {
      std::fprintf(stderr, "%04X has a trail byte outside 40..FC\n", code);
      return 1;
    }
    if (rowOfLead[lead] < 0) {
      rowOfLead[lead] = static_cast<int>(rows.size());
      rows.emplace_back();
      rows.back().fill(0xFFFF);
    }
    rows[static_cast<std::size_t>(rowOfLead[lead])][trail - FirstTrail] = static_cast<unsigned>(cp);
  }
  // Outside the BMP only characters that vanish are expected; they are kept as ranges.
  std::vector<std::pair<unsigned long, unsigned long>> dropped;
  for (const TEncoding& e : encodes) {
    if (e.Length != 0) {
      if (e.CodePoint > 0xFFFF) {
        std::fprintf(stderr, "U+%04lX outside the BMP encodes\n", e.CodePoint);
        return 1;
      }
      continue;
    }
    if (!dropped.empty() && dropped.back().second + 1 == e.CodePoint) {
      dropped.back().second = e.CodePoint;
    } else {
      dropped.emplace_back(e.CodePoint, e.CodePoint);
    }
  }

  std::FILE* file = std::fopen(argv[1], "w");
  if (file == nullptr) {
    std::perror(argv[1]);
    return 1;
  }
  std::fprintf(file, "// Generated by make_cp932_table from the system's iconv; do not edit.\n");
  std::fprintf(file, "inline constexpr std::uint16_t Cp932SingleBytes[256] = {");
  for (unsigned b = 0; b < 256; ++b) {
    std::fprintf(file, "%s0x%04lX,", b % 12 == 0 ? "\n" : " ", single[b] < 0 ? 0xFFFFL : single[b]);
  }
  std::fprintf(file, "\n};\n");
  std::fprintf(file, "inline constexpr std::int8_t Cp932RowOfLead[256] = {");
  for (unsigned b = 0; b < 256; ++b) {
    std::fprintf(file, "%s%d,", b % 16 == 0 ? "\n" : " ", rowOfLead[b]);
  }
  std::fprintf(file, "\n};\n");
  std::fprintf(file, "inline constexpr std::uint16_t Cp932Rows[%zu][%u] = {", rows.size(),
               TrailCount);
  for (const auto& row : rows) {
    std::fprintf(file, "\n{");
    for (unsigned t = 0; t < TrailCount; ++t) {
      std::fprintf(file, "%s0x%04X,", t % 12 == 0 ? "\n" : " ", row[t]);
    }
    std::fprintf(file, "\n},");
  }
  std::fprintf(file, "\n};\n");
  // The encodings are not written out: the page inverts the decoding rows instead. What the
  // inversion cannot know is written: the codes that read as a character iconv writes another
  // way (duplicates such as the NEC-selected IBM extensions), and the characters written as a
  // code that reads back as something else.
  std::map<unsigned, unsigned long> decoded;  // code -> code point
  for (unsigned b = 0; b < 256; ++b) {
    if (single[b] >= 0) {
      decoded[b] = static_cast<unsigned long>(single[b]);
    }
  }
  for (const auto& [code, cp] : doubles) {
    decoded[code] = static_cast<unsigned long>(cp);
  }
  std::map<unsigned long, unsigned> encoded;  // code point -> code
  for (const TEncoding& e : encodes) {
    if (e.Length != 0) {
      encoded[e.CodePoint] = e.Sjis;
    }
  }
  std::vector<unsigned> decodeOnly;
  for (const auto& [code, cp] : decoded) {
    const auto found = encoded.find(cp);
    if (found == encoded.end() || found->second != code) {
      decodeOnly.push_back(code);
    }
  }
  std::vector<std::pair<unsigned long, unsigned>> oneWay;
  for (const auto& [cp, code] : encoded) {
    const auto found = decoded.find(code);
    if (found == decoded.end() || found->second != cp) {
      oneWay.emplace_back(cp, code);
    }
  }
  std::fprintf(file, "inline constexpr std::uint16_t Cp932DecodeOnly[%zu] = {", decodeOnly.size());
  for (std::size_t i = 0; i < decodeOnly.size(); ++i) {
    std::fprintf(file, "%s0x%04X,", i % 12 == 0 ? "\n" : " ", decodeOnly[i]);
  }
  std::fprintf(file, "\n};\n");
  std::fprintf(file, "inline constexpr TCp932Encoding Cp932OneWay[%zu] = {", oneWay.size());
  for (std::size_t i = 0; i < oneWay.size(); ++i) {
    std::fprintf(file, "%s{0x%04lX, 0x%04X},", i % 6 == 0 ? "\n" : " ", oneWay[i].first,
                 oneWay[i].second);
  }
  std::fprintf(file, "\n};\n");
  std::fprintf(file, "inline constexpr TCodePointRange Cp932Dropped[%zu] = {", dropped.size());
  for (const auto& [first, last] : dropped) {
    std::fprintf(file, "\n{0x%04lX, 0x%04lX},", first, last);
  }
  std::fprintf(file, "\n};\n");
  return std::fclose(file) == 0 ? 0 : 1;
}
