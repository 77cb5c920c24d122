#include "AvisosLegibles.h"
#include "EstadoInicial.h"

#include "platform/dataset/UnsavedChanges.h"
#include "platform/dataset/UnsetFieldsWritten.h"

#include <QApplication>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    // The embedded engine keeps its lock files in the build folder, not in
    // the machine's shared folder (which the system's Firebird server may
    // own): the tests run as any user, beside any other Firebird. Programs
    // the tests start inherit it, so they share the tests' databases.
    if (qEnvironmentVariableIsEmpty("FIREBIRD_LOCK")) {
        const QString lock = QStringLiteral(NUBRA_BINARY_DIR "/fblock");
        QDir().mkpath(lock);
        qputenv("FIREBIRD_LOCK", QFile::encodeName(lock));
    }
    // Widget tests run without a display unless told otherwise.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new EstadoInicial);
    // Every notice a test shows names what the user sees, in Spanish.
    ::testing::UnitTest::GetInstance()->listeners().Append(new AvisosLegibles);
    // Typed changes closed, reopened or refreshed past the leave routine and
    // a cancel are a fault of the window that did it: the test fails.
    ds::setUnsavedChangesHandler([](const QString &dataSet, const QString &operation) {
        ADD_FAILURE() << "Typed changes of " << dataSet.toStdString() << " went by " << operation.toStdString()
                      << " without being stored or cancelled";
    });
    // A modify writes, beside the row as read, only the fields its record
    // set (typed, or given by the program's rules): one that would write
    // another (stored over another user's change, a field never typed taken
    // as changed) fails the test.
    ds::setUnsetFieldsWrittenHandler([](const QString &dataSet, const QStringList &fields) {
        ADD_FAILURE() << dataSet.toStdString() << " writes fields its record never set: "
                      << fields.join(QStringLiteral(", ")).toStdString();
    });
    return RUN_ALL_TESTS();
}
