#pragma once

#include <QStringList>
#include <QUrl>

// Stands in for the desktop's browser in tests: records every address the
// program opens, exactly as it would be sent, and starts nothing. Installed
// while it lives.
class RecordedUrls {
public:
    RecordedUrls();
    ~RecordedUrls();
    RecordedUrls(const RecordedUrls &) = delete;
    RecordedUrls &operator=(const RecordedUrls &) = delete;

    // The addresses opened so far, fully encoded.
    const QStringList &opened() const { return m_opened; }
    void clear() { m_opened.clear(); }

private:
    QStringList m_opened;
};
