#include "screen_optics.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace ww {

namespace {

constexpr double Pi = std::numbers::pi;
constexpr double CentreU = GameScreenWidth / 2.0;
constexpr double CentreV = GameScreenHeight / 2.0;

using TMatrix = std::array<double, 9>;

TMatrix Inverse(const TMatrix& m) {
  const double a = m[0], b = m[1], c = m[2], d = m[3], e = m[4], f = m[5], g = m[6], h = m[7],
               i = m[8];
  const double A = e * i - f * h, B = -(d * i - f * g), C = d * h - e * g;
  const double det = a * A + b * B + c * C;
  return {A / det, -(b * i - c * h) / det, (b * f - c * e) / det,
          B / det, (a * i - c * g) / det,  -(a * f - c * d) / det,
          C / det, -(a * h - b * g) / det, (a * e - b * d) / det};
}

// Light as the screen sends it, linear, from a frame value.
float Linear(std::uint8_t value) {
  return static_cast<float>(std::pow(value / 255.0, 2.2));
}

// A cosine table: the masks of LCD and CRT are evaluated at every camera pixel.
class TCosine {
 public:
  TCosine() {
    for (std::size_t i = 0; i < table_.size(); ++i) {
      table_[i] = static_cast<float>(std::cos(2 * Pi * static_cast<double>(i) / Size));
    }
  }
  // cos(2 pi t) for t > -1000
  float operator()(float t) const {
    return table_[static_cast<std::size_t>(static_cast<int>((t + 1000.0F) * Size)) & (Size - 1)];
  }

 private:
  static constexpr std::size_t Size = 1024;
  std::array<float, Size> table_{};
};

// What survives of a pattern of `frequency` cycles per camera pixel once the lens and the
// sensor's pixels have averaged it (the rest may still alias into moiré).
double Transfer(double frequency, double lensSigma) {
  const double lens = std::exp(-2 * Pi * Pi * lensSigma * lensSigma * frequency * frequency);
  const double x = Pi * frequency;
  const double aperture = x < 1e-9 ? 1.0 : std::abs(std::sin(x) / x);
  return lens * aperture;
}

// One pass of a box whose end taps weigh `alpha`, so that passes of any variance add up to a
// Gaussian; edges repeat.
struct TBox {
  int Radius = 0;
  float Alpha = 0;
};

TBox BoxOfVariance(double variance) {
  int r = 0;
  while ((r + 1) * (r + 2) / 3.0 <= variance) {
    ++r;
  }
  const double rr = r;
  const double alpha = (variance * (2 * rr + 1) - rr * (rr + 1) * (2 * rr + 1) / 3) /
                       (2 * ((rr + 1) * (rr + 1) - variance));
  return {r, static_cast<float>(std::clamp(alpha, 0.0, 1.0))};
}

void BlurRows(std::vector<float>& image, int width, int height, TBox box) {
  const int r = box.Radius;
  const float norm = 1.0F / (2.0F * static_cast<float>(r) + 1.0F + 2.0F * box.Alpha);
  std::vector<float> line(static_cast<std::size_t>(width + 2 * (r + 1)));
  for (int y = 0; y < height; ++y) {
    float* row = image.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
    for (int i = 0; i < static_cast<int>(line.size()); ++i) {
      line[static_cast<std::size_t>(i)] = row[std::clamp(i - r - 1, 0, width - 1)];
    }
    // line[x + r + 1] is row[x]
    float sum = 0;
    for (int i = 0; i < 2 * r + 1; ++i) {
      sum += line[static_cast<std::size_t>(i + 1)];
    }
    for (int x = 0; x < width; ++x) {
      const auto at = static_cast<std::size_t>(x);
      row[x] =
          (sum + box.Alpha * (line[at] + line[at + 2 * static_cast<std::size_t>(r) + 2])) * norm;
      if (x + 1 < width) {
        sum += line[at + 2 * static_cast<std::size_t>(r) + 2] - line[at + 1];
      }
    }
  }
}

void BlurColumns(std::vector<float>& image, std::vector<float>& spare, int width, int height,
                 TBox box) {
  const int r = box.Radius;
  const float norm = 1.0F / (2.0F * static_cast<float>(r) + 1.0F + 2.0F * box.Alpha);
  spare.swap(image);  // spare now holds the source
  image.resize(spare.size());
  const auto rowOf = [&](int y) {
    return spare.data() +
           static_cast<std::size_t>(std::clamp(y, 0, height - 1)) * static_cast<std::size_t>(width);
  };
  std::vector<float> sum(static_cast<std::size_t>(width), 0.0F);
  for (int i = -r; i <= r; ++i) {
    const float* row = rowOf(i);
    for (int x = 0; x < width; ++x) {
      sum[static_cast<std::size_t>(x)] += row[x];
    }
  }
  for (int y = 0; y < height; ++y) {
    const float* above = rowOf(y - r - 1);
    const float* below = rowOf(y + r + 1);
    const float* leaving = rowOf(y - r);
    float* out = image.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
    for (int x = 0; x < width; ++x) {
      const auto i = static_cast<std::size_t>(x);
      out[x] = (sum[i] + box.Alpha * (above[x] + below[x])) * norm;
      sum[i] += below[x] - leaving[x];
    }
  }
}

// A Gaussian blur of `sigma` pixels, nearly: two boxes each way.
void Blur(std::vector<float>& image, int width, int height, double sigma) {
  if (sigma < 0.2 || width <= 0 || height <= 0) {
    return;
  }
  const TBox box = BoxOfVariance(sigma * sigma / 2);
  std::vector<float> spare;
  for (int pass = 0; pass < 2; ++pass) {
    BlurRows(image, width, height, box);
    BlurColumns(image, spare, width, height, box);
  }
}

// A plane of linear light on the game grid, resampled along each row at Fine samples a game
// pixel with a scaler's (or a beam's) sharpness, so that a camera pixel costs two lookups.
class TFinePlane {
 public:
  static constexpr int Fine = 8;
  static constexpr int Across = GameScreenWidth * Fine;

  // An empty plane makes an empty TFinePlane, which must not be sampled.
  TFinePlane(const std::vector<float>& plane, double sharpness) {
    if (plane.empty()) {
      return;
    }
    data_.resize(static_cast<std::size_t>(Across) * GameScreenHeight);
    // The weights repeat from one game pixel to the next.
    std::array<int, Fine> step{};
    std::array<float, Fine> weight{};
    for (int k = 0; k < Fine; ++k) {
      const double uc = (k + 0.5) / Fine - 0.5;
      const double i = std::floor(uc);
      step[static_cast<std::size_t>(k)] = static_cast<int>(i);
      weight[static_cast<std::size_t>(k)] =
          static_cast<float>(std::clamp((uc - i - 0.5) * sharpness + 0.5, 0.0, 1.0));
    }
    for (int v = 0; v < GameScreenHeight; ++v) {
      const float* row = plane.data() + static_cast<std::size_t>(v) * GameScreenWidth;
      float* out = data_.data() + static_cast<std::size_t>(v) * Across;
      for (int u = 0; u < GameScreenWidth; ++u) {
        for (std::size_t k = 0; k < Fine; ++k) {
          const int i0 = std::clamp(u + step[k], 0, GameScreenWidth - 1);
          const int i1 = std::min(u + step[k] + 1, GameScreenWidth - 1);
          *out++ = row[i0] + weight[k] * (row[i1] - row[i0]);
        }
      }
    }
  }

  // Where u falls between two samples of a row: the sample and the share of the next.
  struct TAcross {
    int Index = 0;
    float Share = 0;
  };
  static TAcross Across_(float u) {
    const float x = std::clamp(u * Fine - 0.5F, 0.0F, Across - 1.001F);
    const int i = static_cast<int>(x);
    return {i, x - static_cast<float>(i)};
  }
  // Along game row v (clamped).
  float Row(TAcross at, int v) const {
    const float* row =
        data_.data() + static_cast<std::size_t>(std::clamp(v, 0, GameScreenHeight - 1)) * Across;
    return row[at.Index] + at.Share * (row[at.Index + 1] - row[at.Index]);
  }
  float Row(float u, int v) const { return Row(Across_(u), v); }
  // Between rows too, each row's edge as sharp as `sharpness` says (1 is bilinear).
  float Sample(float u, float v, float sharpness) const {
    const float vc = v - 0.5F;
    const float j = std::floor(vc);
    const float f = std::clamp((vc - j - 0.5F) * sharpness + 0.5F, 0.0F, 1.0F);
    const int jv = static_cast<int>(j);
    const TAcross at = Across_(u);
    const float a = Row(at, jv);
    return a + f * (Row(at, jv + 1) - a);
  }

 private:
  std::vector<float> data_;
};

// What a TV and the room around it send to the camera from each flat point of the screen.
struct TDisplay {
  bool Crt = false;
  double Curvature = 0;
  float Black = 0.03F;  // what the panel or the tube shows for the game's black
  float Gain = 1.0F;    // the screen's brightness
  // LCD: the scaler's sharpness and the panel's grid, as cosine terms already damped by the lens.
  double Sharpness = 4;
  double PanelPitch = 3;   // panel pixels per game pixel across
  double PanelPitchV = 3;  // and down
  double GridU = 0, SubU = 0, GridV = 0, Phase = 0;
  // CRT: the beam.
  double BeamWidth = 0.32, BeamGrowth = 0.1, BeamSpread = 0;  // game pixels
  double GlowShare = 0.1;
  double GrillePitch = 2.5, Grille = 0;
  // Around the picture: black bars (LCD), the hidden edge of the tube (CRT), the bezel, the wall.
  double BarU = 0, BarV = 0, Overscan = 0, Corner = 0, Bezel = 12;
  float BezelLight = 0.02F, WallLight = 0.2F;
};

// The camera's view of the screen before its own blur, noise and tone.
struct TScene {
  int Width = 0;
  int Height = 0;
  TMatrix Back{};  // picture -> flat screen point, about the focus
  double FocusU = 0;
  double FocusV = 0;
  float WallSlopeX = 0;
  float WallSlopeY = 0;
  float LensGame2 = 0;  // twice the lens's variance in game pixels squared
};

// The beam's profile as a table: BeamLevels brightnesses, BeamSteps distances over
// -BeamReach .. BeamReach game pixels from a line's centre.
constexpr std::size_t BeamLevels = 64;
constexpr float BeamReach = 1.5F;
constexpr std::size_t BeamStepsPerPixel = 32;
constexpr std::size_t BeamSteps =
    static_cast<std::size_t>(2 * BeamReach * static_cast<float>(BeamStepsPerPixel)) + 1;

template <bool Crt>
void RenderScene(const TScene& scene, const TDisplay& d, const TFinePlane& light,
                 const TFinePlane& glow, std::vector<float>& image, std::vector<float>& grid) {
  const auto f = [](double value) { return static_cast<float>(value); };
  const float overscan = f(d.Overscan), corner = f(d.Corner), bezel = f(d.Bezel);
  const float barU = f(d.BarU), barV = f(d.BarV), curvature = f(d.Curvature);
  const float pitch = f(d.PanelPitch), pitchV = f(d.PanelPitchV), sharpness = f(d.Sharpness);
  const float gridU = f(d.GridU), subU = f(d.SubU), gridV = f(d.GridV), phase = f(d.Phase);
  const float glowShare = f(d.GlowShare), grille = f(d.Grille), grillePitch = f(d.GrillePitch);
  constexpr float Wide = GameScreenWidth, High = GameScreenHeight;
  constexpr float MidU = CentreU, MidV = CentreV;
  const TCosine cosine;
  // The light a line of each brightness puts at each distance from its centre: a brighter beam
  // spreads wider, and each line's light keeps its sum however wide it is.
  std::vector<float> beams(BeamLevels * BeamSteps);
  for (std::size_t i = 0; i < BeamLevels; ++i) {
    const double l = static_cast<double>(i) / (BeamLevels - 1);
    const double width0 = d.BeamWidth + d.BeamGrowth * l;
    const double spread2 = width0 * width0 + scene.LensGame2;
    for (std::size_t j = 0; j < BeamSteps; ++j) {
      const double off = (static_cast<double>(j) + 0.5) / BeamStepsPerPixel - BeamReach;
      beams[i * BeamSteps + j] = f(l / std::sqrt(Pi * spread2) * std::exp(-off * off / spread2));
    }
  }
  const TMatrix& h = scene.Back;
  for (int y = 0; y < scene.Height; ++y) {
    const double py = y + 0.5;
    // The homography walked along the row: one division a pixel.
    double hx = h[0] * 0.5 + h[1] * py + h[2];
    double hy = h[3] * 0.5 + h[4] * py + h[5];
    double hw = h[6] * 0.5 + h[7] * py + h[8];
    const float wallRow = 1 + scene.WallSlopeY * f(py - scene.Height / 2.0);
    const std::size_t rowStart =
        static_cast<std::size_t>(y) * static_cast<std::size_t>(scene.Width);
    for (int x = 0; x < scene.Width; ++x, hx += h[0], hy += h[3], hw += h[6]) {
      const std::size_t at = rowStart + static_cast<std::size_t>(x);
      const double inverse = 1 / hw;
      const float su = f(hx * inverse + scene.FocusU);
      const float sv = f(hy * inverse + scene.FocusV);
      float gu = su, gv = sv;
      float outside = 0;  // how far the flat point lies outside the lit area (negative inside)
      if constexpr (Crt) {
        const float du = (su - MidU) / MidU, dv = (sv - MidV) / MidV;
        const float bulge = 1 + curvature * (du * du + dv * dv);
        gu = MidU + (su - MidU) * bulge;
        gv = MidV + (sv - MidV) * bulge;
        const float outU = std::max(overscan - gu, gu - (Wide - overscan));
        const float outV = std::max(overscan - gv, gv - (High - overscan));
        outside = std::max(outU, outV);
        if (outU > -corner && outV > -corner) {
          const float cu = outU + corner, cv = outV + corner;
          outside = std::sqrt(cu * cu + cv * cv) - corner;
        }
      } else {
        outside = std::max(std::max(-barU - su, su - (Wide + barU)),
                           std::max(-barV - sv, sv - (High + barV)));
      }
      if (outside > bezel) {
        image[at] =
            d.WallLight * (wallRow + scene.WallSlopeX * (static_cast<float>(x) + 0.5F -
                                                         static_cast<float>(scene.Width) / 2));
        continue;
      }
      if (outside > 0) {
        image[at] = d.BezelLight;
        continue;
      }
      if constexpr (!Crt) {
        float lit = 0;
        if (gu >= 0 && gu < Wide && gv >= 0 && gv < High) {
          // The panel shows each of its pixels in one light: the game's pixels come out a panel
          // pixel wider or narrower where the scale is not whole.
          const float pu = (static_cast<float>(static_cast<int>(gu * pitch)) + 0.5F) / pitch;
          const float pv = (static_cast<float>(static_cast<int>(gv * pitchV)) + 0.5F) / pitchV;
          lit = light.Sample(pu, pv, sharpness);
        }
        image[at] = d.Black + (1 - d.Black) * lit * d.Gain;
        grid[at] = 1 + gridU * cosine(gu * pitch + phase) + subU * cosine(3 * gu * pitch) +
                   gridV * cosine(gv * pitchV + phase);
      } else {
        const int line = static_cast<int>(std::floor(gv));
        float beam = 0;
        const TFinePlane::TAcross across = TFinePlane::Across_(gu);
        for (int n = std::max(line - 1, 0); n <= std::min(line + 1, GameScreenHeight - 1); ++n) {
          const float l = std::clamp(light.Row(across, n), 0.0F, 1.0F);
          const float off = gv - static_cast<float>(n) + (BeamReach - 0.5F);  // 0 .. 2 reach
          beam += beams[static_cast<std::size_t>(l * (BeamLevels - 1) + 0.5F) * BeamSteps +
                        static_cast<std::size_t>(off * BeamStepsPerPixel)];
        }
        grid[at] = 1 + grille * cosine(gu * grillePitch);
        image[at] =
            d.Black + (beam * (1 - glowShare) + glow.Sample(gu, gv, 1.0F) * glowShare) * d.Gain;
      }
    }
  }
}

}  // namespace

void CurveToGame(double curvature, double su, double sv, double& gu, double& gv) {
  const double du = (su - CentreU) / CentreU;
  const double dv = (sv - CentreV) / CentreV;
  const double k = 1 + curvature * (du * du + dv * dv);
  gu = CentreU + (su - CentreU) * k;
  gv = CentreV + (sv - CentreV) * k;
}

void GameToCurve(double curvature, double gu, double gv, double& su, double& sv) {
  su = gu;
  sv = gv;
  for (int i = 0; i < 30; ++i) {
    const double du = (su - CentreU) / CentreU;
    const double dv = (sv - CentreV) / CentreV;
    const double k = 1 + curvature * (du * du + dv * dv);
    su = CentreU + (gu - CentreU) / k;
    sv = CentreV + (gv - CentreV) / k;
  }
}

TPoint TScreenMap::Map(double u, double v) const {
  double su = u;
  double sv = v;
  if (Curvature != 0) {
    GameToCurve(Curvature, u, v, su, sv);
  }
  const double qu = su - FocusU;
  const double qv = sv - FocusV;
  const TMatrix& h = Forward;
  const double w = h[6] * qu + h[7] * qv + h[8];
  return {static_cast<float>((h[0] * qu + h[1] * qv + h[2]) / w),
          static_cast<float>((h[3] * qu + h[4] * qv + h[5]) / w)};
}

TPicture ScaleFrame(const TGameFrame& frame, int width, int height, bool nearest) {
  TPicture picture{width, height,
                   std::vector<std::uint8_t>(static_cast<std::size_t>(width) *
                                             static_cast<std::size_t>(height))};
  const double sx = static_cast<double>(GameScreenWidth) / width;
  const double sy = static_cast<double>(GameScreenHeight) / height;
  const auto at = [&](int u, int v) {
    u = std::clamp(u, 0, GameScreenWidth - 1);
    v = std::clamp(v, 0, GameScreenHeight - 1);
    return static_cast<double>(
        frame[static_cast<std::size_t>(v) * GameScreenWidth + static_cast<std::size_t>(u)]);
  };
  for (int y = 0; y < height; ++y) {
    const double v = (y + 0.5) * sy;
    for (int x = 0; x < width; ++x) {
      const double u = (x + 0.5) * sx;
      double value = 0;
      if (nearest) {
        value = at(static_cast<int>(u), static_cast<int>(v));
      } else {
        const double uc = u - 0.5, vc = v - 0.5;
        const int iu = static_cast<int>(std::floor(uc)), iv = static_cast<int>(std::floor(vc));
        const double fu = uc - iu, fv = vc - iv;
        value = (1 - fv) * ((1 - fu) * at(iu, iv) + fu * at(iu + 1, iv)) +
                fv * ((1 - fu) * at(iu, iv + 1) + fu * at(iu + 1, iv + 1));
      }
      picture.Gray[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                   static_cast<std::size_t>(x)] = static_cast<std::uint8_t>(value + 0.5);
    }
  }
  return picture;
}

TPicture PhotographFrame(const TGameFrame& frame, TScreenDisplay display, double pixelsPerGamePixel,
                         const std::array<double, 4>& focus, TLabRandom& random, TScreenMap& map) {
  // The camera: how big the picture is, how far and how askew it stands, how sharp it is.
  const int longSide = random.Between(1000, 1450);
  const double ratio = random.Chance(0.75) ? 4.0 / 3.0 : 16.0 / 9.0;
  const int shortSide = static_cast<int>(std::lround(longSide / ratio));
  const bool portrait = random.Chance(0.2);
  const int width = portrait ? shortSide : longSide;
  const int height = portrait ? longSide : shortSide;
  const double k = pixelsPerGamePixel * random.Uniform(0.94, 1.06);
  const double lensSigma = random.Uniform(0.3, 0.5);
  // Most phone photos are in focus; some are not, up to half a game pixel.
  const double defocus = random.Chance(0.7) ? random.Uniform(0.3, 0.8)
                                            : random.Uniform(0.8, std::max(0.9, 0.3 * k + 0.4));
  // The panel's grid aliases into moiré only as far as the optics let it through to the sensor.
  const double gridSigma = std::hypot(lensSigma, defocus);

  TDisplay d;
  d.Crt = display == TScreenDisplay::Crt;
  const double aspect = random.Uniform(1.0, 1.17);  // a TV draws game pixels a little wide
  if (d.Crt) {
    d.Curvature = random.Uniform(0.015, 0.07);
    d.Black = static_cast<float>(random.Uniform(0.002, 0.015));
    d.Sharpness = random.Uniform(1.2, 3.0);
    d.BeamWidth = random.Uniform(0.26, 0.4);
    d.BeamGrowth = random.Uniform(0.02, 0.14);
    d.GlowShare = random.Uniform(0.04, 0.22);
    d.GrillePitch = random.Uniform(2.2, 3.4);
    d.Grille = 0.3 * Transfer(d.GrillePitch / (k * aspect), gridSigma);
    d.Overscan = random.Uniform(0, 7);
    d.Corner = random.Uniform(6, 20);
    d.Bezel = random.Uniform(10, 30);
  } else {
    d.Black = static_cast<float>(random.Uniform(0.004, 0.035));
    d.Sharpness = random.Chance(0.3) ? random.Uniform(1.5, 3) : random.Uniform(5, 12);
    d.PanelPitch = random.Uniform(1.7, 4.6);  // from a small old panel to a 1080p one
    d.PanelPitchV = d.PanelPitch / aspect * random.Uniform(0.97, 1.03);
    const double gridDepth = random.Uniform(0.3, 0.7);
    d.GridU = gridDepth * Transfer(d.PanelPitch / (k * aspect), gridSigma);
    d.SubU = random.Uniform(0.3, 0.6) * Transfer(3 * d.PanelPitch / (k * aspect), gridSigma);
    d.GridV = gridDepth * Transfer(d.PanelPitchV / k, gridSigma);
    d.Phase = random.Unit();
    d.BarU = random.Chance(0.5) ? random.Uniform(0, 40) : 0;
    d.BarV = random.Uniform(0, 6);
    d.Bezel = random.Uniform(4, 18);
  }
  d.Gain = static_cast<float>(random.Uniform(0.75, 1.15));
  d.BezelLight = static_cast<float>(random.Uniform(0.005, 0.06));
  d.WallLight = static_cast<float>(random.Uniform(0.03, 0.45));

  // The screen's plane seen askew: a turn of 3 to 12 degrees and a little perspective about the
  // letters, placed so that they stay inside the picture.
  const double angle = random.Sign() * random.Uniform(3, 12) * Pi / 180;
  const double pu = random.Uniform(-0.001, 0.001);
  const double pv = random.Uniform(-0.001, 0.001);
  map.Curvature = d.Curvature;
  GameToCurve(d.Curvature, (focus[0] + focus[2]) / 2, (focus[1] + focus[3]) / 2, map.FocusU,
              map.FocusV);
  const double m00 = k * aspect * std::cos(angle), m01 = -k * std::sin(angle);
  const double m10 = k * aspect * std::sin(angle), m11 = k * std::cos(angle);
  map.Forward = {m00, m01, 0, m10, m11, 0, pu, pv, 1};
  double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
  for (const double u : {focus[0], focus[2]}) {
    for (const double v : {focus[1], focus[3]}) {
      const TPoint p = map.Map(u, v);
      minX = std::min<double>(minX, p.X), maxX = std::max<double>(maxX, p.X);
      minY = std::min<double>(minY, p.Y), maxY = std::max<double>(maxY, p.Y);
    }
  }
  const double margin = std::max(24.0, 10 * k);
  const auto place = [&](double low, double high, int side) {
    const double from = margin - low, to = side - margin - high;
    if (from > to) {
      return (side - low - high) / 2;
    }
    return from + (to - from) * (random.Unit() + random.Unit()) / 2;
  };
  const double tx = place(minX, maxX, width);
  const double ty = place(minY, maxY, height);
  // T + M q / w as one homography: [[M + T a^T, T], [a^T, 1]].
  map.Forward = {m00 + tx * pu, m01 + tx * pv, tx, m10 + ty * pu, m11 + ty * pv, ty, pu, pv, 1};
  const TMatrix back = Inverse(map.Forward);

  std::array<float, 256> linearOf{};
  for (std::size_t i = 0; i < linearOf.size(); ++i) {
    linearOf[i] = Linear(static_cast<std::uint8_t>(i));
  }
  std::vector<float> linear(frame.size());
  std::transform(frame.begin(), frame.end(), linear.begin(),
                 [&linearOf](std::uint8_t value) { return linearOf[value]; });
  const TFinePlane light(linear, d.Sharpness);
  std::vector<float> glowPlane(d.Crt ? linear.size() : 0);
  if (d.Crt) {
    glowPlane = linear;
    Blur(glowPlane, GameScreenWidth, GameScreenHeight, random.Uniform(1.0, 2.6));
  }
  const TFinePlane glow(glowPlane, 1.0);
  // The beam as the camera sees it: its profile widened by the lens, in game pixels.
  const double lensGame = lensSigma / k;

  // The room: a wall lit from one side.
  const double wallSlopeX = random.Uniform(-0.6, 0.6) / width;
  const double wallSlopeY = random.Uniform(-0.6, 0.6) / height;

  TScene scene;
  scene.Width = width;
  scene.Height = height;
  scene.Back = back;
  scene.FocusU = map.FocusU;
  scene.FocusV = map.FocusV;
  scene.WallSlopeX = static_cast<float>(wallSlopeX);
  scene.WallSlopeY = static_cast<float>(wallSlopeY);
  scene.LensGame2 = static_cast<float>(2 * lensGame * lensGame);
  std::vector<float> image(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  // The panel's grid and the tube's grille, applied after the blur that they already account for.
  std::vector<float> grid(image.size(), 1.0F);
  if (d.Crt) {
    RenderScene<true>(scene, d, light, glow, image, grid);
  } else {
    RenderScene<false>(scene, d, light, glow, image, grid);
  }

  Blur(image, width, height, defocus);

  const auto f = [](double value) { return static_cast<float>(value); };
  // Exposure, vignetting, uneven light, a reflection on the glass, the sensor's noise, the tone
  // curve.
  const float exposure = f(random.Uniform(0.75, 1.35));
  const float vignette = f(random.Uniform(0.1, 0.45));
  const float slopeX = f(random.Uniform(-0.35, 0.35)), slopeY = f(random.Uniform(-0.35, 0.35));
  const bool spot = random.Chance(0.6);
  // A lamp or a window mirrored in the screen's glass, mostly over the screen itself.
  const TPoint corner0 = map.Map(0, 0), corner2 = map.Map(GameScreenWidth, GameScreenHeight);
  const bool onScreen = random.Chance(0.8);
  const float glareX = onScreen ? f(corner0.X + random.Unit() * (corner2.X - corner0.X))
                                : f(random.Uniform(0.1, 0.9) * width);
  const float glareY = onScreen ? f(corner0.Y + random.Unit() * (corner2.Y - corner0.Y))
                                : f(random.Uniform(0.1, 0.9) * height);
  const float glareRadius = f(random.Uniform(0.06, 0.3) * longSide);
  const float glareLight = spot ? f(random.Uniform(0.05, 0.6)) : 0.0F;
  const float veil = f(random.Uniform(0, 0.06));
  const float veilSlope = f(random.Uniform(-1, 1));
  const float shot = f(random.Uniform(0.0003, 0.003));
  const float floorNoise = f(random.Uniform(0.000005, 0.00006));
  std::array<float, 4096> normals{};
  for (std::size_t i = 0; i < normals.size(); i += 2) {
    const double r = std::sqrt(-2 * std::log(1 - random.Unit()));
    const double t = 2 * Pi * random.Unit();
    normals[i] = f(r * std::cos(t));
    normals[i + 1] = f(r * std::sin(t));
  }
  // The tone curve indexed by the square root of the light, fine enough in the shadows.
  std::array<std::uint8_t, 4097> tone{};
  for (std::size_t i = 0; i < tone.size(); ++i) {
    const double root = static_cast<double>(i) / 4096;
    tone[i] = static_cast<std::uint8_t>(std::lround(255 * std::pow(root * root, 1 / 2.2)));
  }
  TPicture picture{width, height, std::vector<std::uint8_t>(image.size())};
  const float halfW = static_cast<float>(width) / 2, halfH = static_cast<float>(height) / 2;
  std::uint64_t noiseState = random.Next() | 1U;
  std::vector<float> across(static_cast<std::size_t>(width));
  std::vector<float> glareAcross(static_cast<std::size_t>(width));
  for (int x = 0; x < width; ++x) {
    const float nx = (static_cast<float>(x) + 0.5F - halfW) / halfW;
    const float gx = (static_cast<float>(x) + 0.5F - glareX) / glareRadius;
    across[static_cast<std::size_t>(x)] = nx;
    glareAcross[static_cast<std::size_t>(x)] = gx * gx;
  }
  for (int y = 0; y < height; ++y) {
    const float ny = (static_cast<float>(y) + 0.5F - halfH) / halfH;
    const float gy = (static_cast<float>(y) + 0.5F - glareY) / glareRadius;
    const float rowGlare = 1 + gy * gy;
    const float* in = image.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
    const float* mask = grid.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
    std::uint8_t* out =
        picture.Gray.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
    for (int x = 0; x < width; ++x) {
      const auto i = static_cast<std::size_t>(x);
      const float nx = across[i];
      const float g2 = rowGlare + glareAcross[i];
      float v = in[i] * mask[i] * exposure * (1 - vignette * (nx * nx + ny * ny) * 0.5F) *
                (1 + (slopeX * nx + slopeY * ny) * 0.5F);
      v += glareLight / (g2 * g2) + veil * (1 + veilSlope * nx) * 0.5F;
      noiseState ^= noiseState << 13U;
      noiseState ^= noiseState >> 7U;
      noiseState ^= noiseState << 17U;
      v += std::sqrt(shot * std::max(v, 0.0F) + floorNoise) * normals[noiseState & 4095U];
      out[i] = tone[static_cast<std::size_t>(std::sqrt(std::clamp(v, 0.0F, 1.0F)) * 4096.0F)];
    }
  }
  return picture;
}

}  // namespace ww
