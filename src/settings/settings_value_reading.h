#pragma once

#include <QString>
#include <QVariant>

#include <cstdint>
#include <optional>

// Readings of one stored settings value, for the key table's types.
//
// The settings file is INI text, so a value read from disk is a string, while a value this
// process wrote and has not yet re-read from disk comes back with the type it was written
// with. Every reading therefore starts from the value's text: a string as it is, and a
// number or boolean as INI would write it. Lists, byte arrays and other encoded values have no
// text and read as no value. A reading gives no value when its text is not of its type, and the
// store then uses the key's default, as it does for an absent key.

/// The value's text, exactly as stored (not trimmed; an empty string is a value).
std::optional<QString> readSettingString(const QVariant& value);

/// A finite number written in C-locale notation ("9.5", "-3", "1e+300"). Infinite values, a
/// number too large for a double ("1e400"), "nan" and trailing garbage ("12abc") give none.
std::optional<double> readSettingDouble(const QVariant& value);

/// A decimal integer that fits in 64 bits. Fractions, exponents and overflow give none.
std::optional<std::int64_t> readSettingInteger(const QVariant& value);

/// "true" or "false" in any case, or an integer (non-zero is true).
std::optional<bool> readSettingBool(const QVariant& value);
