#include "session/opengl_availability.h"

#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QStringList>

namespace {

// Platforms that draw windows only into memory. An OpenGL widget there has nothing to be
// composed into (and Qt fails when it tries), even where a context can be made, as the
// offscreen platform can through an X display.
bool platformDrawsOnlyIntoMemory()
{
    static const QStringList memoryOnly = {QStringLiteral("offscreen"), QStringLiteral("minimal"),
        QStringLiteral("vnc"), QStringLiteral("linuxfb")};
    return memoryOnly.contains(QGuiApplication::platformName());
}

bool contextCanBeMadeCurrent()
{
    QOpenGLContext context;
    if (!context.create()) {
        return false;
    }
    QOffscreenSurface surface;
    surface.setFormat(context.format());
    surface.create();
    if (!surface.isValid() || !context.makeCurrent(&surface)) {
        return false;
    }
    context.doneCurrent();
    return true;
}

} // namespace

bool openGLContextAvailable()
{
    static const bool available = !platformDrawsOnlyIntoMemory() && contextCanBeMadeCurrent();
    return available;
}
