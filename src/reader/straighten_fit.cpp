/*
 * Builds the normal equations of a weighted polynomial fit and solves them by Gauss-Jordan
 * elimination with row pivoting. Points (0, 1) and (2, 5) at degree 1 give rows 2 2 | 6 and 2 4 |
 * 10, hence C[0] = 1 and C[1] = 2.
 */
#include "reader/straighten_fit.h"

#include <cmath>
#include <utility>

namespace ww {

bool FitQuadratic(const std::vector<std::array<double, 3>>& points, int degree, TQuadratic& fit) {
  // points: x, y, weight
  const int n = degree + 1;
  double a[3][4] = {};
  for (const auto& [x, y, w] : points) {
    const double powers[3] = {1, x, x * x};
    for (int i = 0; i < n; ++i) {
      for (int j = 0; j < n; ++j) {
        a[i][j] += w * powers[i] * powers[j];
      }
      a[i][3] += w * powers[i] * y;
    }
  }
  for (int col = 0; col < n; ++col) {
    int pivot = col;
    for (int row = col + 1; row < n; ++row) {
      if (std::abs(a[row][col]) > std::abs(a[pivot][col])) {
        pivot = row;
      }
    }
    // Too few distinct x for the degree leave no pivot; the caller's fit is still untouched here.
    if (std::abs(a[pivot][col]) < 1e-12) {
      return false;
    }
    for (int j = 0; j < 4; ++j) {
      std::swap(a[col][j], a[pivot][j]);
    }
    for (int row = 0; row < n; ++row) {
      if (row != col) {
        const double factor = a[row][col] / a[col][col];
        for (int j = col; j < 4; ++j) {
          a[row][j] -= factor * a[col][j];
        }
      }
    }
  }
  // Coefficients above the degree stay zero.
  fit = TQuadratic{};
  for (int i = 0; i < n; ++i) {
    fit.C[static_cast<std::size_t>(i)] = a[i][3] / a[i][i];
  }
  return std::isfinite(fit.C[0]) && std::isfinite(fit.C[1]) && std::isfinite(fit.C[2]);
}

}  // namespace ww
