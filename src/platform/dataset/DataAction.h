#pragma once

namespace ds {

// The answer of a post, delete or edit error handler.
enum class DataAction {
    Fail,  // the error goes on to the caller (the default)
    Abort, // the operation ends with a silent abort (DataSetError::isAbort)
    Retry, // the step is tried again
};

} // namespace ds
