#pragma once

#include <QString>
#include <QStringList>

/// One modal alert of the font installation: what it says and the buttons it offers, in order.
struct FontAlert {
    enum class Style { Warning, Informational };

    QString title;
    QString text;
    Style style = Style::Warning;
    QStringList buttons;

    bool operator==(const FontAlert&) const = default;
};

/// Shows alerts and answers with the index of the button chosen (0 is the first), or -1 when
/// the alert was dismissed without one. Tests put a recorder in its place.
class FontAlertPresenter {
public:
    virtual ~FontAlertPresenter() = default;
    virtual int present(const FontAlert& alert) = 0;
};
