/*
 * Holds a fixed table of font names with their URL paths and turns it into a map from font name to
 * download URLs under a chosen base.
 */
#include "preferences/font_download_table.h"

#include <array>
#include <utility>

namespace {

// Each path starts with a slash, so the base must not end with one. Characters such as brackets
// are already percent-encoded.
const std::array<std::pair<const char*, const char*>, 7> kFontPaths = {{
    {"PT Mono", "/google/fonts/main/ofl/ptmono/PTM55FT.ttf"},
    {"Fira Code", "/google/fonts/main/ofl/firacode/FiraCode%5Bwght%5D.ttf"},
    {"JetBrains Mono", "/JetBrains/JetBrainsMono/master/fonts/ttf/JetBrainsMono-Regular.ttf"},
    {"Source Code Pro", "/adobe-fonts/source-code-pro/release/TTF/SourceCodePro-Regular.ttf"},
    {"IBM Plex Mono", "/google/fonts/main/ofl/ibmplexmono/IBMPlexMono-Regular.ttf"},
    {"Inconsolata", "/google/fonts/main/ofl/inconsolata/static/Inconsolata-Regular.ttf"},
    {"Hack", "/source-foundry/Hack/master/build/ttf/Hack-Regular.ttf"},
}};

} // namespace

QMap<QString, QStringList> downloadableFontURLs(const QString& base)
{
    QMap<QString, QStringList> urls;
    for (const auto& [font, path] : kFontPaths) {
        // The braces make a list of one URL, which the installer numbers from 0.
        urls.insert(QString::fromUtf8(font), {base + QString::fromUtf8(path)});
    }
    return urls;
}
