/*
 * Formats a date-time by scanning the format in runs of one repeated letter, case ignored. Each
 * run becomes a zero-padded number or is copied as it stands.
 */
#include "platform/dataset/DateTimeFormat.h"

#include <QDate>
#include <QTime>

namespace ds {

QString formatDateTime(const QString &format, const QDateTime &value)
{
    const QDate date = value.date();
    const QTime time = value.time();
    QString out;
    bool afterHour = false;
    int i = 0;
    while (i < format.size()) {
        const QChar c = format.at(i).toLower();
        int run = 1;
        // "DD/mm/yyyy" splits into the runs "DD", "/", "mm", "/", "yyyy"; a run longer than any
        // token, as "ddd", still prints at width 2.
        while (i + run < format.size() && format.at(i + run).toLower() == c)
            ++run;
        auto number = [&](int n, int width) { out += QString::number(n).rightJustified(width, QLatin1Char('0')); };
        switch (c.unicode()) {
        case 'd':
            number(date.day(), run >= 2 ? 2 : 1);
            break;
        case 'm':
            // afterHour holds from an h run to the next letter, so in "hh:mm" the mm is minutes,
            // while in "hh x mm" the x clears it and mm is the month.
            if (afterHour)
                number(time.minute(), run >= 2 ? 2 : 1);
            else
                number(date.month(), run >= 2 ? 2 : 1);
            break;
        case 'y':
            // Both "y" and "yy" give two digits: a year of 345 prints "45" with "yy" and "0345"
            // with "yyyy".
            if (run >= 4)
                number(date.year(), 4);
            else
                number(date.year() % 100, 2);
            break;
        case 'h':
            number(time.hour(), run >= 2 ? 2 : 1);
            break;
        case 'n':
            number(time.minute(), run >= 2 ? 2 : 1);
            break;
        case 's':
            number(time.second(), run >= 2 ? 2 : 1);
            break;
        default:
            out += format.mid(i, run);
            break;
        }
        if (c == QLatin1Char('h'))
            afterHour = true;
        else if (c.isLetter())
            afterHour = false;
        i += run;
    }
    return out;
}


} // namespace ds
