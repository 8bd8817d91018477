#include "session/termination_notice.h"

QString terminationNotice(std::optional<int> exitCode)
{
    const QString code = exitCode ? QString::number(*exitCode) : QStringLiteral("unknown");
    return QStringLiteral("\r\n[process exited with code %1]\r\n").arg(code);
}
