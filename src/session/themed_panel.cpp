/*
 * Fills the widget's rectangle with one colour: the setters store state and request a repaint,
 * which paintEvent carries out later.
 */
#include "session/themed_panel.h"

#include <QPainter>

ThemedPanel::ThemedPanel(QWidget* parent) : QWidget(parent) {}

void ThemedPanel::setFillColor(const QColor& color)
{
    // An equal colour stops here, with neither a repaint nor a signal.
    if (color == fillColor_) {
        return;
    }
    fillColor_ = color;
    update();
    emit fillColorChanged();
}

void ThemedPanel::setCornerRadius(qreal radius)
{
    cornerRadius_ = radius;
    update();
}

void ThemedPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, cornerRadius_ > 0);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fillColor_);
    painter.drawRoundedRect(QRectF(rect()), cornerRadius_, cornerRadius_);
}
