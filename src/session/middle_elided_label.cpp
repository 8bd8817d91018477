/*
 * Keeps the full text apart from the elided text handed to QLabel, and derives the second from the
 * first on each change of text, font or width.
 */
#include "session/middle_elided_label.h"

#include <QEvent>
#include <QFontMetrics>

MiddleElidedLabel::MiddleElidedLabel(QWidget* parent) : QLabel(parent)
{
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // Without this, text that resembles markup would be rendered as rich text.
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
}

void MiddleElidedLabel::setFullText(const QString& text)
{
    fullText_ = text;
    refit();
}

QSize MiddleElidedLabel::minimumSizeHint() const { return {0, QLabel::minimumSizeHint().height()}; }

void MiddleElidedLabel::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    refit();
}

void MiddleElidedLabel::changeEvent(QEvent* event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        refit();
    }
}

// Starts from fullText_, not from the text on show, so characters dropped earlier return when the
// label widens.
void MiddleElidedLabel::refit()
{
    setText(fontMetrics().elidedText(fullText_, Qt::ElideMiddle, contentsRect().width()));
}
