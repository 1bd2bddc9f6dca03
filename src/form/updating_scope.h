#pragma once

namespace ww {

// Holds the window's FUpdating set while the program writes into its state controls, and
// clears it when the writing ends, also when it ends by an exception: a flag left set would
// turn real-time fabrication off without a word.
class TUpdatingScope {
 public:
  explicit TUpdatingScope(bool& updating) : updating_(updating) { updating_ = true; }
  ~TUpdatingScope() { updating_ = false; }
  TUpdatingScope(const TUpdatingScope&) = delete;
  TUpdatingScope& operator=(const TUpdatingScope&) = delete;

 private:
  bool& updating_;
};

}  // namespace ww
