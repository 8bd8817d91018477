#pragma once

#include <QString>
#include <QVariant>

#include <cstdint>
#include <optional>

// Readings of one stored settings value, for the key table's types.
//
// The settings file is INI text, so a value read from disk is a string, except for what Qt
// encodes with an "@" prefix (byte arrays, other typed values) and comma-separated lists. A value
// this process wrote and has not re-read from disk comes back with the type it was written with.
// So a string reading takes only a string, and the number and boolean readings parse the text of
// a string, number or boolean (numbers and booleans as INI would write them). A reading gives no
// value when the stored value is not of its kind, and the store then uses the key's default, as
// it does for an absent key.

/// A string exactly as stored (not trimmed; an empty string is a value). Lists, byte arrays and
/// encoded values are not strings.
std::optional<QString> readSettingString(const QVariant& value);

/// A finite number written in C-locale notation ("9.5", "-3", "1e+300"). Infinite values, a
/// number too large for a double ("1e400"), "nan" and trailing garbage ("12abc") give none.
std::optional<double> readSettingDouble(const QVariant& value);

/// A decimal integer that fits in 64 bits. Fractions, exponents and overflow give none.
std::optional<std::int64_t> readSettingInteger(const QVariant& value);

/// "true" or "false" in any case, or an integer (non-zero is true).
std::optional<bool> readSettingBool(const QVariant& value);
