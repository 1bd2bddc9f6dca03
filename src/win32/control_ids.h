#pragma once

// The command identifiers of the window's controls. They start above IDOK and IDCANCEL, which
// the keyboard's moves between controls send for Enter and Escape.
namespace ww {

enum TControlId : int {
  IdExit = 100,
  IdWarning,
  IdPassword,
  IdPageControl,
  IdAnalysis,
  IdFabrication,
  IdRealTime,
  IdBullet,
  IdEncryption,
  IdCheckSum,
  IdFirstStateBox = 200,  // then one per flag, in TFlag order
};

}  // namespace ww
