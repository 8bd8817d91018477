#include "hosted/cell_geometry.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cmath>

namespace hosted {

namespace {
constexpr qreal kScaleWithoutScreen = 2.0;

qreal roundUpToDevicePixels(qreal points, qreal scale)
{
    return std::max(std::ceil(scale * points) / scale, 1.0);
}
} // namespace

qreal devicePixelRatio(const QWidget* widget)
{
    qreal scale = kScaleWithoutScreen;
    if (widget && widget->window() && widget->window()->windowHandle()) {
        scale = widget->window()->windowHandle()->devicePixelRatio();
    } else if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        scale = screen->devicePixelRatio();
    }
    return std::max(scale, 1.0);
}

QSizeF cellGeometry(const QFont& font, qreal scale)
{
    const QFontMetricsF metrics(font);
    return cellSizeFromMetrics(metrics.horizontalAdvance(QChar(u'W')),
        metrics.ascent() + metrics.descent() + metrics.leading(), scale);
}

QSizeF cellSizeFromMetrics(qreal advance, qreal lineHeight, qreal scale)
{
    scale = std::max(scale, 1.0);
    return QSizeF(roundUpToDevicePixels(advance, scale), roundUpToDevicePixels(lineHeight, scale));
}

} // namespace hosted
