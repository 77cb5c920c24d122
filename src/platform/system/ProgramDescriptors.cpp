#include "platform/system/ProgramDescriptors.h"

#include <QProcess>
#include <QtGlobal>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>
#ifdef Q_OS_LINUX
#include <linux/close_range.h>
#include <sys/syscall.h>
#endif
#endif

namespace programs {

namespace {

#ifdef Q_OS_UNIX
// Only async-signal-safe calls: it also runs in the child between fork and
// exec. Close-on-exec rather than closing, so that the starter's own pipe,
// which reports a program that could not be started, still works.
void markCloseOnExec()
{
#if defined(Q_OS_LINUX) && defined(SYS_close_range)
    if (::syscall(SYS_close_range, 3U, ~0U, CLOSE_RANGE_CLOEXEC) == 0)
        return;
#endif
    // Kernels without it: every descriptor number the process may hold.
    rlimit limit{};
    long highest = 65536;
    if (::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
        highest = static_cast<long>(limit.rlim_cur);
    for (int fd = 3; fd < highest; ++fd) {
        const int flags = ::fcntl(fd, F_GETFD);
        if (flags >= 0 && !(flags & FD_CLOEXEC))
            ::fcntl(fd, F_SETFD, flags | FD_CLOEXEC);
    }
}
#endif

} // namespace

void keepDescriptorsFromPrograms()
{
#ifdef Q_OS_UNIX
    markCloseOnExec();
#endif
    // Windows: handles are inherited only when marked inheritable, which the
    // engine's are not.
}

void inheritOnlyStandardDescriptors(QProcess &process, std::function<void()> alsoInChild)
{
#ifdef Q_OS_UNIX
    process.setChildProcessModifier([alsoInChild = std::move(alsoInChild)] {
        if (alsoInChild)
            alsoInChild();
        markCloseOnExec();
    });
#else
    Q_UNUSED(process);
    Q_UNUSED(alsoInChild);
#endif
}

} // namespace programs
