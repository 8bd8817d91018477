#pragma once

#include <QString>

/// Expands a leading tilde: "~" and "~/rest" become the user's home directory (followed by
/// "/rest"), "~name" and "~name/rest" the home directory of the user "name". A user that does
/// not exist leaves the text unchanged, as does any text that does not begin with "~". "~/"
/// alone is the home directory itself, without the slash.
QString expandTildePath(const QString& path);
