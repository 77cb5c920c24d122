#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

// Company databases that many tests start from, made once for each build of
// a test program and kept beside it: each test still gets its own file, a
// copy that takes milliseconds where running the schema takes seconds.
// Test programs running at the same time share the templates; the first to
// need one makes it while the others wait for it.
class DatabaseTemplates {
public:
    // Writes the database at path and gives what is to be kept with it.
    using Make = std::function<QByteArray(const QString &path)>;

    // Writes at path (which must not exist) a copy of the template of that
    // key, made first with make when this build has none yet, and gives what
    // make gave for it. The key names everything make depends on. Where no
    // template can be kept, make writes path itself. What make throws goes on
    // to the caller and keeps nothing.
    static QByteArray copy(const QString &key, const QString &path, const Make &make);

    // The folder of this build's templates; empty without an application
    // object.
    static QString folder();
};
