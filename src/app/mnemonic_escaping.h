#pragma once

#include <QString>

/// `text` for a menu item or tab title, shown exactly as it is: Qt takes a single "&" in such
/// titles as the mark of a keyboard mnemonic, so a folder named "R&D" would show as "RD".
QString withEscapedMnemonics(const QString& text);
