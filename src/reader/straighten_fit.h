#pragma once

#include <array>
#include <vector>

namespace ww {

// value = C[0] + C[1] x + C[2] x^2
struct TQuadratic {
  std::array<double, 3> C{};
  double At(double x) const { return C[0] + x * (C[1] + x * C[2]); }
  double Slope(double x) const { return C[1] + 2 * x * C[2]; }
};

// Weighted least squares of the given degree (0..2); false when the points cannot say.
bool FitQuadratic(const std::vector<std::array<double, 3>>& points, int degree, TQuadratic& fit);

}  // namespace ww
