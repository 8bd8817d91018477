#pragma once

/// Whether this process can make an OpenGL context and make it current (not on the offscreen
/// platform, nor with a broken driver). Asked once; the answer is kept for the whole run.
bool openGLContextAvailable();
