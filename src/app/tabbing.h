#pragma once

#include <QString>

/// Whether a terminal window takes part in tab merging, with the values the settings of a
/// terminal window use.
enum class TabbingMode : int {
    Automatic = 0,
    /// Joins other windows of the same identifier when windows are merged.
    Preferred = 1,
    /// Stays a window of its own.
    Disallowed = 2,
};

/// The name of the window group that every terminal window joins once it is settled: windows
/// of this group are the ones Merge All Windows gathers into one window of tabs.
inline constexpr char kMergedWindowsGroup[] = "HarrowmereGroup";

/// A new identifier that no other window has, for a window that must first appear on its own:
/// "Detached-" and a new UUID in upper-case 8-4-4-4-12 form (45 characters in all).
QString newDetachedTabbingIdentifier();
