#pragma once

#include <exception>
#include <functional>
#include <utility>

namespace ui {

// Runs an event handler so that no exception reaches the Qt event loop: a
// silent abort (ui::SilentAbort, or a dataset's aborted operation) ends the
// handler quietly, anything else goes to the reporter in use.
void guardEvent(const std::function<void()> &handler);

// The handler wrapped in the guard, for signal connections:
// connect(button, &QPushButton::clicked, ui::guarded([this] { ... })).
template <typename Handler>
auto guarded(Handler handler)
{
    return [handler = std::move(handler)](auto &&...args) {
        guardEvent([&] { handler(std::forward<decltype(args)>(args)...); });
    };
}

// How many guarded handlers have ended by an exception, reported or silent,
// since the program started: a step that runs other handlers (leaving a box
// runs its exit rules) tells by it whether one of them refused.
unsigned long failedEvents();

// The user action running: a number that grows each time a guarded handler
// starts outside any other (the handlers it runs in turn belong to it); 0
// while no guarded handler runs.
unsigned long currentAction();

// Whether an exception is a silent abort.
bool isSilentAbort(const std::exception_ptr &error);

// Reports an exception that escaped a handler. The default shows its text
// in the standard error box; the program installs its own (database errors
// and others as its notices say). A reporter may itself end with a silent
// abort. nullptr puts back the default.
using ExceptionReporter = std::function<void(std::exception_ptr)>;
void setExceptionReporter(ExceptionReporter reporter);

} // namespace ui
