/*
 * Installs a URL opener that records each encoded URL and reports success; the destructor removes
 * it.
 */
#include "RecordedUrls.h"

#include "platform/ui/Desktop.h"

RecordedUrls::RecordedUrls()
{
    desktop::setUrlOpener([this](const QUrl &url) {
        m_opened << QString::fromLatin1(url.toEncoded());
        return true;
    });
}

RecordedUrls::~RecordedUrls()
{
    desktop::setUrlOpener({});
}
