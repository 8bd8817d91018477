#pragma once

#include <QString>
#include <QUrl>

#include <cstdint>
#include <optional>

#include "terminal/positions.h"
#include "terminal/selection.h"

namespace term {
class Terminal;
}

namespace hosted {

/// A link in a terminal's text: an OSC 8 hyperlink a program wrote, or a URL (http, https, ftp,
/// file, mailto) found in the text, wrapped lines joined.
struct TerminalLink {
    QString target;
    /// The cells of a URL found in the text; for an OSC 8 hyperlink, the cells around the pointer
    /// that carry it.
    term::SelectionRange cells;
    /// The core's number of an OSC 8 hyperlink (every cell with it belongs to the link); 0 for a
    /// URL found in the text.
    uint16_t hyperlink = 0;
    bool operator==(const TerminalLink&) const = default;
};

/// The link at `cell`, if there is one.
std::optional<TerminalLink> linkAt(const term::Terminal& terminal, term::AbsPos cell);

/// The URL a link may be opened as, or nothing when opening it is not safe: only http, https,
/// ftp, mailto and file URLs open, and a file URL only when it names this machine (no host,
/// "localhost", or this host's name), since a path on another machine means nothing here.
std::optional<QUrl> openableUrl(const QString& target, const QString& localHostName);

} // namespace hosted
