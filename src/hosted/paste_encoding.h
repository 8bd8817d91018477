#pragma once

#include <QByteArray>
#include <QString>

namespace hosted {

/// The bytes a paste of `text` sends to the program: control characters other than tab, line
/// feed and carriage return removed (so pasted text can neither end the paste bracket nor inject
/// a sequence), each line break (LF, CR LF or CR) sent as one carriage return, UTF-8 encoded, and
/// wrapped in ESC [200~ … ESC [201~ when the program asked for bracketed paste.
QByteArray encodePaste(const QString& text, bool bracketed);

} // namespace hosted
