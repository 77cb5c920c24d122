#pragma once

#include <ibase.h>

#include <QString>

namespace fb::detail {

// The one path from a client-library status vector to fb::Error.
// Throws when the status holds an error; does nothing otherwise.
void check(const ISC_STATUS *status, const QString &operation, const QString &sql = {});

class StatusVector {
public:
    ISC_STATUS *get() { return m_status; }
    void check(const QString &operation, const QString &sql = {}) const
    {
        fb::detail::check(m_status, operation, sql);
    }
    bool failed() const { return m_status[0] == 1 && m_status[1] != 0; }

private:
    ISC_STATUS_ARRAY m_status{};
};

} // namespace fb::detail
