/*
 * Turns a stored variant into a typed value or none. The number and boolean readings take the
 * value's text from scalarText and parse that, so the number 5000 and the string "5000" read
 * alike; the string reading goes by the variant's type alone.
 */
#include "settings/settings_value_reading.h"

#include <cmath>

namespace {

/// The text of a string, number or boolean, as INI writes it; other values have none.
std::optional<QString> scalarText(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::QString:
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double: return value.toString();
    default: return std::nullopt;
    }
}

} // namespace

std::optional<QString> readSettingString(const QVariant& value)
{
    if (value.typeId() != QMetaType::QString) {
        return std::nullopt;
    }
    return value.toString();
}

std::optional<double> readSettingDouble(const QVariant& value)
{
    const std::optional<QString> text = scalarText(value);
    if (!text) {
        return std::nullopt;
    }
    bool ok = false;
    const double number = text->toDouble(&ok);
    if (!ok || !std::isfinite(number)) {
        return std::nullopt;
    }
    return number;
}

std::optional<std::int64_t> readSettingInteger(const QVariant& value)
{
    const std::optional<QString> text = scalarText(value);
    if (!text) {
        return std::nullopt;
    }
    bool ok = false;
    // Base 10 is fixed: "010" reads as 10, and "0x10" gives none.
    const qlonglong number = text->toLongLong(&ok, 10);
    if (!ok) {
        return std::nullopt;
    }
    return number;
}

std::optional<bool> readSettingBool(const QVariant& value)
{
    const std::optional<QString> text = scalarText(value);
    if (!text) {
        return std::nullopt;
    }
    const QString word = text->trimmed();
    if (word.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) {
        return true;
    }
    if (word.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) {
        return false;
    }
    // Neither word matched, so an integer is tried: "2" gives true, "0" false and "yes" none.
    const std::optional<std::int64_t> number = readSettingInteger(value);
    if (!number) {
        return std::nullopt;
    }
    return *number != 0;
}
