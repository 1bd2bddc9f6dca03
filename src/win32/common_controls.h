#pragma once

// The common controls' header needs the types of windows.h before it.
// clang-format off
#include <windows.h>
#include <commctrl.h>
#include <imm.h>
// clang-format on
