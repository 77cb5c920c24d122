#pragma once

#include "platform/firebird/Column.h"

#include <ibase.h>

#include <QByteArray>
#include <QByteArrayView>
#include <QVariant>

namespace fb::detail {

// What a blob read or write needs: the connection and the transaction.
struct BlobContext {
    isc_db_handle *database;
    isc_tr_handle *transaction;
};

// A parameter as the engine described it when the statement was prepared.
struct DescribedParam {
    short type;
    short scale;
    short subType;
    short length;
};

Column describeColumn(const XSQLVAR &var);

// Fills an input variable from a value; the buffer and indicator stay with
// the caller until the statement has run.
void bindInput(XSQLVAR &var, const DescribedParam &described, const QVariant &value,
               QByteArray &buffer, short &indicator, const BlobContext &blobs,
               const QString &name, const QString &sql);

QVariant readOutput(const XSQLVAR &var, const BlobContext &blobs, const QString &sql);
// Whether an output column holds NULL.
bool isNull(const XSQLVAR &var);
// The bytes of a CHAR or VARCHAR output column, trailing blanks included.
QByteArrayView textBytes(const XSQLVAR &var);
// An integer, fixed-point or floating column that is not NULL, as the
// double its readOutput() value converts to; false for any other type.
bool readNumber(const XSQLVAR &var, double &number);

// Days between the engine's day zero (17 November 1858) and a date.
ISC_DATE encodeDate(const QDate &date);
QDate decodeDate(ISC_DATE value);
ISC_TIME encodeTime(const QTime &time);
QTime decodeTime(ISC_TIME value);

} // namespace fb::detail
