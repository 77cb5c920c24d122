/*
 * Runs handlers under a guard that counts nesting and failures, sorts each escaped exception into
 * a silent abort or one to report, and hands the latter to a replaceable reporter whose default
 * shows the text in the standard error box. File-level counters hold the number of failed
 * handlers, the current action number and the nesting depth.
 */
#include "platform/ui/EventGuard.h"

#include "platform/dataset/DataSetError.h"
#include "platform/ui/DialogSeam.h"
#include "platform/ui/SilentAbort.h"

#include <QString>

namespace ui {

namespace {

void reportInBox(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &e) {
        showErrorBox(QString::fromStdString(e.what()));
    } catch (...) {
        showErrorBox(QStringLiteral("Unknown error"));
    }
}

unsigned long failed = 0;
unsigned long actions = 0;
int depth = 0;

ExceptionReporter &reporter()
{
    static ExceptionReporter current = reportInBox;
    return current;
}

} // namespace

unsigned long failedEvents()
{
    return failed;
}

unsigned long currentAction()
{
    return depth > 0 ? actions : 0;
}

bool isSilentAbort(const std::exception_ptr &error)
{
    try {
        std::rethrow_exception(error);
    } catch (const SilentAbort &) {
        return true;
    } catch (const ds::DataSetError &e) {
        return e.isAbort();
    } catch (...) {
        return false;
    }
}

void guardEvent(const std::function<void()> &handler)
{
    // Only the outermost handler starts a new action; nested ones share its number.
    if (depth == 0)
        ++actions;
    ++depth;
    // Lowers the depth on every way out, whether the handler returns or throws.
    struct Salida {
        ~Salida() { --depth; }
    } salida;
    std::exception_ptr error;
    try {
        handler();
        return;
    } catch (...) {
        error = std::current_exception();
    }
    // Counted before the silent check, so silent aborts are counted as failures too.
    ++failed;
    if (isSilentAbort(error))
        return;
    try {
        reporter()(error);
    } catch (...) {
        // The report ended with its silent abort, or failed itself: either
        // way nothing more can be told, and the event loop must go on.
    }
}

void setExceptionReporter(ExceptionReporter newReporter)
{
    reporter() = newReporter ? std::move(newReporter) : ExceptionReporter(reportInBox);
}

} // namespace ui
