/*
 * Builds the notices for a program that ended or could not run, and returns them as text.
 */
#include "session/termination_notice.h"

QString terminationNotice(std::optional<int> exitCode)
{
    // Exit code 0 still counts as present and prints as "0".
    const QString code = exitCode ? QString::number(*exitCode) : QStringLiteral("unknown");
    return QStringLiteral("\r\n[process exited with code %1]\r\n").arg(code);
}

QString startFailureNotice(const QString& program)
{
    return QStringLiteral(
        "\r\n[could not start %1: no pseudo-terminal or process could be made]\r\n")
        .arg(program);
}

QString commandNotFoundNotice(const QString& program)
{
    return QStringLiteral("quillnest: %1: command not found").arg(program);
}
