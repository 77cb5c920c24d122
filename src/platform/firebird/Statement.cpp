/*
 * Wraps one SQL statement over the Firebird C API. setSql scans the named markers, and prepare
 * allocates the engine statement and describes it into input and output XSQLDAs. run binds the
 * stored values, executes, and hands each result row to a callback as a RowView. The prepared
 * state lives in one Prepared record, which unprepare drops and every change of text, database or
 * parameter checking discards. The statement registers with its Database, and each prepare or run
 * requires a connected database and a transaction of that same database.
 */
#include "platform/firebird/Statement.h"

#include "platform/firebird/Dialect.h"
#include "platform/firebird/Error.h"
#include "platform/firebird/NamedParameters.h"
#include "platform/firebird/Status_p.h"
#include "platform/firebird/Transaction.h"
#include "platform/firebird/Values_p.h"

#include <ibase.h>

#include <cstdlib>
#include <cstring>

namespace fb {

namespace {

const QString prepareOperation = QStringLiteral("Error al preparar la sentencia");
const QString executeOperation = QStringLiteral("Error al ejecutar la sentencia");
const QString fetchOperation = QStringLiteral("Error al leer el resultado");

// An XSQLDA with room for n variables and a buffer behind each one.
class Sqlda {
public:
    // Starts with room for one variable, enough for prepare to learn how many the statement really
    // has.
    Sqlda() { resize(1); }
    ~Sqlda()
    {
        freeBuffers();
        std::free(m_da);
    }
    Sqlda(const Sqlda &) = delete;
    Sqlda &operator=(const Sqlda &) = delete;

    XSQLDA *get() { return m_da; }
    XSQLVAR &var(int i) { return m_da->sqlvar[i]; }
    int count() const { return m_da->sqld; }

    void resize(int n)
    {
        freeBuffers();
        std::free(m_da);
        // The block is calloc'ed, so every variable starts zeroed. sqln records the room, and the
        // engine fills sqld when it describes.
        const int room = n < 1 ? 1 : n;
        m_da = static_cast<XSQLDA *>(std::calloc(1, XSQLDA_LENGTH(room)));
        m_da->version = SQLDA_VERSION1;
        m_da->sqln = short(room);
    }

    // Buffers for the output variables as the engine described them.
    void allocateForOutput()
    {
        freeBuffers();
        m_buffers.resize(m_da->sqld);
        m_indicators.assign(m_da->sqld, 0);
        for (int i = 0; i < m_da->sqld; ++i) {
            XSQLVAR &v = m_da->sqlvar[i];
            int size = v.sqllen;
            // A VARCHAR buffer also holds the two-byte length that precedes the characters. A
            // buffer is never empty, so sqldata always points somewhere.
            if ((v.sqltype & ~1) == SQL_VARYING)
                size += 2;
            m_buffers[i].resize(size < 1 ? 1 : size);
            v.sqldata = m_buffers[i].data();
            v.sqlind = &m_indicators[i];
        }
    }

    // Input variables: a buffer per variable, filled for each execute.
    void prepareInput()
    {
        // Buffers are only sized here; each execute fills them through bindInput. The engine's
        // description is copied once, and every execute binds from that copy.
        m_buffers.resize(m_da->sqld);
        m_indicators.assign(m_da->sqld, 0);
        m_described.clear();
        for (int i = 0; i < m_da->sqld; ++i)
            m_described.push_back({m_da->sqlvar[i].sqltype, m_da->sqlvar[i].sqlscale,
                                   m_da->sqlvar[i].sqlsubtype, m_da->sqlvar[i].sqllen});
    }

    struct Described {
        short type;
        short scale;
        short subType;
        short length;
    };
    const Described &described(int i) const { return m_described[i]; }
    QByteArray &buffer(int i) { return m_buffers[i]; }
    short &indicator(int i) { return m_indicators[i]; }

private:
    void freeBuffers()
    {
        m_buffers.clear();
        m_indicators.clear();
    }

    XSQLDA *m_da = nullptr;
    std::vector<QByteArray> m_buffers;
    std::vector<short> m_indicators;
    std::vector<Described> m_described;
};

// Maps the engine's statement-type code to the program's enum; FOR UPDATE selects count as
// selects.
StatementType statementTypeOf(int code)
{
    switch (code) {
    case isc_info_sql_stmt_select:
    case isc_info_sql_stmt_select_for_upd:
        return StatementType::Select;
    case isc_info_sql_stmt_insert:
        return StatementType::Insert;
    case isc_info_sql_stmt_update:
        return StatementType::Update;
    case isc_info_sql_stmt_delete:
        return StatementType::Delete;
    case isc_info_sql_stmt_ddl:
        return StatementType::Ddl;
    case isc_info_sql_stmt_exec_procedure:
        return StatementType::ExecProcedure;
    default:
        return StatementType::Other;
    }
}

int readInfoInt(const char *p, int length)
{
    // Info items encode integers low byte first, and isc_vax_integer reads them whatever the host
    // byte order.
    return int(isc_vax_integer(p, short(length)));
}

} // namespace

// Everything that exists only while the statement is prepared: the engine handle, its type, the
// two descriptor blocks and the column list.
struct Statement::Prepared {
    isc_stmt_handle handle = 0;
    StatementType type = StatementType::Unknown;
    Sqlda input;
    Sqlda output;
    QList<Column> columns;
};

Statement::Statement(Database *database, Transaction *transaction)
{
    setDatabase(database);
    setTransaction(transaction);
}

Statement::~Statement()
{
    unprepare();
    // Detaches after unprepare, because unprepare still needs the database to free the handle.
    if (m_database)
        m_database->detach(this);
}

void Statement::setDatabase(Database *database)
{
    if (m_database == database)
        return;
    // The prepared handle belongs to the old attachment, so it is released before switching.
    unprepare();
    if (m_database)
        m_database->detach(this);
    m_database = database;
    if (m_database)
        m_database->attach(this);
}

void Statement::setTransaction(Transaction *transaction)
{
    // Only swaps the pointer and keeps any prepared handle. Each prepare or run checks that the
    // transaction belongs to the database.
    m_transaction = transaction;
}

void Statement::setSql(const QString &sql)
{
    unprepare();
    m_sql = sql;
    m_rows.clear();
    if (m_paramCheck) {
        // Names come from the scan only when checking is on; with it off, every "?" is bound as
        // null.
        m_positionNames = parseNamedParameters(sql).positions;
    } else {
        m_positionNames.clear();
    }
    m_distinctNames.clear();
    // Duplicates are folded case-insensitively, keeping the first spelling. ":Id = :ID OR :X"
    // gives positions [Id, ID, X] and distinct names [Id, X], so two values are stored.
    for (const QString &name : std::as_const(m_positionNames)) {
        bool seen = false;
        for (const QString &known : std::as_const(m_distinctNames))
            seen = seen || known.compare(name, Qt::CaseInsensitive) == 0;
        if (!seen)
            m_distinctNames << name;
    }
    // Every value starts as a null QVariant, and values set for the old text are discarded.
    m_values = QList<QVariant>(m_distinctNames.size());
}

void Statement::setParamCheck(bool on)
{
    if (m_paramCheck == on)
        return;
    m_paramCheck = on;
    // Rescans the current text, which also clears the values already set.
    setSql(m_sql);
}

bool Statement::prepared() const
{
    return m_prepared != nullptr;
}

StatementType Statement::type() const
{
    return m_prepared ? m_prepared->type : StatementType::Unknown;
}

void Statement::requireConnection(const QString &operation) const
{
    if (!m_database || !m_database->connected())
        throw Error(operation, QStringLiteral("La base de datos no está conectada"), 0, 0, m_sql);
    if (!m_transaction)
        throw Error(operation, QStringLiteral("La sentencia no tiene transacción"), 0, 0, m_sql);
    if (m_transaction->database() != m_database)
        throw Error(operation, QStringLiteral("La transacción es de otra base de datos"), 0, 0, m_sql);
}

void Statement::prepare()
{
    if (m_prepared)
        return;
    requireConnection(prepareOperation);
    // isc_dsql_prepare takes the transaction handle, so the transaction is started first.
    m_transaction->ensureStarted();

    // The engine receives the "?" form, while error messages keep the text as written.
    const QString engineSql = m_paramCheck ? parseNamedParameters(m_sql).sql : m_sql;
    const QByteArray text = dialect::toDatabase(engineSql, prepareOperation);
    auto prepared = std::make_unique<Prepared>();
    auto *db = static_cast<isc_db_handle *>(m_database->handle());
    auto *tr = static_cast<isc_tr_handle *>(m_transaction->handle());
    const unsigned short sqlDialect = m_database->sqlDialect();

    detail::StatusVector status;
    isc_dsql_allocate_statement(status.get(), db, &prepared->handle);
    status.check(prepareOperation, m_sql);

    // From here on the handle must be freed if anything fails.
    struct Free {
        isc_stmt_handle *handle;
        bool armed = true;
        ~Free()
        {
            if (armed && *handle) {
                detail::StatusVector s;
                isc_dsql_free_statement(s.get(), handle, DSQL_drop);
            }
        }
    } guard{&prepared->handle};

    // Prepare describes the output into the one-variable block. A statement with more columns
    // reports its real count in sqld, and the block is enlarged and described again: a select of 5
    // columns goes from room 1 to room 5.
    isc_dsql_prepare(status.get(), tr, &prepared->handle, 0, text.constData(), sqlDialect,
                     prepared->output.get());
    status.check(prepareOperation, m_sql);
    if (prepared->output.get()->sqld > prepared->output.get()->sqln) {
        prepared->output.resize(prepared->output.get()->sqld);
        isc_dsql_describe(status.get(), &prepared->handle, sqlDialect, prepared->output.get());
        status.check(prepareOperation, m_sql);
    }
    prepared->output.allocateForOutput();

    // The input markers are described the same way, with the same enlarge-and-retry step.
    isc_dsql_describe_bind(status.get(), &prepared->handle, sqlDialect, prepared->input.get());
    status.check(prepareOperation, m_sql);
    if (prepared->input.get()->sqld > prepared->input.get()->sqln) {
        prepared->input.resize(prepared->input.get()->sqld);
        isc_dsql_describe_bind(status.get(), &prepared->handle, sqlDialect, prepared->input.get());
        status.check(prepareOperation, m_sql);
    }
    prepared->input.prepareInput();
    // The counts must agree. A bare "?" written in the text has no name, so the engine would see
    // more markers than there are positions.
    if (m_paramCheck && prepared->input.count() != m_positionNames.size())
        throw Error(prepareOperation,
                    QStringLiteral("La sentencia tiene %1 parámetros y se han nombrado %2")
                        .arg(prepared->input.count())
                        .arg(m_positionNames.size()),
                    0, 0, m_sql);

    const char request[] = {isc_info_sql_stmt_type};
    char info[32];
    isc_dsql_sql_info(status.get(), &prepared->handle, sizeof request, request, sizeof info, info);
    status.check(prepareOperation, m_sql);
    // The reply is the item code, a two-byte length and the value. The type stays Unknown when the
    // item is missing.
    if (info[0] == isc_info_sql_stmt_type) {
        const int length = readInfoInt(info + 1, 2);
        prepared->type = statementTypeOf(readInfoInt(info + 3, length));
    }

    for (int i = 0; i < prepared->output.count(); ++i)
        prepared->columns << detail::describeColumn(prepared->output.var(i));

    // From here the Prepared record owns the handle, so the guard must not drop it.
    guard.armed = false;
    m_prepared = std::move(prepared);
}

void Statement::unprepare()
{
    if (!m_prepared)
        return;
    // A handle of an attachment that is no longer connected is not sent to the engine; the record
    // is simply discarded.
    if (m_prepared->handle && m_database && m_database->connected()) {
        detail::StatusVector status;
        isc_dsql_free_statement(status.get(), &m_prepared->handle, DSQL_drop);
    }
    m_prepared.reset();
}

void Statement::databaseClosing() noexcept
{
    unprepare();
}

QStringList Statement::paramNames() const
{
    return m_distinctNames;
}

int Statement::parameterIndex(const QString &name) const
{
    for (int i = 0; i < m_distinctNames.size(); ++i)
        if (m_distinctNames.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

bool Statement::hasParam(const QString &name) const
{
    return parameterIndex(name) >= 0;
}

void Statement::setParam(const QString &name, const QVariant &value)
{
    const int index = parameterIndex(name);
    if (index < 0)
        throw Error(QStringLiteral("Error al asignar el parámetro %1").arg(name),
                    QStringLiteral("La sentencia no tiene el parámetro %1").arg(name), 0, 0, m_sql);
    m_values[index] = value;
}

QVariant Statement::param(const QString &name) const
{
    const int index = parameterIndex(name);
    // An unknown name reads as null here, whereas setParam throws.
    return index < 0 ? QVariant() : m_values.at(index);
}

void Statement::clearParams()
{
    m_values = QList<QVariant>(m_distinctNames.size());
}

const QList<Column> &Statement::columns() const
{
    static const QList<Column> none;
    // An unprepared statement reports no columns, through a shared empty list.
    return m_prepared ? m_prepared->columns : none;
}

std::vector<Row> Statement::takeRows()
{
    // Leaves the statement with no rows, ready for the next execute.
    return std::exchange(m_rows, {});
}

void Statement::execute()
{
    // Collects each row into m_rows as QVariants, one per column.
    run([this](const RowView &view) {
        Row row;
        row.reserve(view.count());
        for (int i = 0; i < view.count(); ++i)
            row << view.value(i);
        m_rows.push_back(std::move(row));
    });
}

void Statement::execute(const std::function<void(const RowView &)> &eachRow)
{
    run(eachRow);
}

void Statement::run(const std::function<void(const RowView &)> &eachRow)
{
    requireConnection(executeOperation);
    m_transaction->ensureStarted();
    // Prepares on the first run; later runs reuse the handle with the new values.
    prepare();
    m_rows.clear();
    m_rowsAffected = 0;

    auto *db = static_cast<isc_db_handle *>(m_database->handle());
    auto *tr = static_cast<isc_tr_handle *>(m_transaction->handle());
    const unsigned short sqlDialect = m_database->sqlDialect();
    Prepared &p = *m_prepared;

    // Bind the values: each "?" takes the value of its name.
    detail::BlobContext blobs{db, tr};
    for (int i = 0; i < p.input.count(); ++i) {
        // Each "?" takes the value of its name, so a name repeated in the text is bound at every
        // position. With checking off, the value is null and the parameter is reported by its
        // one-based position.
        const QVariant value = m_paramCheck && i < m_positionNames.size()
                                   ? m_values.at(parameterIndex(m_positionNames.at(i)))
                                   : QVariant();
        const auto &d = p.input.described(i);
        detail::bindInput(p.input.var(i), {d.type, d.scale, d.subType, d.length}, value,
                          p.input.buffer(i), p.input.indicator(i), blobs,
                          m_paramCheck && i < m_positionNames.size() ? m_positionNames.at(i)
                                                                     : QString::number(i + 1),
                          m_sql);
    }

    // The engine takes a null descriptor for a statement without markers.
    XSQLDA *in = p.input.count() > 0 ? p.input.get() : nullptr;
    detail::StatusVector status;
    if (p.type == StatementType::Select) {
        isc_dsql_execute(status.get(), tr, &p.handle, sqlDialect, in);
        status.check(executeOperation, m_sql);
        int fetched = 0;
        for (;;) {
            const ISC_STATUS code = isc_dsql_fetch(status.get(), &p.handle, sqlDialect, p.output.get());
            // A fetch status of 100 means there are no more rows.
            if (code == 100)
                break;
            // The cursor is closed before the error is thrown, so the statement can run again.
            if (status.failed()) {
                detail::StatusVector closeStatus;
                isc_dsql_free_statement(closeStatus.get(), &p.handle, DSQL_close);
                status.check(fetchOperation, m_sql);
            }
            eachRow(RowView(p.output.get(), blobs, m_sql));
            ++fetched;
        }
        isc_dsql_free_statement(status.get(), &p.handle, DSQL_close);
        status.check(fetchOperation, m_sql);
        // For a select, rowsAffected is the number of rows fetched.
        m_rowsAffected = fetched;
        return;
    }

    // Non-selects use execute2, which returns at most one output row, as from EXECUTE PROCEDURE,
    // and that row is handed to the callback once.
    XSQLDA *out = p.output.count() > 0 ? p.output.get() : nullptr;
    isc_dsql_execute2(status.get(), tr, &p.handle, sqlDialect, in, out);
    status.check(executeOperation, m_sql);
    if (out)
        eachRow(RowView(out, blobs, m_sql));

    // How many rows the statement touched.
    const char request[] = {isc_info_sql_records};
    char info[64];
    isc_dsql_sql_info(status.get(), &p.handle, sizeof request, request, sizeof info, info);
    // A failed info request leaves rowsAffected at 0 instead of throwing. The reply is the records
    // item and its two-byte length, then sub-items, each a tag, a two-byte length and a count, up
    // to isc_info_end.
    if (!status.failed() && info[0] == isc_info_sql_records) {
        const char *cursor = info + 3;
        while (*cursor != isc_info_end) {
            const char item = *cursor++;
            const int length = readInfoInt(cursor, 2);
            cursor += 2;
            const int count = readInfoInt(cursor, length);
            cursor += length;
            // Inserted, updated and deleted counts are summed; any other sub-item is skipped.
            if (item == isc_info_req_insert_count || item == isc_info_req_update_count
                || item == isc_info_req_delete_count)
                m_rowsAffected += count;
        }
    }
}

} // namespace fb
