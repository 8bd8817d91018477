/*
 * Supplies the download marker's icon: the icon theme is asked first, and a pixmap painted here is
 * handed to it as the fallback.
 */
#include "preferences/download_marker.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

QIcon drawnDownloadIcon()
{
    constexpr int scale = 4; // drawn large enough for high-density screens
    // 14 * 4 makes a 56-pixel square. The coordinates below are in marker units times scale, so
    // the shapes keep their proportions if scale changes.
    constexpr int side = kDownloadMarkerSize * scale;
    QPixmap pixmap(side, side);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(
        QPen(QColor(90, 90, 90), 1.5 * scale, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawLine(QPointF(side / 2.0, 2.0 * scale), QPointF(side / 2.0, 9.0 * scale));
    QPainterPath head;
    head.moveTo(4.0 * scale, 6.0 * scale);
    head.lineTo(side / 2.0, 9.5 * scale);
    head.lineTo(side - 4.0 * scale, 6.0 * scale);
    painter.drawPath(head);
    QPainterPath tray;
    tray.moveTo(2.0 * scale, 10.0 * scale);
    tray.lineTo(2.0 * scale, 12.5 * scale);
    tray.lineTo(side - 2.0 * scale, 12.5 * scale);
    tray.lineTo(side - 2.0 * scale, 10.0 * scale);
    painter.drawPath(tray);
    // The painter has to let go of the pixmap before the icon takes it.
    painter.end();
    return QIcon(pixmap);
}

} // namespace

QIcon downloadMarkerIcon()
{
    // The fallback is an ordinary argument, so it is painted on each call even when the theme has
    // the icon.
    return QIcon::fromTheme(QStringLiteral("download"), drawnDownloadIcon());
}
