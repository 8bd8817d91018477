#pragma once

/// Whether OpenGL widgets can be shown in this process: the platform composes windows with
/// OpenGL (the memory-only platforms offscreen, minimal, vnc and linuxfb do not, even when they
/// can make a context) and an OpenGL context can be made current (not with a broken driver).
/// Asked once; the answer is kept for the whole run.
bool openGLContextAvailable();
