/*
 * Checks DecodeImageFile against files written in memory by the WritePng and WriteJpeg helpers, so
 * no picture is read from disk. Small builders make pixels whose right answer is known, a plan
 * turns them into file bytes, and the decoded picture is compared with one worked out separately.
 * PNG results must match to the byte, JPEG results only within a few grey levels. Cut, damaged and
 * oversized files come from shortening or overwriting the bytes of well-formed ones, and for them
 * the fault, the reported size and at times the detail text are checked. Each test walks a table
 * of cases in one loop.
 */
#include "image/image_file.h"

#include <cstdint>
#include <cstdlib>
#include <png.h>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "image_writers.h"
#include "reader/picture.h"

namespace ww {
namespace {

using test::TJpegPlan;
using test::TPngPlan;
using test::WriteJpeg;
using test::WritePng;

// A small picture with something in every pixel: colours that differ in each channel, and
// fully transparent pixels on one diagonal where the file has alpha.
struct TRgba {
  int Width = 13;  // not a multiple of 8, so that every interlace pass is uneven
  int Height = 7;
  std::vector<std::uint8_t> Pixels;  // RGBA
};

TRgba Colours() {
  TRgba rgba;
  for (int y = 0; y < rgba.Height; ++y) {
    for (int x = 0; x < rgba.Width; ++x) {
      // Red grows to at most 12 * 19 + 6 * 3 = 246 and green falls to at least 255 - 84 - 66 =
      // 105, so neither wraps; blue is reduced by 256 on purpose.
      rgba.Pixels.push_back(static_cast<std::uint8_t>(x * 19 + y * 3));
      rgba.Pixels.push_back(static_cast<std::uint8_t>(255 - x * 7 - y * 11));
      rgba.Pixels.push_back(static_cast<std::uint8_t>((x * y * 29) % 256));
      // Seven pixels, (0, 0) to (6, 6), are fully transparent. The others are 200 rather than 255,
      // so the alpha cases also cover partly transparent pixels.
      rgba.Pixels.push_back(x == y ? 0 : 200);
    }
  }
  return rgba;
}

// The channels of the RGBA pixels a file kind holds, each pixel `bytes` wide.
std::vector<std::uint8_t> Channels(const TRgba& rgba, std::initializer_list<int> channels) {
  std::vector<std::uint8_t> out;
  for (std::size_t i = 0; i < rgba.Pixels.size(); i += 4) {
    // Channels come out in the order asked for, 0 to 3 being red, green, blue and alpha: {1, 3}
    // gives green and alpha pairs for a grey-and-alpha file.
    for (int c : channels) {
      out.push_back(rgba.Pixels[i + c]);
    }
  }
  return out;
}

// 16-bit samples, big-endian as PNG keeps them, whose high byte is the 8-bit value and whose
// low byte would round it up when scaled.
std::vector<std::uint8_t> Widened(const std::vector<std::uint8_t>& samples) {
  std::vector<std::uint8_t> out;
  for (std::uint8_t v : samples) {
    out.push_back(v);
    out.push_back(v);
  }
  return out;
}

// What a browser's canvas gives for the same pixels: PictureFromRgba, with a fully
// transparent pixel black.
TPicture Expected(const TRgba& rgba, bool alpha) {
  std::vector<std::uint8_t> pixels = rgba.Pixels;
  for (std::size_t i = 0; i < pixels.size(); i += 4) {
    // Only an alpha of exactly 0 loses its colour. A pixel of alpha 200 goes on with its colour
    // unchanged, so a decoder that blended it with black would fail here.
    if (alpha && pixels[i + 3] == 0) {
      pixels[i] = pixels[i + 1] = pixels[i + 2] = 0;
    }
  }
  return PictureFromRgba(pixels.data(), rgba.Width, rgba.Height);
}

TPicture GreyOf(const std::vector<std::uint8_t>& grey, int width, int height) {
  return {width, height, grey};
}

void ExpectPicture(const TImageDecoding& decoded, const TPicture& expected) {
  // A fault ends this helper only, not the calling test, so the remaining cases of the table still
  // run.
  ASSERT_EQ(decoded.Fault, TImageFault::None) << decoded.Detail;
  EXPECT_EQ(decoded.Picture.Width, expected.Width);
  EXPECT_EQ(decoded.Picture.Height, expected.Height);
  EXPECT_EQ(decoded.Width, static_cast<std::uint64_t>(expected.Width));
  EXPECT_EQ(decoded.Height, static_cast<std::uint64_t>(expected.Height));
  EXPECT_EQ(decoded.Scale, 1);
  // Compared byte for byte: PNG is lossless, so no tolerance is allowed.
  EXPECT_EQ(decoded.Picture.Gray, expected.Gray);
}

TEST(ImageFile, EveryKindOfPngGivesTheLuminanceACanvasWould) {
  const TRgba rgba = Colours();
  const int w = rgba.Width;
  const int h = rgba.Height;
  // Green runs from 105 to 255 and so lies on both sides of 128, which gives the one-bit case
  // black and white pixels alike.
  const std::vector<std::uint8_t> grey = Channels(rgba, {1});
  // One bit a pixel: the high bit of each green value, eight pixels a byte, rows padded.
  std::vector<std::uint8_t> bits;
  std::vector<std::uint8_t> bitGrey;
  for (int y = 0; y < h; ++y) {
    // Each row starts on a new byte: 13 pixels take two bytes, the second holding five pixels and
    // three zero bits of padding.
    for (int x = 0; x < w; x += 8) {
      std::uint8_t byte = 0;
      for (int b = 0; b < 8 && x + b < w; ++b) {
        // The leftmost pixel goes into the highest bit, as PNG packs them: b = 0 shifts by 7, b =
        // 7 by 0.
        byte |= static_cast<std::uint8_t>((grey[y * w + x + b] >> 7U) << (7 - b));
      }
      bits.push_back(byte);
    }
    for (int x = 0; x < w; ++x) {
      // The same test as the high bit above, since a value has that bit set exactly from 128 up; a
      // set bit must decode to full white.
      bitGrey.push_back(grey[y * w + x] >= 128 ? 255 : 0);
    }
  }
  // A palette of the first 16 colours, each pixel one of them; the first entry transparent.
  std::vector<std::uint8_t> palette(rgba.Pixels.size() / 4 * 3);
  std::vector<std::uint8_t> indices;
  TRgba paletted = rgba;
  for (int i = 0; i < w * h; ++i) {
    // Sixteen entries over rows of 13 pixels shift the pattern from row to row: pixel 16, which
    // uses entry 0 again, is (3, 1).
    const int entry = i % 16;
    indices.push_back(static_cast<std::uint8_t>(entry));
    for (int c = 0; c < 4; ++c) {
      // Alpha comes from the entry, not from the source pixel. Entry 14 is taken from (1, 1),
      // transparent in the source, yet must be opaque here because only entry 0 is transparent in
      // the file.
      paletted.Pixels[4 * i + c] = c < 3 ? rgba.Pixels[4 * entry + c] : (entry == 0 ? 0 : 255);
    }
  }
  palette.resize(16 * 3);
  for (int entry = 0; entry < 16; ++entry) {
    for (int c = 0; c < 3; ++c) {
      palette[3 * entry + c] = rgba.Pixels[4 * entry + c];
    }
  }
  // One alpha for each palette entry, in the palette's order; it must agree with the alphas given
  // to the expected pixels above.
  std::vector<std::uint8_t> alphas(16, 255);
  alphas[0] = 0;
  // An RGB file stores no alpha, so the diagonal that is transparent in the source has to show its
  // colours.
  TRgba opaque = rgba;
  for (std::size_t i = 3; i < opaque.Pixels.size(); i += 4) {
    opaque.Pixels[i] = 255;
  }

  struct TCase {
    const char* Name;
    TPngPlan Plan;
    TPicture Picture;
  };
  // Each plan stands beside the picture it must decode to. The interlaced cases reuse the pixels
  // of the plain ones, so the order of the passes must not show in the result. The single
  // interlaced pixel leaves all passes but the first empty.
  const std::vector<TCase> cases = {
      {"grey", {w, h, PNG_COLOR_TYPE_GRAY, 8, false, grey, {}, {}}, GreyOf(grey, w, h)},
      {"grey, one bit", {w, h, PNG_COLOR_TYPE_GRAY, 1, false, bits, {}, {}}, GreyOf(bitGrey, w, h)},
      {"grey, 16 bits",
       {w, h, PNG_COLOR_TYPE_GRAY, 16, false, Widened(grey), {}, {}},
       GreyOf(grey, w, h)},
      {"grey and alpha",
       {w, h, PNG_COLOR_TYPE_GRAY_ALPHA, 8, false, Channels(rgba, {1, 3}), {}, {}},
       [&] {
         // Built by hand because the file holds green as its grey, whereas Expected would work out
         // a luminance from all three colours.
         TPicture p = GreyOf(grey, w, h);
         for (int i = 0; i < w * h; ++i) {
           p.Gray[i] = rgba.Pixels[4 * i + 3] == 0 ? 0 : p.Gray[i];
         }
         return p;
       }()},
      {"RGB",
       {w, h, PNG_COLOR_TYPE_RGB, 8, false, Channels(rgba, {0, 1, 2}), {}, {}},
       Expected(opaque, false)},
      {"RGB, 16 bits",
       {w, h, PNG_COLOR_TYPE_RGB, 16, false, Widened(Channels(rgba, {0, 1, 2})), {}, {}},
       Expected(opaque, false)},
      {"RGBA",
       {w, h, PNG_COLOR_TYPE_RGB_ALPHA, 8, false, rgba.Pixels, {}, {}},
       Expected(rgba, true)},
      {"RGB, interlaced",
       {w, h, PNG_COLOR_TYPE_RGB, 8, true, Channels(rgba, {0, 1, 2}), {}, {}},
       Expected(opaque, false)},
      {"RGBA, interlaced",
       {w, h, PNG_COLOR_TYPE_RGB_ALPHA, 8, true, rgba.Pixels, {}, {}},
       Expected(rgba, true)},
      {"palette with a transparent entry",
       {w, h, PNG_COLOR_TYPE_PALETTE, 8, false, indices, palette, alphas},
       Expected(paletted, true)},
      {"one pixel", {1, 1, PNG_COLOR_TYPE_GRAY, 8, true, {42}, {}, {}}, GreyOf({42}, 1, 1)},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    ExpectPicture(DecodeImageFile(WritePng(c.Plan)), c.Picture);
  }
}

// Blocks of 8 x 8 flat grey, which a JPEG keeps all but exactly, in a pattern no turn or
// mirror maps onto itself.
TJpegPlan Blocks(int columns, int rows) {
  TJpegPlan plan;
  plan.Width = columns * 8;
  plan.Height = rows * 8;
  for (int y = 0; y < plan.Height; ++y) {
    for (int x = 0; x < plan.Width; ++x) {
      // Multiplied before the integer division, so small steps are not lost. Blocks(3, 2) gives
      // 20, 45, 71 in the upper row and 96, 122, 147 in the lower. The dividend's factor stays
      // below columns + 3 * rows, which keeps values under 250.
      plan.Pixels.push_back(
          static_cast<std::uint8_t>(20 + 230 * ((x / 8) + 3 * (y / 8)) / (columns + 3 * rows)));
    }
  }
  return plan;
}

void ExpectClose(const TPicture& decoded, const TPicture& expected, int tolerance) {
  // Sizes are compared first and end the helper when they differ, because the loop indexes the
  // decoded pixels by the expected count.
  ASSERT_EQ(decoded.Width, expected.Width);
  ASSERT_EQ(decoded.Height, expected.Height);
  int worst = 0;
  for (std::size_t i = 0; i < expected.Gray.size(); ++i) {
    // Only the largest difference is kept, so a bad picture gives one failure rather than one for
    // each pixel. The bytes are subtracted as int and cannot wrap.
    worst = std::max(worst, std::abs(decoded.Gray[i] - expected.Gray[i]));
  }
  EXPECT_LE(worst, tolerance);
}

TEST(ImageFile, JpegsGiveTheirLuma) {
  TJpegPlan grey = Blocks(5, 3);
  TJpegPlan progressive = grey;
  // Only the coding differs from the plain grey plan, so both are held to the same pixels.
  progressive.Progressive = true;
  TJpegPlan colour;
  colour.Width = 24;
  colour.Height = 16;
  colour.Components = 3;
  colour.Quality = 100;
  std::vector<std::uint8_t> rgba;
  for (int y = 0; y < colour.Height; ++y) {
    for (int x = 0; x < colour.Width; ++x) {
      // The colours change at x = 12, in the middle of the 8-pixel block from 8 to 15, and at y =
      // 8, on a block edge.
      const std::uint8_t pixel[] = {static_cast<std::uint8_t>(x < 12 ? 200 : 30),
                                    static_cast<std::uint8_t>(y < 8 ? 180 : 60),
                                    static_cast<std::uint8_t>(x < 12 ? 40 : 220)};
      colour.Pixels.insert(colour.Pixels.end(), pixel, pixel + 3);
      rgba.insert(rgba.end(), pixel, pixel + 3);
      rgba.push_back(255);
    }
  }
  // The reference is the luminance of the same RGB pixels, all opaque, so a JPEG's luma must agree
  // with what the reader gets from a canvas to within 4 levels.
  const TPicture colourLuminance = PictureFromRgba(rgba.data(), colour.Width, colour.Height);
  struct TCase {
    const char* Name;
    TJpegPlan Plan;
    TPicture Picture;
  };
  const std::vector<TCase> cases = {
      {"grey", grey, {grey.Width, grey.Height, grey.Pixels}},
      {"progressive", progressive, {grey.Width, grey.Height, grey.Pixels}},
      {"colour", colour, colourLuminance},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const TImageDecoding decoded = DecodeImageFile(WriteJpeg(c.Plan));
    ASSERT_EQ(decoded.Fault, TImageFault::None) << decoded.Detail;
    EXPECT_EQ(decoded.Scale, 1);
    ExpectClose(decoded.Picture, c.Picture, 4);
  }
}

TEST(ImageFile, AJpegIsShownAsItsExifOrientationSays) {
  const TJpegPlan stored = Blocks(3, 2);
  const int w = stored.Width;
  const int h = stored.Height;
  // Where the shown pixel (u, v) lies in the stored picture, orientation by orientation.
  struct TCase {
    int Orientation;
    // Set for orientations 5 to 8, which exchange width and height: the stored 24 x 16 is shown as
    // 16 x 24.
    bool Sideways;
    // X and Y take the shown position but the stored width and height. For orientation 6, shown
    // (0, 0) comes from stored (0, 15), the bottom left corner with grey 96, and shown (15, 0)
    // from stored (0, 0) with grey 20.
    int (*X)(int u, int v, int w, int h);
    int (*Y)(int u, int v, int w, int h);
  };
  const std::vector<TCase> cases = {
      {1, false, [](int u, int, int, int) { return u; }, [](int, int v, int, int) { return v; }},
      {2, false, [](int u, int, int w, int) { return w - 1 - u; },
       [](int, int v, int, int) { return v; }},
      {3, false, [](int u, int, int w, int) { return w - 1 - u; },
       [](int, int v, int, int h) { return h - 1 - v; }},
      {4, false, [](int u, int, int, int) { return u; },
       [](int, int v, int, int h) { return h - 1 - v; }},
      {5, true, [](int, int v, int, int) { return v; }, [](int u, int, int, int) { return u; }},
      {6, true, [](int, int v, int, int) { return v; },
       [](int u, int, int, int h) { return h - 1 - u; }},
      {7, true, [](int, int v, int w, int) { return w - 1 - v; },
       [](int u, int, int, int h) { return h - 1 - u; }},
      {8, true, [](int, int v, int w, int) { return w - 1 - v; },
       [](int u, int, int, int) { return u; }},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE("orientation " + std::to_string(c.Orientation));
    TJpegPlan plan = stored;
    plan.Orientation = c.Orientation;
    TPicture expected;
    expected.Width = c.Sideways ? h : w;
    expected.Height = c.Sideways ? w : h;
    for (int v = 0; v < expected.Height; ++v) {
      for (int u = 0; u < expected.Width; ++u) {
        // Filled row by row in shown order, while the index uses the stored width w even when the
        // picture is sideways.
        expected.Gray.push_back(stored.Pixels[c.Y(u, v, w, h) * w + c.X(u, v, w, h)]);
      }
    }
    const TImageDecoding decoded = DecodeImageFile(WriteJpeg(plan));
    ASSERT_EQ(decoded.Fault, TImageFault::None) << decoded.Detail;
    // The reported size is that of the picture as shown, after turning, not the one in the JPEG's
    // frame header.
    EXPECT_EQ(decoded.Width, static_cast<std::uint64_t>(expected.Width));
    EXPECT_EQ(decoded.Height, static_cast<std::uint64_t>(expected.Height));
    ExpectClose(decoded.Picture, expected, 4);
  }
}

TEST(ImageFile, AJpegFarLargerThanTheReaderNeedsIsScaledDownWhileDecoded) {
  TJpegPlan wide;
  wide.Width = 6000;
  wide.Height = 64;
  wide.Pixels.assign(static_cast<std::size_t>(wide.Width) * wide.Height, 128);
  struct TCase {
    int WantedLongSide;
    int Scale;
  };
  // The scale is the largest of 1, 2, 4 and 8 that leaves the long side no shorter than wanted.
  // For 1400, 6000 / 4 = 1500 is enough and 6000 / 8 = 750 is not, so 4. For 100 even 750 is more
  // than enough, but 8 is the most.
  for (const TCase& c : std::vector<TCase>{{1400, 4}, {3000, 2}, {6000, 1}, {100, 8}}) {
    TImageLimits limits;
    limits.WantedLongSide = c.WantedLongSide;
    const TImageDecoding decoded = DecodeImageFile(WriteJpeg(wide), limits);
    ASSERT_EQ(decoded.Fault, TImageFault::None) << decoded.Detail;
    EXPECT_EQ(decoded.Scale, c.Scale);
    // Width and Height keep the file's own size whatever the scale; only Picture shrinks. Both
    // sides divide evenly by 8, so rounding plays no part.
    EXPECT_EQ(decoded.Width, 6000U);
    EXPECT_EQ(decoded.Height, 64U);
    EXPECT_EQ(decoded.Picture.Width, 6000 / c.Scale);
    EXPECT_EQ(decoded.Picture.Height, 64 / c.Scale);
    ExpectClose(
        decoded.Picture,
        {6000 / c.Scale, 64 / c.Scale,
         std::vector<std::uint8_t>(static_cast<std::size_t>(6000 / c.Scale) * (64 / c.Scale), 128)},
        2);
  }
}

// A PNG whose header claims `width` x `height` and whose data holds one row of it.
std::string ClaimingPng(std::uint32_t width, std::uint32_t height) {
  std::string png = WritePng({1, 1, PNG_COLOR_TYPE_GRAY, 8, false, {0}, {}, {}});
  for (int i = 0; i < 4; ++i) {
    // The header's width starts at byte 16, after the 8-byte signature, 4 bytes of length and 4 of
    // type, and the height follows at 20. Both are big-endian: 4000 is written 00 00 0F A0.
    png[16 + i] = static_cast<char>(width >> (24 - 8 * i));
    png[20 + i] = static_cast<char>(height >> (24 - 8 * i));
  }
  // The header's checksum (CRC-32 of its type and data), so that libpng reads on to the data.
  std::uint32_t crc = 0xFFFFFFFFU;
  // Bytes 12 to 28 are the 4 of the type and the 13 of the header's data. The size must already be
  // written, since the checksum covers it; the result goes right behind, at byte 29.
  for (int i = 12; i < 29; ++i) {
    crc ^= static_cast<unsigned char>(png[i]);
    for (int bit = 0; bit < 8; ++bit) {
      crc = (crc >> 1U) ^ ((crc & 1U) != 0 ? 0xEDB88320U : 0U);
    }
  }
  crc ^= 0xFFFFFFFFU;
  for (int i = 0; i < 4; ++i) {
    png[29 + i] = static_cast<char>(crc >> (24 - 8 * i));
  }
  return png;
}

// A JPEG whose frame header claims `width` x `height`.
std::string ClaimingJpeg(std::uint16_t width, std::uint16_t height) {
  std::string jpeg = WriteJpeg(Blocks(1, 1));
  // FF C0 starts the frame header of a baseline JPEG, so the plan must not be progressive. Two
  // marker bytes, two of length and one of precision come before the height, and the width follows
  // it. No checksum covers them.
  const std::size_t frame = jpeg.find("\xFF\xC0");
  jpeg[frame + 5] = static_cast<char>(height >> 8U);
  jpeg[frame + 6] = static_cast<char>(height & 0xFFU);
  jpeg[frame + 7] = static_cast<char>(width >> 8U);
  jpeg[frame + 8] = static_cast<char>(width & 0xFFU);
  return jpeg;
}

TEST(ImageFile, RefusesWhatIsNoWholePicture) {
  const std::string png = WritePng(
      {64, 64, PNG_COLOR_TYPE_GRAY, 8, false, std::vector<std::uint8_t>(64 * 64, 7), {}, {}});
  TJpegPlan noisy = Blocks(8, 8);
  for (std::size_t i = 0; i < noisy.Pixels.size(); ++i) {
    // Flat blocks compress to very little. Flipping bits by a value from 0 to 60 gives a long run
    // of coded data for the cut at two thirds to fall into.
    noisy.Pixels[i] = static_cast<std::uint8_t>(noisy.Pixels[i] ^ (i * 37 % 61));
  }
  const std::string jpeg = WriteJpeg(noisy);
  std::string corruptPng = png;
  // The compressed data starts 4 bytes after the chunk's name, so this changes its fifth byte and
  // leaves the chunk's length alone.
  corruptPng[corruptPng.find("IDAT") + 8] ^= 0x55;  // the data no longer matches its checksum
  std::string corruptJpeg = jpeg;
  // After the two marker bytes and two of length comes the byte that holds the table's class and
  // number.
  corruptJpeg[corruptJpeg.find("\xFF\xC4") + 4] = '\x7F';  // a Huffman table that cannot be

  struct TCase {
    const char* Name;
    std::string Bytes;
    TImageFault Fault;
  };
  // A file that starts like a PNG but stops early is Truncated, even within the signature, while
  // other bytes are NotAnImage. The 4000 x 3000 claim is within the default limit, so its missing
  // data is what fails. The largest claims exceed a signed 32-bit pixel count: 65535 * 65535 is
  // 4,294,836,225.
  const std::vector<TCase> cases = {
      {"nothing", "", TImageFault::Empty},
      {"text", "a list of passwords\n", TImageFault::NotAnImage},
      {"a GIF", "GIF89a\x01\x00\x01\x00", TImageFault::NotAnImage},
      {"a PNG signature cut short", png.substr(0, 5), TImageFault::Truncated},
      {"a PNG signature alone", png.substr(0, 8), TImageFault::Truncated},
      {"a PNG cut in its header", png.substr(0, 20), TImageFault::Truncated},
      {"a PNG cut in its data", png.substr(0, png.find("IDAT") + 12), TImageFault::Truncated},
      {"a PNG claiming more than it holds", ClaimingPng(4000, 3000), TImageFault::Truncated},
      {"a PNG whose data is damaged", corruptPng, TImageFault::Corrupt},
      {"a JPEG cut in its header", jpeg.substr(0, 30), TImageFault::Truncated},
      {"a JPEG cut in its data", jpeg.substr(0, jpeg.size() * 2 / 3), TImageFault::Truncated},
      {"a JPEG whose tables are damaged", corruptJpeg, TImageFault::Corrupt},
      {"a PNG claiming 400 million pixels", ClaimingPng(20000, 20000), TImageFault::TooLarge},
      {"a PNG claiming 4 billion", ClaimingPng(0x7FFFFFFF, 2), TImageFault::TooLarge},
      {"a JPEG claiming 900 million", ClaimingJpeg(30000, 30000), TImageFault::TooLarge},
      {"a JPEG claiming 4 billion", ClaimingJpeg(65535, 65535), TImageFault::TooLarge},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const TImageDecoding decoded = DecodeImageFile(c.Bytes);
    EXPECT_EQ(decoded.Fault, c.Fault) << decoded.Detail;
    EXPECT_TRUE(decoded.Picture.Gray.empty());
    EXPECT_EQ(decoded.Picture.Width, 0);
    if (c.Fault == TImageFault::Corrupt) {
      EXPECT_FALSE(decoded.Detail.empty()) << "the decoder's words say what is wrong";
    }
  }
  // A refusal for size names the size claimed.
  for (const std::string& bomb :
       {ClaimingPng(20000, 30000), ClaimingJpeg(20000, 30000), ClaimingJpeg(65535, 30000)}) {
    const TImageDecoding decoded = DecodeImageFile(bomb);
    EXPECT_EQ(decoded.Fault, TImageFault::TooLarge);
    // The sides differ, so a swapped width and height would be noticed. The width is only bounded
    // below because the last file claims 65535.
    EXPECT_EQ(decoded.Height, 30000U);
    EXPECT_GE(decoded.Width, 20000U);
  }
}

TEST(ImageFile, KeepsToItsLimits) {
  const std::string png = WritePng(
      {40, 30, PNG_COLOR_TYPE_GRAY, 8, false, std::vector<std::uint8_t>(40 * 30, 9), {}, {}});
  TJpegPlan blocks = Blocks(40, 40);
  const std::string jpeg = WriteJpeg(blocks);
  // Set only after the baseline file is written, so the two files hold the same 320 x 320 pixels
  // and differ in coding alone.
  blocks.Progressive = true;
  const std::string progressive = WriteJpeg(blocks);
  struct TCase {
    const char* Name;
    std::string Bytes;
    TImageLimits Limits;
    TImageFault Fault;
    // Compared exactly, so an empty string demands that the decoder adds no words.
    const char* Detail;
  };
  // A limit is inclusive: 40 * 30 = 1200 pixels pass at 1200 and fail at 1199. Limits not named
  // keep their defaults. The progressive file has 102,400 coefficients to hold between scans, more
  // than 65,536 bytes even at one byte each. Too many scans count as Corrupt, not TooLarge, and
  // the detail names the limit.
  const std::vector<TCase> cases = {
      {"a PNG of one pixel more than allowed",
       png,
       {.MostPixels = 1199},
       TImageFault::TooLarge,
       ""},
      {"a PNG of just as many", png, {.MostPixels = 1200}, TImageFault::None, ""},
      {"a JPEG of more than allowed",
       jpeg,
       {.MostPixels = 320 * 320 - 1},
       TImageFault::TooLarge,
       ""},
      {"a progressive JPEG that needs more memory",
       progressive,
       {.MostDecoderBytes = 64 << 10},
       TImageFault::TooLarge,
       ""},
      {"a progressive JPEG of more scans",
       progressive,
       {.MostJpegScans = 2},
       TImageFault::Corrupt,
       "more than 2 scans"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const TImageDecoding decoded = DecodeImageFile(c.Bytes, c.Limits);
    EXPECT_EQ(decoded.Fault, c.Fault) << decoded.Detail;
    EXPECT_EQ(decoded.Detail, c.Detail);
    if (c.Fault == TImageFault::TooLarge) {
      // Holds for the refusal over memory too: the size must have been stored before the decoder
      // gives up.
      EXPECT_GT(decoded.Width * decoded.Height, 0U) << "the message names the size";
    }
  }
}

}  // namespace
}  // namespace ww
